// What the fuzz targets share: a private folder for the files a reader must
// load, and inputs cut into several messages. Header-only: each target is
// one program.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzsupport {

// A folder of its own for the run, made the current folder on first use and
// removed at exit.
inline const std::filesystem::path& RunFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return std::filesystem::path(pattern);
  }();
  // Registered once the path is made, so it runs while the path still lives.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(RunFolder(), ignored);
                                    }) == 0;
  (void)removedAtExit;
  return folder;
}

// Writes the input to a file below the run folder and gives its path
// relative to the run folder (the current folder).
inline std::string WriteInputFile(const std::string& relative, const uint8_t* data, size_t size) {
  const std::filesystem::path path = RunFolder() / relative;
  std::filesystem::create_directories(path.parent_path());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
  return relative;
}

// The input as a run of messages, each behind a 2-byte little-endian length;
// the last one is cut at the input's end.
inline std::vector<std::vector<uint8_t>> SplitMessages(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> messages;
  size_t pos = 0;
  while (pos + 2 <= size) {
    const size_t len = data[pos] | static_cast<size_t>(data[pos + 1]) << 8;
    pos += 2;
    const size_t take = len < size - pos ? len : size - pos;
    messages.emplace_back(data + pos, data + pos + take);
    pos += take;
  }
  return messages;
}

}  // namespace fuzzsupport
