// Storage of the running elements and their parameters: blocks are carved in
// order from large chunks, so the elements an effect starts lie side by side
// and the running list's walk reads memory in order. A freed block goes back
// to the list of its size and is taken again by the next block of that size.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Hot blocks are what the running list's walk reads every step; cold blocks
// (what an element reads at its start only) are carved from chunks of their
// own, so they do not sit between the hot ones the walk streams through.
enum class EffectArena { Hot, Cold };

void* EffectPoolAlloc(size_t n, EffectArena eArena = EffectArena::Hot);
void EffectPoolFree(void* p, size_t n, EffectArena eArena = EffectArena::Hot);

// A base that puts its classes in the pool. The delete is sized: a class
// with a virtual destructor is freed with its own size.
template <EffectArena A>
struct TEffectPoolAllocated {
  static void* operator new(size_t n) { return EffectPoolAlloc(n, A); }
  static void operator delete(void* p, size_t n) { EffectPoolFree(p, n, A); }
};
using EffectPoolAllocated = TEffectPoolAllocated<EffectArena::Hot>;
using EffectColdPoolAllocated = TEffectPoolAllocated<EffectArena::Cold>;

// A class that cannot take the base above, made in the pool; its deleter
// gives the block back to the same arena.
template <EffectArena A>
struct TEffectPoolDelete {
  template <class T>
  void operator()(T* p) const {
    p->~T();
    EffectPoolFree(p, sizeof(T), A);
  }
};
template <class T, EffectArena A>
using TEffectPoolPtr = std::unique_ptr<T, TEffectPoolDelete<A>>;

template <class T, EffectArena A>
TEffectPoolPtr<T, A> MakeInEffectPool() {
  void* p = EffectPoolAlloc(sizeof(T), A);
  try {
    return TEffectPoolPtr<T, A>(new (p) T());
  } catch (...) {
    EffectPoolFree(p, sizeof(T), A);
    throw;
  }
}
