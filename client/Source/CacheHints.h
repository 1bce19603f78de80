// Hints for walks whose work pushes the next items out of the caches: ask
// for an item's lines before its turn. Hints only: nothing is read.
//
// The hint is an asm statement rather than __builtin_prefetch: GCC counts a
// function that holds nothing but builtin prefetches as const, and removes
// its calls before it inlines them.
#pragma once

#include <cstddef>

// The line holding the address.
inline void FetchLine(const void* p) {
#if defined(__x86_64__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

// Every line of the object.
template <class T>
void FetchObject(const T* p) {
  const char* bytes = reinterpret_cast<const char*>(p);
  for (size_t line = 0; line < sizeof(T); line += 64) FetchLine(bytes + line);
}
