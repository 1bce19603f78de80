// Storage of the running elements and their parameters: blocks are carved in
// order from large chunks, so the elements an effect starts lie side by side
// and the running list's walk reads memory in order. A freed block goes back
// to the list of its size and is taken again by the next block of that size.
#pragma once

#include <cstddef>

void* EffectPoolAlloc(size_t n);
void EffectPoolFree(void* p, size_t n);

// A base that puts its classes in the pool. The delete is sized: a class
// with a virtual destructor is freed with its own size.
struct EffectPoolAllocated {
  static void* operator new(size_t n) { return EffectPoolAlloc(n); }
  static void operator delete(void* p, size_t n) { EffectPoolFree(p, n); }
};
