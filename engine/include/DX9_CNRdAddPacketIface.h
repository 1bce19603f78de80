// What takes packets: memory for one, and the packet queued at a priority.
#pragma once

#include <cstdint>

namespace qvk {

class CNRdPacketBase;

class CNRdAddPacketIface {
 public:
  virtual ~CNRdAddPacketIface() = default;
  // `size` bytes of packet memory, or null.
  virtual void* AllocPacket(uint32_t size) = 0;
  // Queues the packet; false when it is refused.
  virtual bool AddPacket(int32_t priority, CNRdPacketBase* pPacket) = 0;
};

}  // namespace qvk
