/*
 * Owns the floors through a map of unique pointers and keeps counted references to loaded field
 * maps in a list ordered by time of storing. A floor is built before it is registered, so one that
 * fails to build never enters the map. The cache is separate state: deleting the floors leaves it
 * alone, and a lookup does not move an entry to the front, so eviction follows the order of
 * storing and not of use.
 */
#include "CFloorManagerCl.h"

#include "CFloorCl.h"

#include <win32.h>

#include <algorithm>
#include <iterator>
#include <new>

CFloorManagerCl::~CFloorManagerCl() {
  DeleteAllFloors();
  ClearMapCache();
}

CFloorCl* CFloorManagerCl::CreateFloor(const t_FloorDesc& desc) {
  std::unique_ptr<CFloorCl> floor;
  try {
    floor = std::make_unique<CFloorCl>(this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // On either failure the local pointer still owns the floor and deletes it. After a successful
  // registration the map owns it, so the release below only gives up this second claim.
  if (!floor->Build(desc) || !RegisterFloor(floor.get())) return nullptr;
  return floor.release();
}

bool CFloorManagerCl::RegisterFloor(CFloorCl* pFloor) {
  if (!pFloor || m_Floors.count(pFloor->m_dwFloorId) != 0) return false;
  m_Floors.emplace(pFloor->m_dwFloorId, pFloor);
  return true;
}

CFloorCl* CFloorManagerCl::FindFloor(uint32_t dwFloorId) const {
  const auto found = m_Floors.find(dwFloorId);
  return found == m_Floors.end() ? nullptr : found->second.get();
}

void CFloorManagerCl::UpdateAll() {
  for (auto& [id, floor] : m_Floors) floor->Update();
}

void CFloorManagerCl::DeleteAllFloors() {
  m_Floors.clear();
}

qvk::TNref_ptr<CFieldMapCl> CFloorManagerCl::FindCachedMap(uint32_t dwFloorId) {
  const auto found = std::find_if(m_MapCache.begin(), m_MapCache.end(),
                                  [&](const t_CacheEntry& e) { return e.dwFloorId == dwFloorId; });
  if (found == m_MapCache.end()) return {};
  // A failed load would fail every later visit of the floor.
  if (found->map->IsError()) {
    m_MapCache.erase(found);
    return {};
  }
  return found->map;
}

void CFloorManagerCl::CacheMap(uint32_t dwFloorId, const qvk::TNref_ptr<CFieldMapCl>& map) {
  // Taking out the floor's own entry first frees its place: with three of three entries held,
  // storing one of those floors again leaves two, and no other floor is evicted.
  m_MapCache.remove_if([&](const t_CacheEntry& e) { return e.dwFloorId == dwFloorId; });
  if (m_nCacheCapacity <= m_MapCache.size() && !m_MapCache.empty()) m_MapCache.pop_back();
  if (!m_MapCache.empty()) {
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    if (status.dwAvailPhys < kLowPhysicalMemory) m_MapCache.clear();
  }
  m_MapCache.push_front({dwFloorId, map});
}

void CFloorManagerCl::SetCacheCapacity(uint32_t n) {
  // Entries over the new capacity go at once, oldest first: going from three entries to a capacity
  // of 1 pops two and keeps the newest.
  m_nCacheCapacity = n;
  while (m_MapCache.size() > n) m_MapCache.pop_back();
}

void CFloorManagerCl::SetCacheMode(uint32_t dwMode) {
  m_dwCacheMode = dwMode;
  SetCacheCapacity((dwMode & MODE_CACHE_3) ? 3 : (dwMode & MODE_CACHE_2) ? 2 : 1);
}

uint32_t CFloorManagerCl::GetCachedFloorId(size_t nIndex) const {
  if (nIndex >= m_MapCache.size()) return 0;
  return std::next(m_MapCache.begin(), static_cast<std::ptrdiff_t>(nIndex))->dwFloorId;
}
