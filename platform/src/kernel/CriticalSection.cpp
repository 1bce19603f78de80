/*
 * Builds a recursive mutex inside the caller's own structure, so the owning thread may enter again
 * and must leave as many times. Initialization must precede every other call, and deletion comes
 * last, when no thread holds the section.
 */
#include <win32/kernel.h>

#include <mutex>
#include <new>

namespace {

static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

// Valid only between initialization and deletion, while a mutex lives in those bytes.
std::recursive_mutex& MutexOf(LPCRITICAL_SECTION section) {
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->opaque));
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  new (section->opaque) std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  MutexOf(section).~recursive_mutex();
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  MutexOf(section).lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  MutexOf(section).unlock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return MutexOf(section).try_lock() ? TRUE : FALSE;
}
