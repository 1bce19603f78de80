#include "SampleData.h"

#include "GameDataFiles.h"
#include "SampleTown.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

bool WriteSampleData(const fs::path& runFolder, std::string& error) {
  const fs::path target = fs::absolute(runFolder / "data");
  if (fs::exists(target)) return true;  // a data folder of the user's own stays as it is
  std::error_code failure;
  {
    // The writers work in a scratch folder; the finished set is copied in one go.
    ScratchFolder scratch;
    zorvtest::WriteStaticDataFiles(scratch, "data");
    zorvtest::WriteSampleTown(scratch, "data");
    fs::create_directories(target.parent_path(), failure);
    if (!failure) fs::copy(scratch.Path() / "data", target, fs::copy_options::recursive, failure);
  }
  if (failure) error = target.string() + ": " + failure.message();
  return !failure;
}
