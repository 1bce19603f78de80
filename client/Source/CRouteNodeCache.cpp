/*
 * Finds or makes the node of a lattice point through a hash table with linear probing. The nodes
 * live in fixed chunks and the table holds pointers to them, so growing the table moves no node.
 * Each node remembers its slot, which lets Clear free just the slots in use.
 */
#include "CRouteNodeCache.h"

#include <new>

namespace {

constexpr uint32_t kFirstBits = 10;

}  // namespace

size_t CRouteNodeCache::SlotOf(uint64_t qwKey) const {
  // Needs m_nBits above 0, since a shift by 64 is undefined; Get grows an empty table first.
  return static_cast<size_t>((qwKey * 0x9E3779B97F4A7C15ull) >> (64 - m_nBits));
}

t_RouteSearchNode* CRouteNodeCache::Get(int32_t x, int32_t y) {
  try {
    // Half full at most, so that probes stay short.
    if (m_Table.empty() || 2 * (m_nUsed + 1) > m_Table.size()) Grow();
    const uint64_t key = KeyOf(x, y);
    const size_t mask = m_Table.size() - 1;
    size_t slot = SlotOf(key);
    for (; m_Table[slot].pNode; slot = (slot + 1) & mask)
      if (m_Table[slot].qwKey == key) return m_Table[slot].pNode;
    t_RouteSearchNode* node = NewNode();
    *node = t_RouteSearchNode{};
    node->x = x;
    node->y = y;
    node->nSlot = static_cast<uint32_t>(slot);
    m_Table[slot] = {key, node};
    return node;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

t_RouteSearchNode* CRouteNodeCache::NewNode() {
  const size_t chunk = m_nUsed / kChunk;
  if (chunk == m_Chunks.size()) m_Chunks.push_back(std::make_unique<t_RouteSearchNode[]>(kChunk));
  return &m_Chunks[chunk][m_nUsed++ % kChunk];
}

void CRouteNodeCache::Grow() {
  std::vector<t_Slot> old;
  old.swap(m_Table);
  m_nBits = old.empty() ? kFirstBits : m_nBits + 1;
  m_Table.assign(size_t{1} << m_nBits, t_Slot{});
  const size_t mask = m_Table.size() - 1;
  for (const t_Slot& entry : old) {
    if (!entry.pNode) continue;
    size_t slot = SlotOf(entry.qwKey);
    while (m_Table[slot].pNode) slot = (slot + 1) & mask;
    m_Table[slot] = entry;
    // Clear finds the slot through this field, so it must follow the move.
    entry.pNode->nSlot = static_cast<uint32_t>(slot);
  }
}

void CRouteNodeCache::Clear() {
  for (size_t i = 0; i < m_nUsed; ++i) m_Table[m_Chunks[i / kChunk][i % kChunk].nSlot].pNode = nullptr;
  m_nUsed = 0;
}

void CRouteNodeCache::Release() {
  m_nUsed = 0;
  std::vector<t_Slot>().swap(m_Table);
  m_Chunks.clear();
  m_nBits = 0;
}
