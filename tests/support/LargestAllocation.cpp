#include "LargestAllocation.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ZORV_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORV_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef ZORV_ALLOCATION_HOOKS
// The sanitizer run time's public hook interface (not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

std::atomic<bool> g_recording{false};
std::atomic<size_t> g_largest{0};

#ifdef ZORV_ALLOCATION_HOOKS
void OnAllocate(const volatile void*, size_t size) {
  if (!g_recording.load(std::memory_order_relaxed)) return;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

void OnFree(const volatile void*) {}

// The hooks cannot be taken back; they are installed once and record only
// while an object lives.
bool InstallHooks() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
  return installed;
}
#else
bool InstallHooks() {
  return false;
}
#endif

}  // namespace

LargestAllocation::LargestAllocation() {
  InstallHooks();
  g_largest = 0;
  g_recording = true;
}

LargestAllocation::~LargestAllocation() {
  g_recording = false;
}

bool LargestAllocation::Available() {
  return InstallHooks();
}

size_t LargestAllocation::Bytes() const {
  return g_largest.load();
}
