/*
 * Writes actor records and the messages that carry them as little-endian bytes. A record starts
 * with its id and its length in 4-byte words, and grows as fields are set beyond its end.
 * RecordRun joins records and closes them, GameMessage puts the common header in front, and the
 * message functions then patch their own fields into the gap between header and run. Messages with
 * a fixed layout pass an empty run and reserve their whole size as the offset.
 */
#include "ActorMessages.h"

#include <Sys_TNSecureStrBuff.h>

#include <cstring>

namespace zorvtest {

// The size is rounded up to whole words: 34 bytes become 36, and the length field says 9.
ActorRecordBytes::ActorRecordBytes(uint16_t ushId, size_t uSize) : m_Bytes((uSize + 3) / 4 * 4, 0) {
  U16(0, ushId);
  U16(2, static_cast<uint16_t>(m_Bytes.size() / 4));
}

// Growing also rewrites the length at bytes 2 and 3. Setting one byte at offset 12 of a 12-byte
// record makes it 16 bytes long, 4 words. Fields set by callers start at 4, or they would
// overwrite the id and length.
void ActorRecordBytes::Fit(size_t uEnd) {
  if (uEnd <= m_Bytes.size()) return;
  m_Bytes.resize((uEnd + 3) / 4 * 4, 0);
  const uint16_t ushLength = static_cast<uint16_t>(m_Bytes.size() / 4);
  m_Bytes[2] = static_cast<uint8_t>(ushLength);
  m_Bytes[3] = static_cast<uint8_t>(ushLength >> 8);
}

ActorRecordBytes& ActorRecordBytes::U8(size_t at, uint8_t v) {
  Fit(at + 1);
  m_Bytes[at] = v;
  return *this;
}

ActorRecordBytes& ActorRecordBytes::U16(size_t at, uint16_t v) {
  return U8(at, static_cast<uint8_t>(v)).U8(at + 1, static_cast<uint8_t>(v >> 8));
}

ActorRecordBytes& ActorRecordBytes::U32(size_t at, uint32_t v) {
  return U16(at, static_cast<uint16_t>(v)).U16(at + 2, static_cast<uint16_t>(v >> 16));
}

ActorRecordBytes& ActorRecordBytes::U64(size_t at, uint64_t v) {
  return U32(at, static_cast<uint32_t>(v)).U32(at + 4, static_cast<uint32_t>(v >> 32));
}

ActorRecordBytes& ActorRecordBytes::F32(size_t at, float v) {
  uint32_t bits;
  // The float's bit pattern is sent, not its converted value: 1.0f becomes 0x3F800000.
  std::memcpy(&bits, &v, sizeof bits);
  return U32(at, bits);
}

ActorRecordBytes& ActorRecordBytes::Text(size_t at, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) U16(at + 2 * i, text[i]);
  // The terminating zero is written even for empty text, and can itself make the record grow.
  return U16(at + 2 * text.size(), 0);
}

ActorRecordBytes& ActorRecordBytes::Name(size_t at, const std::u16string& name) {
  // The key is derived from the name and stored beside it, since the same key encodes the text.
  // The layout from at is key, character count, then 64 bytes of encoded text, room for 32 UTF-16
  // units.
  const uint16_t key = static_cast<uint16_t>(qvk::NSecureStrKeyW(name.c_str(), 32));
  U16(at, key).U16(at + 2, static_cast<uint16_t>(name.size()));
  // The record must reach its full extent before data() is taken below, because the encoder writes
  // through a raw pointer and cannot grow it. An empty name leaves the 64 bytes as they were.
  Fit(at + 68);
  if (!name.empty())
    qvk::NSecureStrEncode(m_Bytes.data() + at + 4, 64, name.data(), static_cast<int>(name.size() * 2), key);
  return *this;
}

ActorRecordBytes ActorBaseRecord(const t_ActorBase& b) {
  // 0xD0 bytes are 52 words. The last field set ends at 0xC8, so nothing here grows the record,
  // and offsets not set stay zero.
  ActorRecordBytes r(34, 0xD0);
  r.U32(0x04, b.kind).U32(0x08, b.serverFlags).U64(0x0C, b.uid).U32(0x14, b.partyId);
  r.U16(0x18, static_cast<uint16_t>(b.cellX)).U16(0x1A, static_cast<uint16_t>(b.cellY));
  r.U16(0x1C, static_cast<uint16_t>(b.motion)).U8(0x23, static_cast<uint8_t>(b.dir));
  r.U8(0x24, static_cast<uint8_t>(b.speedMode)).F32(0x2C, b.moveSpeed).Name(0x30, b.name);
  r.U32(0x8C, b.gaugeA).U32(0x90, b.gaugeAMax).U32(0x9C, b.statusFlags).U32(0xA0, b.lookId);
  r.U32(0xA8, b.effect1).U32(0xAC, b.effect2).U8(0xBC, b.hitActive).F32(0xC0, b.radiusX).F32(0xC4, b.radiusY);
  return r;
}

