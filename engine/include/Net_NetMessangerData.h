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
};
#pragma pack(pop)
static_assert(sizeof(t_NNetMessangerData) == 12);

// The shortest message: the header up to its message number.
constexpr uint16_t NNETMSG_MIN_SIZE = 9;

constexpr uint8_t NNETMSG_FLG_COMPRESS = 0x80;
constexpr uint32_t NNETMSG_NO_ASSIGN = 0xFFFFFFFFu;

}  // namespace qvk
