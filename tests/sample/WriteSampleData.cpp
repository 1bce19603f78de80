// Writes the client's sample data into a run folder whose data folder is
// missing, so that a first run starts.
//   write_sample_data <run folder>
#include "SampleData.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sample_data <run folder>\n");
    return 2;
  }
  std::string error;
  if (!WriteSampleData(argv[1], error)) {
    std::fprintf(stderr, "write_sample_data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
