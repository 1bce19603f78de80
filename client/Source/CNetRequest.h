// A client request being laid out in a buffer: the header written by the
// conventions of every game message (flag 0 or 0x80, type, size, number
// 0xFFFFFFFF, extra byte and result 0), the rest cleared, and the fields put
// in little-endian at their offsets. Requests leave on the game-server link
// of the network context, plain or through its messenger.
#pragma once

#include "CNetPlayHooks.h"

#include <win32.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CNetContextCl;
namespace qvk {
class CNNetClToGs1;
class t_NNetMessangerHandle;
}  // namespace qvk

class CNetRequest {
 public:
  // pBuffer holds at least ushSize bytes.
  CNetRequest(uint8_t* pBuffer, uint16_t ushType, uint16_t ushSize, bool bCompress = false);

  CNetRequest& U8(size_t uAt, uint8_t v);
  CNetRequest& U16(size_t uAt, uint16_t v);
  CNetRequest& U32(size_t uAt, uint32_t v);
  CNetRequest& U64(size_t uAt, uint64_t v);
  CNetRequest& F32(size_t uAt, float v);
  CNetRequest& FileTime(size_t uAt, const FILETIME& time);
  CNetRequest& Bytes(size_t uAt, const void* p, size_t uCount);
  // At most nMax UTF-16 characters; a terminating 0 follows when the text is
  // shorter (the cleared buffer holds it).
  CNetRequest& Text16(size_t uAt, const std::u16string& text, size_t uMax);

  const uint8_t* Data() const { return m_pBuffer; }
  uint16_t Size() const { return m_ushSize; }

 private:
  uint8_t* m_pBuffer;
  uint16_t m_ushSize;
};

// What a sender works with: the network context and the own player.
struct t_NetSender {
  CNetContextCl* m_pContext = nullptr;
  CNetPlayHooks* m_pHooks = nullptr;
  t_NetOwnPlayer m_Own;

  // The context started and the own player present (the senders' rule).
  bool Ready();
  // Only the context started (for senders that name no own player).
  bool Started();
  qvk::CNNetClToGs1* Link() const;
  // The plain send to the server; nothing without link or net system.
  void SendPlain(const CNetRequest& request) const;
  // Through the link's messenger with the handle: false (and the link's
  // error word 1) when the messenger is missing or refuses.
  bool SendWaiting(const CNetRequest& request, qvk::t_NNetMessangerHandle* pHandle) const;
  // Lets go of the handle's outstanding request.
  void Cancel(qvk::t_NNetMessangerHandle* pHandle) const;
};

// The system time as FILETIME.
FILETIME NetSystemFileTime();
