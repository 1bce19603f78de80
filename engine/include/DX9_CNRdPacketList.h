// A packet list of LEVELS priority levels, each chained through the packets'
// own links (first, last, count): adding is constant time and allocates
// nothing. Memory for packets comes from the allocator given at construction.
#pragma once

#include "DX9_CNRdPacketListBase.h"

namespace qvk {

template <int LEVELS>
class CNRdPacketList : public CNRdPacketListBase {
 public:
  explicit CNRdPacketList(CNRdAddPacketIface* pAllocator = nullptr) : m_pAllocator(pAllocator) {}

  // Draws level 0, then 1, …, each in the order added (the level argument is
  // not used); the last packet's result, 0 when none was drawn.
  int32_t Draw(int32_t /*level*/, CNRenderIfaceBase* pIface) override {
    int32_t result = 0;
    for (int32_t level = 0; level < LEVELS; ++level) {
      for (CNRdPacketBase* p = m_Levels[level].pFirst; p != nullptr; p = p->m_pNext) result = p->Draw(level, pIface);
    }
    return result;
  }
  void Reset() override {
    for (Level& level : m_Levels) level = Level{};
  }
  void* AllocPacket(uint32_t size) override {
    return m_pAllocator != nullptr ? m_pAllocator->AllocPacket(size) : nullptr;
  }
  bool AddPacket(int32_t priority, CNRdPacketBase* pPacket) override {
    if (pPacket == nullptr || priority < 0 || priority >= LEVELS) return false;
    Level& level = m_Levels[priority];
    (level.pLast != nullptr ? level.pLast->m_pNext : level.pFirst) = pPacket;
    level.pLast = pPacket;
    ++level.nCount;
    return true;
  }

  int32_t GetCount(int32_t priority) const { return m_Levels[priority].nCount; }

 private:
  struct Level {
    CNRdPacketBase* pFirst = nullptr;
    CNRdPacketBase* pLast = nullptr;
    int32_t nCount = 0;
  };

  CNRdAddPacketIface* m_pAllocator;
  Level m_Levels[LEVELS];
};

}  // namespace qvk
