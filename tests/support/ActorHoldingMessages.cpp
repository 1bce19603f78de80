/*
 * Builds whole messages by placing header fields at fixed offsets and then copying in a run of
 * records. The Append functions only add records to a caller's run, so several can be combined
 * before one message function takes its bytes.
 */
#include "ActorHoldingMessages.h"

#include "net/WireBytes.h"

namespace zorvtest {

namespace {

uint16_t Size16(size_t n) {
  // Keeps the low 16 bits, so a message has to stay below 65536 bytes for its size field to be
  // true.
  return static_cast<uint16_t>(n);
}

}  // namespace

std::vector<uint8_t> ActorItemListMessage(uint64_t id, uint32_t floor, const PlayerRecordRun& run) {
  const std::vector<uint8_t> records = run.Bytes();
  nettest::WireBytes m;
  m.Head(0, 107, Size16(32 + records.size())).Zeros(4).At(16).U32(floor).U64(id).Zeros(4).At(32).Raw(records);
  return m.bytes;
}

std::vector<uint8_t> ActorEquipListMessage(uint64_t id, uint32_t floor, const t_EquipListLook& look,
                                           const PlayerRecordRun* pRun) {
  // A null pRun gives a bare 44-byte message without even an end record, unlike an empty run.
  const std::vector<uint8_t> records = pRun != nullptr ? pRun->Bytes() : std::vector<uint8_t>();
  const size_t size = 44 + records.size();
  nettest::WireBytes m;
  m.Head(0, 108, Size16(size)).U32(static_cast<uint32_t>(size)).U32(floor).U64(id);
  m.At(28).U32(look.look).U32(look.value).U32(look.range[0]).U32(look.range[1]).At(44).Raw(records);
  return m.bytes;
}

std::vector<uint8_t> CharaInfoMessage(uint64_t id, uint32_t flags, const PlayerRecordRun& run) {
  const std::vector<uint8_t> records = run.Bytes();
  const size_t size = 36 + records.size();
  nettest::WireBytes m;
  m.Head(0, 316, Size16(size)).U32(static_cast<uint32_t>(size)).U32(flags).Zeros(8).At(28).U64(id);
  m.At(36).Raw(records);
  return m.bytes;
}

void AppendItemList(PlayerRecordRun& r, uint32_t carried, uint32_t worn) {
  r.Rec(54).At(4).U32(1).At(12).U32(30);
  // The key at 28 is repeated at 4 in the 56 record that follows, which pairs the two; the worn
  // item below does the same.
  r.Rec(55).At(4).U32(2).At(28).Key(carried, 1, 1, 1);
  r.Rec(56).At(4).Key(carried, 1, 1, 1).At(20).U32(100).At(40).U16(2).U16(9).At(84);
  r.Rec(55).At(4).U32(4).At(8).U32(3).At(28).Key(worn, 2, 2, 2);
  r.Rec(56).At(4).Key(worn, 2, 2, 2).At(20).U32(200).At(84);
  r.Rec(61);
}

void AppendMoney(PlayerRecordRun& r, uint32_t amount) {
  r.Rec(107).At(4).U32(amount);
}

void AppendDispEquip(PlayerRecordRun& r, uint8_t flag, uint32_t part, uint32_t lookA) {
  r.Rec(67).At(4).U8(flag);
  r.Rec(68).At(4).U32(part).Key(9, 9, 9, 9).U32(lookA).U32(0).U32(0);
  r.Rec(69);
}

}  // namespace zorvtest
