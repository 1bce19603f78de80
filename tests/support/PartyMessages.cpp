/*
 * Builds one message from two buffers: a fixed 72-byte head, filled by the constructor and the
 * mode setter, and a run of records that grows with each chained call. Joining them happens on a
 * copy, so a test can take the bytes, add more records and take them again.
 */
#include "PartyMessages.h"

#include <Net_LeBytes.h>

namespace zorvtest {

namespace {

// Writes no terminator and checks no bounds: the caller sizes the buffer, and a longer text runs
// into the fields behind it.
void Text(std::vector<uint8_t>& m, size_t at, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) qvk::NPutLE16(&m[at + 2 * i], static_cast<uint16_t>(text[i]));
}

// A record of uSize bytes: kind, length in 4-byte units, zeros.
std::vector<uint8_t> Record(uint16_t ushKind, size_t uSize) {
  std::vector<uint8_t> r(uSize, 0);
  qvk::NPutLE16(&r[0], ushKind);
  // Sizes must be multiples of 4, since the division drops a remainder: 84 gives 21.
  qvk::NPutLE16(&r[2], static_cast<uint16_t>(uSize / 4));
  return r;
}

}  // namespace

PartyStateMessage::PartyStateMessage(uint32_t dwNumber, int16_t shCount, uint64_t qwLeader,
                                     const std::u16string& name)
    : m_Head(72, 0) {
  qvk::NPutLE16(&m_Head[1], 196);
  qvk::NPutLE32(&m_Head[16], 0xA1A2A3A4);
  qvk::NPutLE32(&m_Head[20], dwNumber);
  qvk::NPutLE64(&m_Head[24], qwLeader);
  // Taken as given, not counted from the members added, so the two may differ.
  qvk::NPutLE16(&m_Head[32], static_cast<uint16_t>(shCount));
  qvk::NPutLE32(&m_Head[36], 0xB1B2B3B4);
  Text(m_Head, 44, name);
}

PartyStateMessage& PartyStateMessage::Modes(int8_t exp, int8_t loot, int8_t follow, uint8_t rename,
                                            uint8_t changes) {
  // These bytes lie in the head, so the call may come before or after the records; the last one
  // wins.
  m_Head[34] = changes;
  m_Head[40] = static_cast<uint8_t>(exp);
  m_Head[41] = static_cast<uint8_t>(loot);
  m_Head[42] = static_cast<uint8_t>(follow);
  m_Head[43] = rename;
  return *this;
}

PartyStateMessage& PartyStateMessage::Member(uint64_t qwId, const std::u16string& name, uint32_t dwArea,
                                             int32_t nRank) {
  auto r = Record(101, 84);
  qvk::NPutLE64(&r[4], qwId);
  // The name has 64 bytes, 12 to 76, which is 32 units.
  Text(r, 12, name);
  qvk::NPutLE32(&r[76], dwArea);
  qvk::NPutLE32(&r[80], static_cast<uint32_t>(nRank));
  return Raw(r);
}

PartyStateMessage& PartyStateMessage::Event(uint32_t dwEvent, uint64_t qwId, const std::u16string& name) {
  auto r = Record(102, 80);
  qvk::NPutLE32(&r[4], dwEvent);
  qvk::NPutLE64(&r[8], qwId);
  Text(r, 16, name);
  return Raw(r);
}

PartyStateMessage& PartyStateMessage::Quest(const std::u16string& title, const std::u16string& second,
                                            int32_t nCode, uint32_t dwSeconds, uint8_t byRunning) {
  auto r = Record(103, 520);
  Text(r, 4, title);
  Text(r, 68, second);
  // A fixed text; its field runs up to 496.
  Text(r, 132, u"説明");
  qvk::NPutLE32(&r[496], 5);
  qvk::NPutLE32(&r[500], static_cast<uint32_t>(nCode));
  qvk::NPutLE32(&r[504], dwSeconds);
  qvk::NPutLE32(&r[508], 6);
  qvk::NPutLE32(&r[512], 7);
  r[516] = byRunning;
  return Raw(r);
}

PartyStateMessage& PartyStateMessage::Companion(uint64_t qwId) {
  auto r = Record(104, 12);
  qvk::NPutLE64(&r[4], qwId);
  return Raw(r);
}

PartyStateMessage& PartyStateMessage::Raw(const std::vector<uint8_t>& bytes) {
  // Appended unchecked, so malformed records can be sent too.
  m_Run.insert(m_Run.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> PartyStateMessage::Bytes(bool bOpen) const {
  std::vector<uint8_t> m = m_Head;
  m.insert(m.end(), m_Run.begin(), m_Run.end());
  if (!bOpen) m.insert(m.end(), 4, 0);
  // Written last because it counts the end record: one member gives 72 + 84 + 4 = 160, or 156 when
  // open.
  qvk::NPutLE16(&m[3], static_cast<uint16_t>(m.size()));
  return m;
}

}  // namespace zorvtest