std::vector<uint8_t> RecordRun(const std::vector<ActorRecordBytes>& records) {
  std::vector<uint8_t> run;
  for (const ActorRecordBytes& r : records) run.insert(run.end(), r.Bytes().begin(), r.Bytes().end());
  // Four zero bytes, an id and a length of 0, end the run; an empty list gives just these.
  run.insert(run.end(), 4, 0);
  return run;
}

std::vector<uint8_t> GameMessage(uint16_t ushType, size_t uRunOffset, const std::vector<uint8_t>& run) {
  std::vector<uint8_t> message(uRunOffset, 0);
  message.insert(message.end(), run.begin(), run.end());
  const size_t uSize = message.size();
  // The header fields are unaligned: type at 1, total size at 3, four 0xFF bytes from 5. Type 361
  // is stored as 69 01 in hex. The message must therefore be at least 9 bytes long, which an empty
  // run leaves to uRunOffset.
  message[1] = static_cast<uint8_t>(ushType);
  message[2] = static_cast<uint8_t>(ushType >> 8);
  message[3] = static_cast<uint8_t>(uSize);
  message[4] = static_cast<uint8_t>(uSize >> 8);
  std::memset(message.data() + 5, 0xFF, 4);
  return message;
}

namespace {

void Put(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width) {
  // Unlike the record setters this never grows the buffer, so at + width must lie within the
  // message.
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> ActorAppearMessage(int16_t shForm, uint64_t uid, uint32_t floor,
                                        const std::vector<ActorRecordBytes>& records) {
  std::vector<uint8_t> message = GameMessage(59, 32, RecordRun(records));
  Put(message, 16, static_cast<uint16_t>(shForm), 2);
  Put(message, 20, uid, 8);
  Put(message, 28, floor, 4);
  return message;
}

std::vector<uint8_t> ActorStatusMessage(uint64_t addressed, uint32_t floor,
                                        const std::vector<ActorRecordBytes>& records) {
  std::vector<uint8_t> message = GameMessage(64, 24, RecordRun(records));
  // The addressed id belongs to the message; records carry their own ids independently of it.
  Put(message, 12, addressed, 8);
  Put(message, 20, floor, 4);
  return message;
}

ActorRecordBytes StateRecord(uint16_t ushId, uint64_t uid) {
  ActorRecordBytes r(ushId, 12);
  r.U64(4, uid);
  return r;
}

ActorRecordBytes PositionRecord(uint64_t uid, float x, float y, int16_t goalX, int16_t goalY) {
  ActorRecordBytes r(152, 24);
  r.U64(4, uid)
      .F32(12, x)
      .F32(16, y)
      .U16(20, static_cast<uint16_t>(goalX))
      .U16(22, static_cast<uint16_t>(goalY));
  return r;
}

std::vector<uint8_t> PositionListMessage(uint64_t addressed, uint32_t floor,
                                         const std::vector<t_PosEntry>& entries) {
  // Entries are plain 16-byte slots without record heads or an end record. Entry 1 has its id at
  // 44, x at 52 and y at 56, and two entries make 60 bytes.
  std::vector<uint8_t> message = GameMessage(361, 28 + 16 * entries.size(), {});
  Put(message, 12, floor, 4);
  Put(message, 16, addressed, 8);
  Put(message, 24, entries.size(), 4);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t x, y;
    std::memcpy(&x, &entries[i].x, 4);
    std::memcpy(&y, &entries[i].y, 4);
    Put(message, 28 + 16 * i, entries[i].uid, 8);
    Put(message, 36 + 16 * i, x, 4);
    Put(message, 40 + 16 * i, y, 4);
  }
  return message;
}

std::vector<uint8_t> MoveAnswerMessage(const t_MoveAnswer& a) {
  std::vector<uint8_t> message = GameMessage(67, 48, {});
  // Casting through the unsigned type of the same width keeps a negative value's bit pattern, so a
  // cell of -1 is sent as FF FF.
  Put(message, 10, static_cast<uint16_t>(a.result), 2);
  Put(message, 12, a.sequence, 4);
  Put(message, 16, a.uid, 8);
  Put(message, 28, static_cast<uint16_t>(a.currentX), 2);
  Put(message, 30, static_cast<uint16_t>(a.currentY), 2);
  Put(message, 32, static_cast<uint16_t>(a.goalX), 2);
  Put(message, 34, static_cast<uint16_t>(a.goalY), 2);
  Put(message, 36, static_cast<uint8_t>(a.dir), 1);
  Put(message, 37, static_cast<uint8_t>(a.speedMode), 1);
  uint32_t speed = 0;
  std::memcpy(&speed, &a.speed, 4);
  Put(message, 44, speed, 4);
  return message;
}

}  // namespace zorvtest
