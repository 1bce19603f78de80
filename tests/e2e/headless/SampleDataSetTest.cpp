// The sample data set as a first run writes it: small enough to ship beside
// the client, and findable by the file system, which matches names in any
// case only while no two names of one folder differ in case alone.
#include "SampleData.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SampleDataSet, IsSmallAndNoTwoNamesDifferInCaseAlone) {
  ScratchFolder run;
  std::string error;
  ASSERT_TRUE(WriteSampleData(run.Path(), error, u"127.0.0.1:1,2")) << error;
  uintmax_t bytes = 0;
  std::map<std::string, std::string> seen;  // a path in lower case, as first met
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(run.Path() / "data")) {
    if (entry.is_regular_file()) bytes += entry.file_size();
    const std::string path = fs::relative(entry.path(), run.Path()).generic_string();
    std::string folded = path;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto [at, added] = seen.emplace(folded, path);
    EXPECT_TRUE(added) << path << " and " << at->second << " differ in case alone";
  }
  EXPECT_LT(bytes, 20u * 1024 * 1024);
}

}  // namespace
