#include "SampleData.h"

#include "GameDataFiles.h"
#include "PlayOverlayFiles.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

bool WriteSampleData(const fs::path& runFolder, std::string& error) {
  const fs::path target = fs::absolute(runFolder / "data");
  if (fs::exists(target)) return true;  // a data folder of the user's own stays as it is
  std::error_code failure;
  {
    // The writers work in a scratch folder; the finished set is copied in one go.
    ScratchFolder scratch;
    std::vector<zorvtest::Sms2Message> messages = zorvtest::DefaultMessages();
    const std::vector<zorvtest::Sms2Message> overlay = zorvtest::PlayOverlayMessages();
    messages.insert(messages.end(), overlay.begin(), overlay.end());
    zorvtest::WriteStaticDataFiles(scratch, "data", messages);
    zorvtest::WritePlayOverlayFiles(scratch, "data");
    fs::create_directories(target.parent_path(), failure);
    if (!failure) fs::copy(scratch.Path() / "data", target, fs::copy_options::recursive, failure);
  }
  if (failure) error = target.string() + ": " + failure.message();
  return !failure;
}
