// The nodes of one route search, by lattice point: each point touched by the
// search gets one node, made on first use and kept until the cache is
// cleared. Nodes never move while the cache holds them, so the open list and
// the parent links can point at them. Memory is kept for the next search and
// given back by Release.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A point touched by a search.
struct t_RouteSearchNode {
  int32_t x = 0;
  int32_t y = 0;
  t_RouteSearchNode* pParent = nullptr;  // the node it was reached from; null at the start
  float g = 0.0f;                        // cost from the start
  float f = 0.0f;                        // g plus the weighted heuristic
  uint8_t byQueued = 0;                  // put on the open list once; never cleared during a search
  uint8_t byClosed = 0;                  // expanded
  int32_t nHeapIndex = -1;               // its place on the open list; -1 when not on it
  uint32_t nSlot = 0;                    // its slot in the cache's table
};

class CRouteNodeCache {
 public:
  CRouteNodeCache() = default;
  CRouteNodeCache(const CRouteNodeCache&) = delete;
  CRouteNodeCache& operator=(const CRouteNodeCache&) = delete;

  // The node of a point, made zeroed on first use; null when memory runs out.
  t_RouteSearchNode* Get(int32_t x, int32_t y);
  // Forgets every node (the memory stays for the next search).
  void Clear();
  // Forgets every node and gives the memory back.
  void Release();
  size_t GetCount() const { return m_nUsed; }

 private:
  static constexpr size_t kChunk = 4096;

  struct t_Slot {
    uint64_t qwKey = 0;
    t_RouteSearchNode* pNode = nullptr;  // null: free
  };

  static uint64_t KeyOf(int32_t x, int32_t y) {
    return (uint64_t{static_cast<uint32_t>(y)} << 32) | static_cast<uint32_t>(x);
  }
  size_t SlotOf(uint64_t qwKey) const;
  t_RouteSearchNode* NewNode();
  void Grow();

  std::vector<std::unique_ptr<t_RouteSearchNode[]>> m_Chunks;
  size_t m_nUsed = 0;
  std::vector<t_Slot> m_Table;  // open addressing, a power of two long
  uint32_t m_nBits = 0;
};
