// Test control of GlobalMemoryStatus: the available physical memory it
// reports, so that tests can see how code behaves when memory is short.
#pragma once

#include <cstdint>
#include <optional>

namespace layer {

// While set, GlobalMemoryStatus reports this many bytes of physical memory
// available (at most the total); nullopt goes back to the real figure.
void SetTestAvailablePhysicalMemory(std::optional<uint64_t> bytes);

}  // namespace layer
