// The largest single heap block asked for while a LargestAllocation lives,
// seen through the sanitizer's allocation hooks: a reader that sizes a buffer
// by what a file claims, before it checks the file, shows here. One at a time.
#pragma once

#include <cstddef>

class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  // False in a build without the sanitizer's hooks: nothing is recorded.
  static bool Available();
  // The largest block since construction, in bytes.
  size_t Bytes() const;
};
