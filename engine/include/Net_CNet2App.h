// What the Net2 transports (reliable UDP messages and TCP frames) tell their
// owner. Every operation has a default that does nothing and returns 1.
#pragma once

#include <cstdint>

namespace qvk {

// Peer ids of the Net2 transports. NET2_UNKNOWN_ID stands for a sender whose
// address is not registered under the id it claims, and for a server whose id
// is not known yet; 0 means no peer.
constexpr uint64_t NET2_UNKNOWN_ID = 0xFF000000ull << 32;

class CNNet2App {
 public:
  // A data message arrived; a nonzero result takes it (0 lets a UDP sender
  // repeat it).
  virtual int OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize);
  // A tracked message was acknowledged (UDP) or written out (TCP).
  virtual int OnSent(uint64_t qwPeerId, const void* pData, uint32_t uiSize);
  // A tracked message was given up after its last resend.
  virtual int OnDeliveryReport(uint64_t qwPeerId, const void* pData, uint32_t uiSize);
  // A peer announced itself with a hello.
  virtual int OnUserAdded(uint64_t qwPeerId, uint32_t dwFlag);

 protected:
  ~CNNet2App() = default;
};

}  // namespace qvk
