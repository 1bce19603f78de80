// The floor-connect answer read from bytes laid out by hand: the floor
// record, the play-time limit and the own character must lead in that order;
// later records fill the own actor's creation record and the play-in words.
#include "CMyCharaInfoCl.h"
#include "CPlayTimeLimit.h"
#include "FloorConnectAnswer.h"
#include "PlayerRecordRun.h"

#include <Net_LeBytes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A record of the id and size (a multiple of 4) with fields put by offset.
struct Record {
  Record(uint16_t id, size_t size) : bytes(size, 0) {
    qvk::NPutLE16(&bytes[0], id);
    qvk::NPutLE16(&bytes[2], static_cast<uint16_t>(size / 4));
  }
  Record& U16(size_t at, uint16_t v) {
    qvk::NPutLE16(&bytes[at], v);
    return *this;
  }
  Record& U32(size_t at, uint32_t v) {
    qvk::NPutLE32(&bytes[at], v);
    return *this;
  }
  Record& Text(size_t at, const std::string& text) {
    std::memcpy(&bytes[at], text.data(), text.size());
    return *this;
  }
  Bytes bytes;
};

Record Floor() {
  Record r(32, 228);
  for (uint32_t i = 0; i < 8; ++i) r.U32(4 + 4 * i, 100 + i);
  r.U16(36, u'町').U16(38, u'A');
  return r.Text(100, "map/a.mpd").Text(132, "map/a.mpi").Text(164, "map/a.bnd").Text(196, "bgm01");
}
Record LastPos() {
  return Record(191, 20).U32(4, 10).U32(8, 20).U32(12, 3).U32(16, 100);
}
// The status record from 148, each word at 148 + 4 x its number: word 0,
// gauge A at 2 with its maximum at 42, gauge B at 3 with 43, the flag words
// 4 and 5, and the last word, 113, at 600.
Record Own() {
  return Record(33, 644)
      .U32(4, 0x01)
      .U32(8, 0x10)
      .U32(12, 1)
      .U16(32, 24)
      .U16(34, 16)
      .U32(52, 0x5151)
      .U32(148, 0x50)
      .U32(156, 120)
      .U32(160, 30)
      .U32(164, 0x01000004)
      .U32(168, 0x20000)
      .U32(172, 7)
      .U32(176, 11)
      .U32(316, 150)
      .U32(320, 40)
      .U32(600, 0xA113)
      .U32(608, 0x608);
}

