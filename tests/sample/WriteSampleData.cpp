// Writes the client's sample data into a run folder whose data folder is
// missing, so that a first run starts. The data names the loopback status
// service of zorv_loopback_servers unless --status gives another one.
//   write_sample_data [--status HOST:UDP,TCP] <run folder>
#include "SampleData.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  std::u16string status;
  if (argc == 4 && std::strcmp(argv[1], "--status") == 0) {
    const std::string text = argv[2];
    status.assign(text.begin(), text.end());
    argv += 2;
    argc -= 2;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sample_data [--status HOST:UDP,TCP] <run folder>\n");
    return 2;
  }
  std::string error;
  if (!WriteSampleData(argv[1], error, status)) {
    std::fprintf(stderr, "write_sample_data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
