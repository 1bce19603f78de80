// What the glyph cache and the icon cache share: pages fitted to the device,
// the first page with a free slot, and the eviction of the lowest-keyed entry
// the current frame has not stamped.
#pragma once

#include "Sys_TNref_ptr.h"

#include <cstdint>
#include <vector>

namespace qvk {

class CNDxGraphics;

// Page sizes in force: the requested ones cut to the device's maximum texture
// size; when that cut them and a limit was asked, the limit grows so that the
// pages hold about as many slots as asked.
void NFitPageToDevice(const CNDxGraphics& graphics, int reqWidth, int reqHeight, int reqLimit, int& width,
                      int& height, int& limit);

template <class Page>
TNref_ptr<Page> NFirstPageWithFreeSlot(const std::vector<TNref_ptr<Page>>& pages) {
  for (const TNref_ptr<Page>& page : pages) {
    if (page->HasFreeSlot()) return page;
  }
  return {};
}

// Frees the slot of the first entry in key order whose stamp differs and that
// `evictable` allows, drops it from the pending set and the map, and returns
// its page; empty when every entry carries the stamp.
template <class Map, class Pending, class Evictable>
auto NEvictUnused(Map& entries, Pending& pending, uint32_t dwStamp, Evictable evictable) {
  using PagePtr = decltype(entries.begin()->second.m_Page);
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    auto& victim = it->second;
    if (!evictable(victim) || victim.m_pInfo->m_dwStamp == dwStamp) continue;
    PagePtr page = victim.m_Page;
    page->FreeSlot(victim.m_pInfo);
    pending.erase(&victim);
    entries.erase(it);
    return page;
  }
  return PagePtr{};
}

}  // namespace qvk
