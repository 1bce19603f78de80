/*
 * Checks the handlers for single game messages: window commands, friend list, quest, restriction,
 * selection, skit, help, first play data and battle participants. Each test builds a message byte
 * by byte and passes it to its handler, then reads the effect from the play data's recorded calls
 * and fields or from the chat lines. Calls and lines pile up within a test, so the tests clear or
 * count them between messages. First play data is taken only once, which the play data remembers
 * in a flag.
 */
#include <gtest/gtest.h>

#include <Sys_TNSecureStrBuff.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGameNetClToGs.h"
#include "GameNetHandlers.h"
#include "StateFixture.h"

namespace {

using nettest::WireBytes;

constexpr uint64_t kOwn = 0x100;
constexpr uint64_t kOther = 0x200;
constexpr uint32_t kFloor = 7;

class GameNetHandlers : public statetest::StateFixture {
 protected:
  GameNetHandlers()
      : StateFixture({{2500, u"フレンド失敗"},
                      {2510, u"フレンド満員"},
                      {1645, u"制限:%s"},
                      {1646, u"解除:%s"},
                      {8623, u"クエスト0"},
                      {8624, u"クエスト1"},
                      {8625, u"クエスト2"},
                      {8626, u"クエスト3"}}) {}
  void Handle(void (*handler)(const uint8_t*, size_t), const WireBytes& message) {
    handler(message.bytes.data(), message.bytes.size());
  }
  // Drops the chat type of each line, so these tests do not notice a change of type.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const auto& [type, text] : Lines()) texts.push_back(text);
    return texts;
  }
};

TEST(WindowCommand, EachBitNamesAWindowByGroup) {
  // The top four bits are the group, the other 28 one window each. Group 0 counts from 1 and group
  // 1 from 29, so bit 27 gives 28 and 56. Group 2 is irregular: bits 0 to 3 give 57 to 60, bits 4,
  // 5 and 15 give 59 plus the bit, bit 16 gives 62 and bit 17 nothing.
  struct Case {
    uint32_t groupMask;
    std::vector<uint32_t> ids;
  } cases[] = {
      {0x00000001, {1}},
      {0x08000000, {28}},
      {0x10000001, {29}},
      {0x18000000, {56}},
      {0x2000000F, {57, 58, 59, 60}},
      {0x20000010, {63}},
      {0x20000020, {64}},
      {0x20008000, {74}},
      {0x20010000, {62}},
      {0x20020000, {}},
      {0x30000001, {}},
      {0x00000005, {1, 3}},
  };
  for (const Case& c : cases) {
    // A group has 28 bits, so 28 places are enough for a full mask. Only the first n are filled,
    // so nothing beyond them may be read.
    uint32_t ids[28];
    const int n = WindowCommandIds(c.groupMask, ids);
    EXPECT_EQ(c.ids, std::vector<uint32_t>(ids, ids + n)) << std::hex << c.groupMask;
  }
}

TEST_F(GameNetHandlers, WindowCommandOpensOrClosesTheNamedWindows) {
  // Group 2 with bits 0 and 16 opens windows 57 and 62, in the order of the bits. The word at 16
  // says open (1) or close (0).
  Handle(RecvWindowCommand, WireBytes().Head(0, 338, 20).At(12).U32(0x20010001).U32(1));
  Handle(RecvWindowCommand, WireBytes().Head(0, 338, 20).At(12).U32(0x30000001).U32(1));
  Handle(RecvWindowCommand, WireBytes().Head(0, 338, 20).At(12).U32(0x00000002).U32(0));
  EXPECT_EQ((std::vector<std::string>{"Window 57 1", "Window 62 1", "Window 2 0"}), play.m_Calls)
      << "group 3 names nothing";
}

// A friend-list message: operation at 24, value at 28, result at 32, id at 36, name at 44.
WireBytes FriendOp(uint32_t operation, int32_t result, uint64_t id = kOther) {
  WireBytes m;
  m.Head(0, 283, 108)
      .At(12)
      .U32(kFloor)
      .U64(kOwn)
      .At(24)
      .U32(operation)
      .U32(5)
      .U32(static_cast<uint32_t>(result));
  // The name field is 64 bytes: four UTF-16 units take 8 and zeros fill the rest, which ends the
  // message at 44 + 64 = 108.
  m.At(36).U64(id).At(44).Text16(u"ともだち").Zeros(64 - 8);
  return m;
}

