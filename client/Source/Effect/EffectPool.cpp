#include "EffectPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// Under the address sanitizer every block is its own allocation: pooled
// blocks would hide leaked elements and uses after free from it.
#if defined(__SANITIZE_ADDRESS__)
#define EFFECT_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EFFECT_POOL_BYPASS 1
#endif
#endif
#ifndef EFFECT_POOL_BYPASS
#define EFFECT_POOL_BYPASS 0
#endif

namespace {

constexpr size_t kGrain = 64;  // a cache line: blocks never share one
constexpr size_t kLargest = 4096;
// A chunk is one huge page where the system gives them: ten thousand
// elements spread over small pages cost a translation miss on most visits.
constexpr size_t kChunk = 2 * 1024 * 1024;

size_t ClassOf(size_t n) {
  return (n + kGrain - 1) / kGrain;
}

class EffectPool {
 public:
  void* Alloc(size_t n) {
    const size_t c = ClassOf(n);
    std::lock_guard<std::mutex> lock(m_mutex);
    void* p = nullptr;
    if (!m_free[c].empty()) {
      p = m_free[c].back();
      m_free[c].pop_back();
    } else {
      p = Carve(c * kGrain);
    }
    return p;
  }

  void Free(void* p, size_t n) {
    const size_t c = ClassOf(n);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_free[c].push_back(p);
  }

 private:
  void* Carve(size_t n) {
    if (m_nLeft < n) {
      m_chunks.emplace_back(NewChunk());
      m_pNext = m_chunks.back().get();
      m_nLeft = kChunk;
    }
    void* p = m_pNext;
    m_pNext += n;
    m_nLeft -= n;
    return p;
  }

  // Without huge pages the advice fails and the chunk keeps small ones.
  static unsigned char* NewChunk() {
    void* p = std::aligned_alloc(kChunk, kChunk);
    if (p == nullptr) throw std::bad_alloc();
    madvise(p, kChunk, MADV_HUGEPAGE);
    return static_cast<unsigned char*>(p);
  }

  struct ChunkDelete {
    void operator()(unsigned char* p) const { std::free(p); }
  };

  std::mutex m_mutex;
  std::vector<void*> m_free[kLargest / kGrain + 1];
  std::vector<std::unique_ptr<unsigned char[], ChunkDelete>> m_chunks;
  unsigned char* m_pNext = nullptr;
  size_t m_nLeft = 0;
};

// Never destroyed: elements held by static owners are freed after main.
EffectPool& Pool(EffectArena eArena) {
  static EffectPool* pHot = new EffectPool;
  static EffectPool* pCold = new EffectPool;
  return eArena == EffectArena::Cold ? *pCold : *pHot;
}

}  // namespace

void* EffectPoolAlloc(size_t n, EffectArena eArena) {
  if (EFFECT_POOL_BYPASS || n > kLargest) return ::operator new(n);
  return Pool(eArena).Alloc(n);
}

void EffectPoolFree(void* p, size_t n, EffectArena eArena) {
  if (p == nullptr) return;
  if (EFFECT_POOL_BYPASS || n > kLargest) {
    ::operator delete(p);
    return;
  }
  Pool(eArena).Free(p, n);
}
