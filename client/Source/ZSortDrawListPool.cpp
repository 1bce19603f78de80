/*
 * Creates, clears and frees a pool of separately allocated draw lists.
 */
#include "ZSortDrawListPool.h"

#include <new>

namespace {
constexpr int32_t kListRoom = 100;
}  // namespace

bool CreateZSortDrawLists(ZSortDrawListPool& pool, size_t n) {
  pool.resize(n);
  for (std::unique_ptr<qvk::CNZSortDrawList>& list : pool) {
    list.reset(new (std::nothrow) qvk::CNZSortDrawList);
    // A failure leaves the pool at n entries, the later ones possibly null, which is why clearing
    // tests each pointer.
    if (!list || !list->Create(kListRoom)) return false;
  }
  return true;
}

void ClearZSortDrawLists(ZSortDrawListPool& pool) {
  for (const std::unique_ptr<qvk::CNZSortDrawList>& list : pool)
    if (list) list->Clear();
}

void ReleaseZSortDrawLists(ZSortDrawListPool& pool) {
  pool.clear();
  pool.shrink_to_fit();
}
