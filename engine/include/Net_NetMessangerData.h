// The header every game message on the master-server and game-server links
// begins with: flags, type, size (header included), message number, an extra
// byte and the result code, little-endian and unaligned as on the wire.
// Requests that carry no result may end after the message number.
#pragma once

#include <cstdint>

namespace qvk {

#pragma pack(push, 1)
struct t_NNetMessangerData {
  uint8_t m_byFlag;      // bit 7 asks for compression; never 1 (1 marks a compressed payload)
  uint16_t m_tyushType;  // message type
  uint16_t m_usSize;     // bytes including this header
  uint32_t m_tyMsgNo;    // NNETMSG_NO_ASSIGN asks the module to number it
  uint8_t m_byExtra;
  int16_t m_shResult;  // the answer's result code

  uint16_t GetType() const { return m_tyushType; }
  uint16_t GetSize() const { return m_usSize; }
  uint32_t GetMsgNo() const { return m_tyMsgNo; }

  // The type of a message that begins with this header (at least 3 bytes).
  static uint16_t GetType(const void* pMsg);
  // Writes type, size, the number NNETMSG_NO_ASSIGN and the compress flag (or
  // 0); the extra byte and the result stay, so the caller clears them first.
  static void SetHead(void* pHeader, uint16_t ushType, uint16_t usSize, bool bCompress);
};
#pragma pack(pop)
static_assert(sizeof(t_NNetMessangerData) == 12);

// The shortest message: the header up to its message number.
constexpr uint16_t NNETMSG_MIN_SIZE = 9;

constexpr uint8_t NNETMSG_FLG_COMPRESS = 0x80;
constexpr uint32_t NNETMSG_NO_ASSIGN = 0xFFFFFFFFu;

inline uint16_t t_NNetMessangerData::GetType(const void* pMsg) {
  const auto* b = static_cast<const uint8_t*>(pMsg);
  return static_cast<uint16_t>(b[1] | b[2] << 8);
}

inline void t_NNetMessangerData::SetHead(void* pHeader, uint16_t ushType, uint16_t usSize, bool bCompress) {
  auto* b = static_cast<uint8_t*>(pHeader);
  b[0] = bCompress ? NNETMSG_FLG_COMPRESS : 0;
  b[1] = static_cast<uint8_t>(ushType);
  b[2] = static_cast<uint8_t>(ushType >> 8);
  b[3] = static_cast<uint8_t>(usSize);
  b[4] = static_cast<uint8_t>(usSize >> 8);
  for (int i = 0; i < 4; ++i) b[5 + i] = 0xFF;
}

}  // namespace qvk