// Header (type 52, result 0, echo words 0xE1-0xE3, word 0xF1 at 36), the
// records, the further records of a run as they stand, the end record.
Bytes Answer(const std::vector<Record>& records, int16_t result = 0, const Bytes& more = {}) {
  Bytes out(40, 0);
  qvk::NPutLE16(&out[1], 52);
  qvk::NPutLE16(&out[16], static_cast<uint16_t>(result));
  for (uint32_t i = 0; i < 3; ++i) qvk::NPutLE32(&out[20 + 4 * i], 0xE1 + i);
  qvk::NPutLE32(&out[36], 0xF1);
  for (const Record& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
  out.insert(out.end(), more.begin(), more.end());
  out.insert(out.end(), 4, 0);
  qvk::NPutLE16(&out[3], static_cast<uint16_t>(out.size()));
  qvk::NPutLE32(&out[12], static_cast<uint32_t>(out.size()));
  return out;
}

int Decode(const Bytes& bytes, CMyCharaInfoCl& info, CPlayTimeLimit* pLimit = nullptr) {
  return DecodeFloorConnectAnswer(bytes.data(), bytes.size(), info, pLimit);
}

TEST(FloorConnectAnswer, TheThreeLeadingRecordsFillTheFloorThePositionAndTheOwnActor) {
  CMyCharaInfoCl info;
  ASSERT_EQ(Decode(Answer({Floor(), LastPos(), Own()}), info), 1);
  const t_FloorDesc& desc = info.m_FloorDesc;
  EXPECT_EQ(desc.dwFloorId, 100u);
  EXPECT_EQ(desc.dwAltMapId2, 101u);
  EXPECT_EQ(desc.dwDisasterId, 106u);
  EXPECT_EQ(desc.dwMusicVolume, 107u);
  EXPECT_EQ(desc.strName, u"町A");
  EXPECT_EQ(desc.strMapData, "map/a.mpd");
  EXPECT_EQ(desc.strImageInfo, "map/a.mpi");
  EXPECT_EQ(desc.strImageBank, "map/a.bnd");
  EXPECT_EQ(desc.strMusic, "bgm01");
  const t_ActorCreateInfo& own = info.m_OwnActor;
  EXPECT_EQ(own.m_qwUid, 0x1000000001ull);
  EXPECT_EQ(own.m_dwKind, 1u);
  EXPECT_EQ(own.m_nCellX, 24);
  EXPECT_EQ(own.m_nCellY, 16);
  const CCharaStatus& status = own.m_Status;
  EXPECT_EQ(status.m_dwWord0, 0x50u);
  EXPECT_EQ(status.m_nGaugeA, 120);
  EXPECT_EQ(status.m_nGaugeAMax, 150);
  EXPECT_EQ(status.m_nGaugeB, 30);
  EXPECT_EQ(status.m_nGaugeBMax, 40);
  EXPECT_EQ(status.m_dwFlags, 0x01000004u);
  EXPECT_EQ(status.m_dwFlags2, 0x20000u);
  EXPECT_EQ(status.GetWord(6), 7u) << "word 6 is a word of the block, not the look";
  EXPECT_EQ(status.GetWord(7), 11u);
  EXPECT_EQ(status.GetWord(113), 0xA113u);
  EXPECT_EQ(status.m_dwLookId, 0u) << "the block carries no look id";
  EXPECT_EQ(status.m_nSpeed, 0);
  EXPECT_EQ(own.m_byOwn, 1);
  EXPECT_EQ(own.m_dwFloorId, 100u) << "the own actor stands on the answer's floor";
  EXPECT_EQ(own.m_dwOffsetWord, 0xF1u) << "the answer's word at 36";
  EXPECT_EQ(info.m_dwOwnWord, 0x5151u);
  EXPECT_EQ(info.m_adwPartWords[0], 0x608u);
  EXPECT_EQ(info.m_adwEcho[0], 0xE1u);
  EXPECT_EQ(info.m_adwEcho[2], 0xE3u);
}

// Record 191: the limit date at 4, counts A and B, the kind and a spare byte
// at 12-15, the milliseconds left at 16; it updates the play-time limit
// without force, so the same record a second time is no change.
TEST(FloorConnectAnswer, Record191UpdatesThePlayTimeLimitWithoutForce) {
  Record limitRec = Record(191, 20).U32(4, 0x89ABCDEF).U32(8, 0x01D9A000).U32(16, 5400000);
  limitRec.bytes[12] = 2;
  limitRec.bytes[13] = 7;
  limitRec.bytes[14] = 1;
  limitRec.bytes[15] = 0x5A;
  const Bytes answer = Answer({Floor(), limitRec, Own()});
  CPlayTimeLimit limit;
  CMyCharaInfoCl info;
  ASSERT_EQ(Decode(answer, info, &limit), 1);
  EXPECT_EQ(limit.m_Rec.qwLimitDate, 0x01D9A00089ABCDEFull);
  EXPECT_EQ(limit.m_Rec.byCountA, 2);
  EXPECT_EQ(limit.m_Rec.byCountB, 7);
  EXPECT_EQ(limit.m_Rec.byKind, 1);
  EXPECT_EQ(limit.m_Rec.bySpare, 0x5A);
  EXPECT_EQ(limit.m_dwRemaining, 5400000u);
  EXPECT_TRUE(limit.m_bChanged);
  limit.m_bChanged = false;
  ASSERT_EQ(Decode(answer, info, &limit), 1);
  EXPECT_FALSE(limit.m_bChanged) << "the same record again, not forced";
}

TEST(FloorConnectAnswer, LaterRecordsFillTheCreationRecordAndThePlayInWords) {
  CMyCharaInfoCl info;
  Record play(196, 24);
  for (uint32_t i = 0; i < 5; ++i) play.U32(4 + 4 * i, 0x960 + i);
  const Record carry = Record(39, 28).U32(4, 2).U32(8, 0x77);
  const Record items = Record(54, 16).U32(4, 0);  // not the own list: passed over
  ASSERT_EQ(Decode(Answer({Floor(), LastPos(), Own(), items, carry, play}), info), 1);
  EXPECT_EQ(info.m_OwnActor.m_dwCarryState, 2u);
  EXPECT_EQ(info.m_OwnActor.m_qwCarrier, 0x77u);
  EXPECT_EQ(info.m_adwPlayIn[0], 0x960u);
  EXPECT_EQ(info.m_adwPlayIn[4], 0x964u);
}

TEST(FloorConnectAnswer, TheOwnListsFollowOneAnother) {
  zorvtest::PlayerRecordRun lists;
  zorvtest::AppendSampleItems(lists);
  zorvtest::AppendSampleLists(lists);
  zorvtest::AppendSampleFriends(lists);
  CMyCharaInfoCl info;
  ASSERT_EQ(Decode(Answer({Floor(), LastPos(), Own()}, 0, lists.Records()), info), 1);
  EXPECT_NE(info.m_Items.FindByKey(t_ItemKey{{1, 2, 3, 4}}), nullptr);
  EXPECT_NE(info.m_Equipment.FindItem(t_ItemKey{{5, 0, 0, 0}}), nullptr);
  EXPECT_EQ(info.m_byDispEquipFlag, 1);
  EXPECT_EQ(info.m_DispEquip.Count(), 1u);
  EXPECT_EQ(info.m_Shortcuts.Count(), 1u);
  EXPECT_EQ(info.m_SkillDeck.Count(), 1u);
  EXPECT_NE(info.m_Techs.Find(9), nullptr);
  EXPECT_NE(info.m_Buffs.Find(5), nullptr);
  EXPECT_NE(info.m_Recipes.Find(10), nullptr);
  EXPECT_NE(info.m_Macros.Find(1), nullptr);
  EXPECT_TRUE(info.m_Titles.IsOwned(11));
  EXPECT_EQ(info.m_Friends.Find(CFriendListCl::kFriends, 1, u""), 0);
  EXPECT_EQ(info.m_Friends.Find(CFriendListCl::kRefused, 0, u"bob"), 0);
  EXPECT_EQ(info.m_adwPlayIn[0], 0x3F800000u) << "the play-in words between the lists";
}

TEST(FloorConnectAnswer, AnAnswerOutOfOrderShortOrDamagedIsRefused) {
  Bytes unended = Answer({Floor(), LastPos(), Own()});
  unended.resize(unended.size() - 4);
  qvk::NPutLE16(&unended[3], static_cast<uint16_t>(unended.size()));
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"own first", Answer({Own(), LastPos(), Floor()})},
      {"position missing", Answer({Floor(), Own()})},
      {"own missing", Answer({Floor(), LastPos()})},
      {"floor record short", Answer({Record(32, 100), LastPos(), Own()})},
      {"own record short", Answer({Floor(), LastPos(), Record(33, 600)})},
      {"a buff of another buff's text", Answer({Floor(), LastPos(), Own(), Record(97, 8),
                                                Record(98, 36).U32(4, 5), Record(99, 12).U32(4, 6)})},
      {"a title record too short", Answer({Floor(), LastPos(), Own(), Record(226, 8)})},
      {"no end record", unended},
      {"header only", Bytes(20, 0)},
  };
  for (const auto& c : cases) {
    CMyCharaInfoCl info;
    EXPECT_EQ(Decode(c.bytes, info), -1) << c.what;
  }
}

// The own character's direction is the signed byte at 47 of record 33 (its
// neighbours hold other values); a later record 42 gives its word and text.
TEST(FloorConnectAnswer, TheOwnDirectionByteAndTheOwnRecord42) {
  for (const int8_t direction : {int8_t{6}, int8_t{-2}}) {
    Record own = Own();
    own.bytes[46] = 0x7F;
    own.bytes[47] = static_cast<uint8_t>(direction);
    own.bytes[48] = 5;
    const Record rec42 = Record(42, 16).U32(4, 0x4242).U16(8, u'門').U16(10, u'番');
    CMyCharaInfoCl info;
    ASSERT_EQ(Decode(Answer({Floor(), LastPos(), own, rec42}), info), 1);
    EXPECT_EQ(info.m_OwnActor.m_nDir, direction);
    EXPECT_EQ(info.m_OwnActor.m_adwThreeWords[0], 5u) << "the first look after it";
    EXPECT_EQ(info.m_OwnActor.m_dwRec42Word, 0x4242u);
    EXPECT_EQ(info.m_OwnActor.m_Rec42Text, u"門番");
  }
}

}  // namespace
