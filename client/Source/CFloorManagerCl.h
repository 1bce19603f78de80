// The floors of the field by floor id, and a small cache of loaded field maps
// (most recently stored first) so that a floor entered again, after a battle
// or a return, does not load its map, image info and tiles again. The cache
// outlives the floors; it is emptied when physical memory runs short.
#pragma once

#include "CFieldMapCl.h"

#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>

class CFloorCl;
struct t_FloorDesc;

class CFloorManagerCl {
 public:
  // Cache mode bits (the option FieldMapCacheMode).
  enum : uint32_t {
    MODE_LONG_AGE = 0x1,        // unused tiles stay 600 seconds instead of 60
    MODE_PURGE_WHEN_LOW = 0x2,  // unused tiles go only when memory is low
    MODE_CACHE_2 = 0x4,         // maps are cached, two of them
    MODE_CACHE_3 = 0x8,         // maps are cached, three of them
  };
  static constexpr uint64_t kLowPhysicalMemory = 32u << 20;

  CFloorManagerCl() = default;
  // Deletes the floors, then lets the cached maps go.
  ~CFloorManagerCl();
  CFloorManagerCl(const CFloorManagerCl&) = delete;
  CFloorManagerCl& operator=(const CFloorManagerCl&) = delete;

  // A new floor, built and registered; null when it cannot be built or a
  // floor of its id exists.
  CFloorCl* CreateFloor(const t_FloorDesc& desc);
  // Takes the floor under its id; false for null or an id already held.
  bool RegisterFloor(CFloorCl* pFloor);
  // Null when there is none.
  CFloorCl* FindFloor(uint32_t dwFloorId) const;
  // Every floor's update, in ascending id order.
  void UpdateAll();
  void DeleteAllFloors();
  // The cached map of the floor (a new reference), or an empty one. A map
  // whose load failed is dropped from the cache instead.
  qvk::TNref_ptr<CFieldMapCl> FindCachedMap(uint32_t dwFloorId);
  // Stores the map first, replacing the floor's earlier entry and making
  // room; below 32 MB of free physical memory the cache is emptied first.
  void CacheMap(uint32_t dwFloorId, const qvk::TNref_ptr<CFieldMapCl>& map);
  void SetCacheCapacity(uint32_t n);
  // Stores the mode; the capacity becomes 3 with MODE_CACHE_3, else 2 with
  // MODE_CACHE_2, else 1.
  void SetCacheMode(uint32_t dwMode);
  void ClearMapCache() { m_MapCache.clear(); }

  uint32_t GetCacheMode() const { return m_dwCacheMode; }
  uint32_t GetCacheCapacity() const { return m_nCacheCapacity; }
  size_t GetCacheSize() const { return m_MapCache.size(); }
  size_t GetFloorCount() const { return m_Floors.size(); }
  // The floor id of a cache entry from the most recent; 0 past the end.
  uint32_t GetCachedFloorId(size_t nIndex) const;

 private:
  struct t_CacheEntry {
    uint32_t dwFloorId;
    qvk::TNref_ptr<CFieldMapCl> map;
  };

  std::map<uint32_t, std::unique_ptr<CFloorCl>> m_Floors;
  std::list<t_CacheEntry> m_MapCache;
  uint32_t m_nCacheCapacity = 3;
  uint32_t m_dwCacheMode = 15;
};
