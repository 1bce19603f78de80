// One render packet: built in place in the render manager's packet memory,
// chained through its next link by the list that holds it, never destroyed
// one by one (the next reset reclaims the memory), so it holds plain values only.
#pragma once

#include <cstdint>

namespace qvk {

class CNRenderIfaceBase;

class CNRdPacketBase {
 public:
  virtual ~CNRdPacketBase() = default;
  // Draws the packet; the result of a list is its last packet's.
  virtual int32_t Draw(int32_t level, CNRenderIfaceBase* pIface) = 0;

  CNRdPacketBase* m_pNext = nullptr;
};

}  // namespace qvk
