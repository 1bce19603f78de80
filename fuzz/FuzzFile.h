// The input of a fuzz target as a file, for readers that take a path: one
// file per process below /tmp, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline const char* WriteFuzzFile(const uint8_t* data, size_t size, const char* ext) {
  static std::string path;
  path = "/tmp/fuzz-" + std::to_string(getpid()) + ext;
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path.c_str();
}