TEST_F(GameNetHandlers, FriendListOperationsByOperationAndResult) {
  // What a negative result shows depends on the operation: -1 gives the failure line for operation
  // 1 but nothing for 8, where -8 gives it. Operation 6 shows the full-list line even with result
  // 0. The 512 in the calls is kOther.
  struct Case {
    uint32_t operation;
    int32_t result;
    std::vector<std::string> calls;
    std::vector<std::u16string> lines;
  } cases[] = {
      {1, 0, {"WindowAdd 5 512 4"}, {}},
      {2, 3, {"WindowUpdate 5 512 4"}, {}},
      {1, -1, {}, {u"フレンド失敗"}},
      {1, -2, {}, {}},
      {3, 0, {"List 3 512 4"}, {}},
      {4, 0, {"List 4 512 4"}, {}},
      {7, 0, {"List 7 512 4"}, {}},
      {6, 0, {}, {u"フレンド満員"}},
      {8, -8, {}, {u"フレンド失敗"}},
      {8, -1, {}, {}},
      {5, 0, {}, {}},
  };
  for (const Case& c : cases) {
    play.m_Calls.clear();
    const size_t before = Lines().size();
    Handle(RecvFriendListOp, FriendOp(c.operation, c.result));
    EXPECT_EQ(c.calls, play.m_Calls) << c.operation << " " << c.result;
    const auto texts = Texts();
    EXPECT_EQ(c.lines, std::vector<std::u16string>(texts.begin() + static_cast<long>(before), texts.end()))
        << c.operation << " " << c.result;
  }
  // The same message added an entry in the first case, so only the missing window can be the
  // reason that no call comes.
  play.m_bFriendWindow = false;
  play.m_Calls.clear();
  Handle(RecvFriendListOp, FriendOp(1, 0));
  EXPECT_TRUE(play.m_Calls.empty()) << "without the friend window";
}

TEST_F(GameNetHandlers, QuestResultsAndRestrictions) {
  // The text number is 8623 plus the result, so 3 shows text 8626. Result 4 lies past the last
  // text and shows no line.
  for (uint32_t result : {0u, 3u, 4u})
    Handle(RecvQuestResult, WireBytes().Head(0, 282, 32).Zeros(16).At(28).U32(result));
  EXPECT_EQ((std::vector<std::u16string>{u"クエスト0", u"クエスト3"}), Texts());
  EXPECT_EQ(std::vector<std::string>{"CloseQuest"}, play.m_Calls) << "result 3 leaves the quest window";

  Handle(RecvRestrictionNotice,
         WireBytes().Head(0, 138, 40).Zeros(12).At(24).U64(kOther).At(32).U32(0).U32(0x1010000));
  Handle(RecvRestrictionNotice,
         WireBytes().Head(0, 138, 40).Zeros(12).At(24).U64(0x999).At(32).U32(1).U32(1));
  const auto texts = Texts();
  // Counts the two quest lines from above as well, so the restriction is the third. Only its
  // beginning is compared.
  ASSERT_EQ(3u, texts.size()) << "an unknown actor shows nothing";
  EXPECT_EQ(0u, texts[2].find(u"制限:say shout "));
}

TEST_F(GameNetHandlers, PendingSelectionOfTheOwnActorOnly) {
  // The actor id at 12 decides whether the message counts; the choice id 9 and the value 4 follow
  // the floor, at 24 and 28.
  Handle(RecvPendingSelect, WireBytes().Head(0, 339, 32).At(12).U64(kOther).U32(kFloor).U32(9).U32(4));
  EXPECT_EQ(0, play.m_nChoiceId) << "another actor";
  Handle(RecvPendingSelect, WireBytes().Head(0, 339, 32).At(12).U64(kOwn).U32(kFloor).U32(9).U32(4));
  EXPECT_EQ(9, play.m_nChoiceId);
  EXPECT_EQ(4, play.m_nChoiceValue);
  Handle(RecvSkitStart, WireBytes().Head(0, 423, 24).At(12).U32(kFloor).U64(kOther));
  // The two help messages differ only in the word at 16: with 0 nothing happens, with 1 the other
  // three words reach the call.
  Handle(RecvHelpTrigger, WireBytes().Head(0, 312, 28).At(12).U32(3).U32(0).U32(4).U32(5));
  Handle(RecvHelpTrigger, WireBytes().Head(0, 312, 28).At(12).U32(3).U32(1).U32(4).U32(5));
  EXPECT_EQ((std::vector<std::string>{"Skit 24", "Help 3 4 5"}), play.m_Calls);
}

// First play data: floor id at 36, flag byte 18, follow state 19..27, run from 40.
WireBytes FirstData(std::vector<uint8_t> run) {
  WireBytes m;
  // The total length stands in the head and again at 12, both worked out from the run, so a test
  // can damage the message simply by cutting it.
  m.Head(0, 58, static_cast<uint16_t>(40 + run.size())).At(12).U32(static_cast<uint32_t>(40 + run.size()));
  m.At(16).U16(0).U8(1).U8(1).At(20).U32(11).U32(12).At(28).Zeros(8).At(36).U32(kFloor).Raw(run);
  return m;
}

