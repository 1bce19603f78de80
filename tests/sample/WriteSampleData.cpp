// Writes the client's sample data into a run folder whose data folder is
// missing, so that a first run starts: the static data files made with the
// test-support writers (generated texts and tables, nothing from elsewhere).
//   write_sample_data <run folder>
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sample_data <run folder>\n");
    return 2;
  }
  const fs::path target = fs::absolute(fs::path(argv[1]) / "data");
  if (fs::exists(target)) return 0;  // a data folder of the user's own stays as it is
  std::error_code error;
  {
    // The writers work in a scratch folder; the finished set is copied in one go.
    ScratchFolder scratch;
    zorvtest::WriteStaticDataFiles(scratch, "data");
    fs::create_directories(target.parent_path(), error);
    if (!error) fs::copy(scratch.Path() / "data", target, fs::copy_options::recursive, error);
  }
  if (error) {
    std::fprintf(stderr, "write_sample_data: %s: %s\n", target.c_str(), error.message().c_str());
    return 1;
  }
  std::printf("sample data written to %s\n", target.c_str());
  return 0;
}
