// A list of deferred draw calls, each a function with its data and a depth key.
#pragma once

#include <cstdint>

namespace qvk {

// A deferred draw: a negative result stops the walk. The argument is
// pointer-sized: callers pass the device through it.
using NDrawListFunc = int32_t (*)(uintptr_t argument, void* pData);

class CNDrawList {
 public:
  virtual ~CNDrawList() = default;
  virtual void Clear() = 0;
  virtual void Add(float z, NDrawListFunc func, void* pvoData) = 0;
  virtual void Sort() {}
  // Calls the functions in the list's order; the first negative result, else 0.
  virtual int32_t Draw(uintptr_t argument) = 0;
  virtual int32_t GetCount() const { return 0; }
};

}  // namespace qvk