TEST_F(GameNetHandlers, FirstPlayDataOnceWithItsMarkersAndFollowState) {
  WireBytes run;
  // The length of 5 units covers 4 + 8 + 2 + 2 + 1 + 1 + 2 = 20 bytes. The values test signs and
  // widths: 0x77 arrives as 119, the 16-bit value as -2 and the byte 0xFF as -1.
  run.U16(168).U16(5).U64(0x77).U16(static_cast<uint16_t>(-2)).U16(3).U8(0xFF).U8(1).Zeros(2);
  run.U16(169).U16(4).U32(0).U32(0x20).U8(1).U8(2).U8(3).U8(4);
  // The five letters and three zeros fill two units, and the zeros also end the text.
  run.U16(170).U16(4).U32(9).Text8("op.mv").Zeros(3);
  // Record 999 gives no call and must be stepped over by its length; the record with id 0 then
  // ends the run.
  run.U16(999).U16(1).U16(0).U16(1);
  Handle(RecvFirstData, FirstData(run.bytes));
  EXPECT_EQ((std::vector<std::string>{"ClearMarkers 7", "Marker 7 119 -2 3 -1 1", "NodeRuns 7 32 4",
                                      "Movie 9 op.mv", "OwnFlag 1", "Follow 1 11 12", "FollowFrame 1"}),
            play.m_Calls);
  play.m_Calls.clear();
  Handle(RecvFirstData, FirstData(run.bytes));
  EXPECT_TRUE(play.m_Calls.empty()) << "a second first data is ignored";
}

TEST_F(GameNetHandlers, FirstDataWithoutARunStillSetsTheOwnActor) {
  WireBytes m;
  // At 40 bytes the message stops where a run would begin. Markers are still cleared, and the flag
  // and follow state come from the fixed part.
  m.Head(0, 58, 40).At(12).U32(40).At(16).U16(0).U8(0).U8(0).At(20).U32(1).U32(2).Zeros(8).U32(kFloor);
  Handle(RecvFirstData, m);
  EXPECT_EQ((std::vector<std::string>{"ClearMarkers 7", "OwnFlag 0", "Follow 0 1 2", "FollowFrame 0"}),
            play.m_Calls);
}

TEST_F(GameNetHandlers, ADamagedFirstDataIsDroppedWhole) {
  WireBytes run;
  run.U16(168).U16(5).Zeros(16).U16(0).U16(1);
  const WireBytes whole = FirstData(run.bytes);
  // The whole message has 64 bytes. The last cut leaves 40, the size that the test above accepts,
  // but here the stated length is still 64.
  for (size_t size = whole.bytes.size() - 1; size >= 40; --size) {
    WireBytes cut;
    cut.bytes.assign(whole.bytes.begin(), whole.bytes.begin() + static_cast<long>(size));
    Handle(RecvFirstData, cut);
  }
  EXPECT_TRUE(play.m_Calls.empty());
  // If a cut message set the flag, the whole one arriving later would be ignored as a second first
  // data.
  EXPECT_FALSE(play.m_bFirstDataTaken) << "the flag waits for a whole message";
}

// Record 89: id at 4, battle partner at 36, checked name at 60, equipment
// flag at 212, four equipment slots of 32 bytes from 216.
WireBytes Member(uint64_t id, const std::u16string& name, int keyDelta = 0) {
  std::vector<uint8_t> record(344, 0);
  record[0] = 89;
  record[2] = 344 / 4;
  // Writes the id byte by byte, lowest first, so the record does not depend on the byte order of
  // the machine running the test.
  for (int i = 0; i < 8; ++i) record[4 + i] = static_cast<uint8_t>(id >> (8 * i));
  record[36] = 30;
  record[40] = 40;
  qvk::TNSecureStrBuff<32, char16_t> checked;
  checked.SetString(name.c_str());
  // A shifted key no longer fits the text it was made for, so a keyDelta other than 0 gives a name
  // that fails its check.
  checked.m_usKey = static_cast<uint16_t>(checked.m_usKey + keyDelta);
  // Copies the buffer as it lies in memory, 64 bytes of text and 4 more that include the key,
  // because the record carries the checked form and not plain text.
  std::memcpy(&record[60], &checked, 68);
  record[212] = 2;
  // Slots are 32 bytes from 216, so slot 1 starts at 248 and the fourth ends at 344, the end of
  // the record.
  record[216 + 32] = 6;         // slot 1: kind 6
  record[216 + 32 + 4] = 0x55;  // first id
  record[216 + 32 + 28] = 8;    // third value
  WireBytes w;
  w.Raw(record);
  return w;
}

TEST_F(GameNetHandlers, BattleParticipantsWithCheckedNames) {
  // The equipment slots, the flag and the partner go to the creation with the record.
  RecvBattleMembers(Member(kOwn, u"旅人").bytes.data(), 344, kFloor, 0xB1);
  // Floor 7 and battle 177 (0xB1) come from the arguments, 256 is the own id, and the 2 is the
  // length of the name.
  EXPECT_EQ((std::vector<std::string>{"Member 7 177 256 2 1"}), play.m_Calls);
  play.m_Calls.clear();
  // The participant is still created, with name length 0; a failed name does not drop the record.
  RecvBattleMembers(Member(0x999, u"偽名", 1).bytes.data(), 344, kFloor, 0xB1);
  EXPECT_EQ((std::vector<std::string>{"Member 7 177 2457 0 0"}), play.m_Calls) << "a name that fails its check is empty";
  play.m_Calls.clear();
  // The record states 86 units, 344 bytes, so with 343 given it reaches past the end and no
  // participant is created.
  RecvBattleMembers(Member(kOwn, u"旅人").bytes.data(), 343, kFloor, 0xB1);
  EXPECT_TRUE(play.m_Calls.empty()) << "a record cut by one";
}

}  // namespace
