/*
 * Assembles binary record runs byte by byte and wraps them into messages and fuzz seeds. Rec opens
 * a record, the field calls append to the shared byte vector, and the next Rec or a request for
 * the result closes it. A record's length is known only then, so its head is first written with
 * zero there and patched afterwards. The sample functions append to a run passed in by the caller,
 * which lets several lists share one run.
 */
#include "PlayerRecordRun.h"

#include <cstring>
#include <stdexcept>

namespace zorvtest {

namespace {

// Writes the lowest byte first, so 0x1234 in two bytes becomes 34 12. It overwrites and never
// grows the vector: the caller must have made room up to at + bytes.
void PutLE(std::vector<uint8_t>& out, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

PlayerRecordRun& PlayerRecordRun::Rec(uint16_t id) {
  // Must come before m_RecordStart moves, since the previous record's length is counted from its
  // own start.
  Close();
  m_RecordStart = m_Bytes.size();
  // The head takes four bytes, the id at 0 and the length at 2, so the first field can stand at
  // offset 4.
  m_Bytes.resize(m_RecordStart + 4, 0);
  PutLE(m_Bytes, m_RecordStart, id, 2);
  m_Open = true;
  return *this;
}

PlayerRecordRun& PlayerRecordRun::At(size_t offset) {
  const size_t now = m_Bytes.size() - m_RecordStart;
  // Without this check the resize below would cut off bytes already written. An offset equal to
  // the present size is allowed and adds nothing.
  if (now > offset) throw std::logic_error("record field placed after its offset");
  m_Bytes.resize(m_RecordStart + offset, 0);
  return *this;
}

PlayerRecordRun& PlayerRecordRun::F32(float f) {
  // Copies the bit pattern, so 1.0f is stored as 0x3F800000 and not converted to the integer 1.
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return U32(bits);
}

PlayerRecordRun& PlayerRecordRun::Key(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return U32(a).U32(b).U32(c).U32(d);
}

PlayerRecordRun& PlayerRecordRun::Text(const std::u16string& text, bool terminate) {
  for (char16_t c : text) U16(c);
  return terminate ? U16(0) : *this;
}

PlayerRecordRun& PlayerRecordRun::Raw(const std::vector<uint8_t>& bytes) {
  // Bytes added while a record is open count towards its length; with none open they stand alone
  // between records.
  m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

PlayerRecordRun& PlayerRecordRun::Put(uint64_t v, int bytes) {
  const size_t at = m_Bytes.size();
  m_Bytes.resize(at + bytes);
  PutLE(m_Bytes, at, v, bytes);
  return *this;
}

void PlayerRecordRun::Close() {
  // Makes a repeated call harmless and keeps an empty run empty.
  if (!m_Open) return;
  // Rounds the record's size up before it is counted: 10 bytes become 12, which gives length 3.
  // The length includes the head, so a record without fields has length 1.
  m_Bytes.resize(m_RecordStart + (m_Bytes.size() - m_RecordStart + 3) / 4 * 4, 0);
  PutLE(m_Bytes, m_RecordStart + 2, (m_Bytes.size() - m_RecordStart) / 4, 2);
  m_Open = false;
}

std::vector<uint8_t> PlayerRecordRun::Records() const {
  // Closes a copy, so the run itself stays open and can take further fields after its bytes were
  // read.
  PlayerRecordRun copy = *this;
  copy.Close();
  return copy.m_Bytes;
}

std::vector<uint8_t> PlayerRecordRun::Bytes() const {
  std::vector<uint8_t> bytes = Records();
  // Four zero bytes are a head with id 0 and length 0.
  bytes.resize(bytes.size() + 4, 0);
  return bytes;
}

std::vector<uint8_t> DefinitionAnswer(uint16_t type, const std::vector<uint8_t>& run) {
  std::vector<uint8_t> message(28, 0);
  message.insert(message.end(), run.begin(), run.end());
  PutLE(message, 1, type, 2);
  // The sizes are taken after the run was appended and so cover the whole message. This field
  // keeps the low 16 bits, the one at 12 has 32.
  PutLE(message, 3, message.size(), 2);
  PutLE(message, 5, 0xFFFFFFFF, 4);
  PutLE(message, 12, message.size(), 4);
  return message;
}

namespace {

std::vector<uint8_t> WithMode(uint8_t mode, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out{mode};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

}  // namespace

void AppendSampleItems(PlayerRecordRun& r) {
  r.Rec(54).At(4).U32(1).At(12).U32(20);
  r.Rec(55).At(4).U32(2).At(28).Key(1, 2, 3, 4);
  // At(84) with no field behind it only pads the record, to 84 bytes or length 21.
  r.Rec(56).At(4).Key(1, 2, 3, 4).At(20).U32(100).At(40).U16(3).U16(9).At(52).U32(1).At(84);
  r.Rec(57).At(4).Key(1, 2, 3, 4).At(28).Text(u"HEAD:Fine; NAME:Sword");
  r.Rec(58).At(4).Key(1, 2, 3, 4).At(24).U32(7);
  r.Rec(59).At(4).Key(1, 2, 3, 4).At(24).U32(1).U32(2).At(36).Text(u"entry");
  r.Rec(65).At(4).Key(1, 2, 3, 4).At(28).Text(u"note 2");
  r.Rec(66).At(4).Key(1, 2, 3, 4).At(28).Text(u"note 1");
  // Key(5) leaves the other three words 0, which keeps this item apart from the one with key 1, 2,
  // 3, 4.
  r.Rec(55).At(4).U32(4).At(8).U32(2).At(28).Key(5);
  r.Rec(56).At(4).Key(5).At(84);
  r.Rec(61);
}

void AppendSampleFriends(PlayerRecordRun& r) {
  r.Rec(188).At(4).U32(1).U32(30).U32(1).U32(20);
  // The name with its terminator ends at offset 12 and the zeros up to 68 fill the rest, so the
  // next field stays in place for a name of another length.
  r.Rec(189).At(4).Text(u"ann").At(68).U64(1).U32(1);
  r.Rec(189).At(4).Text(u"bob").At(68).U64(0).U32(0);
  r.Rec(190);
}

void AppendSampleLists(PlayerRecordRun& r) {
  r.Rec(67).At(4).U8(1);
  // One byte at offset 4 makes 5 bytes, padded to 8 when the record closes.
  r.Rec(68).At(4).U32(3).Key(5).U32(1).U32(2).U32(3);
  r.Rec(69);
  r.Rec(70);
  r.Rec(71).At(4).U32(1).U32(2).U32(3).At(36).U32(9).At(48);
  r.Rec(72);
  r.Rec(73).At(8).U32(6);
  r.Rec(74).At(4).U32(1).U32(1).U32(9);
  r.Rec(75);
  r.Rec(92);
  r.Rec(93).At(4).U32(9).At(24).U32(600).U32(300).At(40);
  r.Rec(94).At(4).U32(9).At(16).Text(u"Fire\nBlast");
  r.Rec(96);
  r.Rec(97).At(4).U64(1);
  r.Rec(98).At(4).U32(5).At(16).U32(120).At(32);
  r.Rec(99).At(4).U32(5).At(12).Text(u"Haste");
  r.Rec(100);
  r.Rec(173);
  r.Rec(174).At(4).U32(10).At(48);
  r.Rec(175).At(4).U32(10).At(16).Text(u"Stew");
  r.Rec(176);
  r.Rec(182);
  r.Rec(183).At(4).U32(1).At(20);
  r.Rec(184).At(4).U32(1).At(16).Text(u"title");
  r.Rec(185).At(4).U32(1).At(8).U32(2).At(16).Text(u"/wait 5");
  r.Rec(186);
  r.Rec(196).At(4).U32(0x3F800000).At(24);
  // The words after At(36) end at 48, where the two texts follow directly: "b" at 48 and "a" at
  // 52, in all 56 bytes.
  r.Rec(226).At(4).U32(11).U32(1).U32(1).U32(0).U32(2).U32(2).At(36).U32(11).U32(0).U32(0).Text(u"b").Text(u"a");
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> PlayerDataSeeds() {
  PlayerRecordRun items;
  AppendSampleItems(items);
  PlayerRecordRun lists;
  AppendSampleLists(lists);
  // A technique list of update records only.
  lists.Rec(92);
  lists.Rec(94).At(4).U32(9).At(8).U32(1).At(16).Text(u"note");
  lists.Rec(95).At(4).U32(1).U32(2).U32(3);
  lists.Rec(96);
  PlayerRecordRun defs;
  defs.Rec(62).At(4).U32(100).At(19).U8(1).U8(0).U8(5).At(36).U16(1).U16(2);
  // Adds five pairs of 16-bit values from offset 40 on, so the record ends at 60.
  for (uint16_t kind = 1; kind <= 5; ++kind) defs.U16(kind).U16(3);
  defs.Rec(56).At(4).Key(1).At(20).U32(100).At(84);
  defs.Rec(57).At(20).U32(100).At(28).Text(u"NAME:Pot");
  defs.Rec(63).At(20).U32(100).At(28).Text(u"text 1");
  defs.Rec(64).At(4).U32(100).U32(1).U32(2).U32(3);
  PlayerRecordRun titles;
  // The texts stand back to back, each found only by the end of the one before: "ab" at 28, "c" at
  // 34, "text 2" at 38.
  titles.Rec(225).At(4).U32(5).At(16).U32(3).U32(2).At(28).Text(u"ab").Text(u"c").Text(u"text 2");
  return {{"item-run.bin", WithMode(0, items.Bytes())},
          {"every-list.bin", WithMode(0, lists.Bytes())},
          {"item-definitions.bin", WithMode(1, DefinitionAnswer(238, defs.Bytes()))},
          {"title-definitions.bin", WithMode(2, DefinitionAnswer(240, titles.Bytes()))}};
}

}  // namespace zorvtest
