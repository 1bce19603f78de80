/*
 * Checks how character state messages are applied: which records lead to which chat lines and
 * state calls, and which messages are dropped. The helpers build records of 4-byte units and wrap
 * them into a message, which goes to RecvOwnCharaData directly or through the fixture's Receive.
 * The fixture then holds the results as lines and as recorded call strings, both in the order they
 * happened and both growing until cleared. The later tests cover unknown characters, cut messages,
 * record runs that do not end and heads that do not fit the size.
 */
#include <gtest/gtest.h>

#include <Bas_GNStr.h>

#include <climits>
#include <string>
#include <vector>

#include "CGameNetClToGs.h"
#include "GsReceiveMessages.h"
#include "RecvOwnCharaData.h"
#include "StateFixture.h"

namespace {

using nettest::WireBytes;
using statetest::BattleActorOf;

constexpr uint64_t kOwn = 0x100;
constexpr uint64_t kOther = 0x200;
constexpr uint32_t kFloor = 7;

// A record: its id, then the body of whole 4-byte units.
WireBytes Record(uint16_t id, const WireBytes& body) {
  WireBytes record;
  // The length counts 4-byte units and includes the 4-byte record head as one of them. A body of 6
  // bytes gives 1 + (6 + 3) / 4 = 3 units, so 12 bytes with the padding; an empty body gives 1.
  record.U16(id).U16(static_cast<uint16_t>(1 + (body.bytes.size() + 3) / 4)).Raw(body.bytes);
  // The outer remainder keeps a body that is already a multiple of 4 from getting 4 more zeros,
  // which would put the next record out of step with the length above.
  record.Zeros((4 - body.bytes.size() % 4) % 4);
  return record;
}

// The character state message about a character with its records and the
// end record.
std::vector<uint8_t> StateMessage(uint64_t id, const std::vector<WireBytes>& records, uint64_t battle = 0,
                                  uint32_t floor = kFloor) {
  return zorvtest::CharaStateMessage(id, floor, records, battle);
}

// Record 116 or 117: +4 id, +12 amount, +24 flags, +28 style.
WireBytes Gauge(uint16_t id, uint64_t who, int32_t amount, uint32_t flags = 0, uint32_t style = 0) {
  // The body starts at +4, so the eight zeros fill +16 to +23. With 28 bytes of body the record
  // has 8 units, 32 bytes in all.
  return Record(id, WireBytes().U64(who).U32(static_cast<uint32_t>(amount)).Zeros(8).U32(flags).U32(style));
}

// Gives the fixture the numbered format texts that the handlers look up, so the lines expected in
// the tests follow from this table.
class CharaState : public statetest::StateFixture {
 protected:
  CharaState()
      : StateFixture({{1623, u"%sに%dのダメージ"},
                      {1624, u"%sは%d回復した"},
                      {1625, u"%sの気力が%d減った"},
                      {1626, u"%sの気力が%d増えた"},
                      {1402, u"[%s]"},
                      {1631, u"%sの%sが上がった"},
                      {1691, u"%sの腕前%s"},
                      {1689, u"%sを極めた"}}) {}
};

TEST_F(CharaState, GaugeChangesByAmountAndFlags) {
  // The sign of the amount chooses between damage and healing. For record 116, zero counts as
  // damage but is silent, flag 1 replaces the voice with sound 34, and flag 8 drops the line but
  // keeps the voice. Record 117 has lines only and no sound.
  struct Case {
    const char* what;
    WireBytes record;
    std::vector<std::pair<uint32_t, std::u16string>> lines;
    std::vector<std::string> calls;
  } cases[] = {
      {"damage 0", Gauge(116, kOther, 0), {{23, u"旅人に0のダメージ"}}, {}},
      {"damage 30",
       Gauge(116, kOther, -30),
       {{23, u"旅人に30のダメージ"}},
       {"DamageVoice 0 0 0 0"}},
      {"damage with its own sound",
       Gauge(116, kOther, -5, 1),
       {{23, u"旅人に5のダメージ"}},
       {"Sound 34 0 0 0"}},
      {"healing", Gauge(116, kOther, 20), {{23, u"旅人は20回復した"}}, {"Sound 38 0 0 0"}},
      {"flag bit 3: no line", Gauge(116, kOther, -7, 8), {}, {"DamageVoice 0 0 0 0"}},
      {"second gauge up", Gauge(117, kOther, 4), {{23, u"旅人の気力が4増えた"}}, {}},
      {"second gauge down", Gauge(117, kOther, -4), {{23, u"旅人の気力が4減った"}}, {}},
  };
  for (Case& c : cases) {
    // Lines are never cleared between cases, so each case remembers the count before its message
    // and compares only what was added after it.
    const size_t lines = Lines().size();
    state.m_Calls.clear();
    // Both temporary messages live until the call returns, so the pointer stays valid; they are
    // built alike, so the size of one holds for the other.
    RecvOwnCharaData(StateMessage(kOther, {c.record}).data(), StateMessage(kOther, {c.record}).size());
    const auto all = Lines();
    EXPECT_EQ(c.lines, decltype(all)(all.begin() + static_cast<long>(lines), all.end())) << c.what;
    EXPECT_EQ(c.calls, state.m_Calls) << c.what;
  }
}

// Amounts of -2^31 from the server cannot be negated: the lines show their
// size as 2^31 - 1 (records 116, 117, 121 and 122).
class CharaStateExtremes : public statetest::StateFixture {
 protected:
  CharaStateExtremes()
      : StateFixture({{1623, u"%sに%dのダメージ"},
                      {1625, u"%sの気力が%d減った"},
                      {1630, u"%sは%d失った"},
                      {1634, u"%sの%sが%d下がった"}}) {}
};

TEST_F(CharaStateExtremes, TheLeastAmountShowsAsTheGreatest) {
  // Negating -2147483648 would give 2147483648, one more than an int32_t can hold, which is
  // undefined behaviour for signed numbers in C++.
  constexpr int32_t kLeast = INT32_MIN;
  // The first record has flag 8 and so adds a voice call but no line. Five records therefore give
  // four lines and two voice calls.
  const auto message =
      StateMessage(kOwn, {Gauge(116, kOther, kLeast, 8), Gauge(116, kOther, kLeast), Gauge(117, kOther, kLeast),
                          Record(121, WireBytes().U32(static_cast<uint32_t>(kLeast))),
                          Record(122, WireBytes().U64(kOther).Zeros(12).U32(static_cast<uint32_t>(kLeast)).Zeros(4)
                                          .Text16(u"力").U16(0))});
  RecvOwnCharaData(message.data(), message.size());
  const std::vector<std::pair<uint32_t, std::u16string>> expected = {
      {23, u"旅人に2147483647のダメージ"},
      {23, u"旅人の気力が2147483647減った"},
      {14, u"旅人は2147483647失った"},
      {14, u"旅人の力が2147483647下がった"}};
  EXPECT_EQ(expected, Lines());
  EXPECT_EQ((std::vector<std::string>{"DamageVoice 0 0 0 0", "DamageVoice 0 0 0 0"}), state.m_Calls);
}

TEST_F(CharaState, TheDistanceChatTypeFollowsPartyAndHiding) {
  state.m_ChatInfo.m_bOwnParty = true;
  const auto message = StateMessage(kOther, {Gauge(116, kOther, -1)});
  RecvOwnCharaData(message.data(), message.size());
  // Replaces the whole chat info, so the second message, with the same bytes, shows up under type
  // 21 where the first had 22.
  state.m_ChatInfo = {true, true, false};
  RecvOwnCharaData(message.data(), message.size());
  // The third message is dropped although the character has a known name, so three messages leave
  // only two lines.
  play.m_bHasOwn = false;
  play.m_Known = {{kOther, u"隣人"}};
  RecvOwnCharaData(message.data(), message.size());
  const auto lines = Lines();
  ASSERT_EQ(2u, lines.size()) << "without an own actor the other floor check drops the message";
  EXPECT_EQ(22u, lines[0].first) << "in the own party";
  EXPECT_EQ(21u, lines[1].first) << "hidden";
}

TEST_F(CharaState, InTheOwnBattleTheBattleActorTakesTheChanges) {
  // The session has the same floor and battle id as the message, and the character is among the
  // battle actors, so its records go to the battle actor.
  state.m_bBattle = true;
  state.m_dwSessionFloor = kFloor;
  state.m_qwSessionBattle = 0xB1;
  state.m_BattleActors = {kOther, kOwn};
  const auto message = StateMessage(kOther,
                                    {Record(108, WireBytes().U32(55)), Record(110, WireBytes().U32(3).U32(4)),
                                     Gauge(116, kOther, -9, 0x4, 2)},
                                    0xB1);
  RecvOwnCharaData(message.data(), message.size());
  // The calls come in the order of the records: 108, 110, then 116. The last one gives both the
  // number over the battle actor, with amount -9, flags 4 and style 2, and the voice.
  EXPECT_EQ((std::vector<std::string>{"Gauge@battle 0 55 0 0", "Speed@battle 3 4 0 0", "ActionSpeed 0 0 0 0",
                                      "Number 0 -9 4 2", "DamageVoice 0 0 0 0"}),
            state.m_Calls);
  ASSERT_EQ(1u, Lines().size());
  EXPECT_EQ(23u, Lines()[0].first) << "a battle actor not on the own side";
  state.m_Calls.clear();
  // Only the battle id differs from the session's 0xB1, and that alone sends the record to the
  // field actor, even though the battle actors still include this character.
  const auto otherBattle = StateMessage(kOther, {Record(108, WireBytes().U32(1))}, 0xB2);
  RecvOwnCharaData(otherBattle.data(), otherBattle.size());
  EXPECT_EQ(std::vector<std::string>{"Gauge@field 0 1 0 0"}, state.m_Calls)
      << "another battle: the field actor";
}

TEST_F(CharaState, RecordsOfTheOwnCharacterActOnlyForIt) {
  const WireBytes money = Record(107, WireBytes().U32(1234));
  auto message = StateMessage(kOther, {money});
  RecvOwnCharaData(message.data(), message.size());
  EXPECT_TRUE(state.m_Calls.empty()) << "another character's money changes nothing";
  // Record 92 has no body and so is a single unit, its head alone. Each of the two records leads
  // to its own refresh, 4 after the money and 8 after the list.
  message = StateMessage(kOwn, {money, Record(92, WireBytes())});
  RecvOwnCharaData(message.data(), message.size());
  EXPECT_EQ(
      (std::vector<std::string>{"Money 1234 0 0 0", "Refresh 4 0 0 0", "List 92 1 0 0", "Refresh 8 0 0 0"}),
      state.m_Calls);
}

TEST_F(CharaState, MessagesWithTheirValuesAndTexts) {
  state.m_Recipe = {true, 3, u"シチュー"};
  // The value of record 122 picks the text: 0 puts the name into the bracket text 1402, 1 uses the
  // raising text 1631. The last record holds format signs on purpose: run through a formatter,
  // they would read arguments that nobody passed.
  const auto message =
      StateMessage(kOwn, {Record(122, WireBytes().U64(kOther).Zeros(12).U32(0).Zeros(4).Text16(u"宝").U16(0)),
                          Record(122, WireBytes().U64(kOther).Zeros(12).U32(1).Zeros(4).Text16(u"力").U16(0)),
                          Record(178, WireBytes().U32(42).F32(60.0f)),
                          Record(140, WireBytes().U32(14).U32(32).Zeros(4).Text16(u"%s%n%x").U16(0))});
  RecvOwnCharaData(message.data(), message.size());
  const std::vector<std::pair<uint32_t, std::u16string>> expected = {
      {14, u"[宝]"}, {14, u"旅人の力が上がった"}, {14, u"シチューの腕前★★★"}, {14, u"%s%n%x"}};
  EXPECT_EQ(expected, Lines()) << "value 0 shows the text only; a server text is never a format";
  EXPECT_EQ((std::vector<std::string>{"Recipe 42 60 0 0", "Refresh 16 0 0 0", "Effect 1502002 0 0 0"}),
            state.m_Calls);
}

TEST_F(CharaState, AnUnknownCharacterIsAskedForAndItsMessageDropped) {
  // The record itself is whole and would change a known character; here it is lost, and the id is
  // queued so that the character can be asked for.
  const auto message = StateMessage(0x999, {Record(108, WireBytes().U32(1))});
  RecvOwnCharaData(message.data(), message.size());
  EXPECT_TRUE(state.m_Calls.empty());
  EXPECT_TRUE(net->m_pGameNet->IsQueued(0x999));
  const auto elsewhere = StateMessage(kOther, {Record(108, WireBytes().U32(1))}, 0, kFloor + 1);
  RecvOwnCharaData(elsewhere.data(), elsewhere.size());
  EXPECT_TRUE(state.m_Calls.empty()) << "another floor";
  state.m_bPlay = false;
  // 52 is the exact size of this message: 40 bytes before the run, 8 for record 108 and 4 for the
  // end record. It is whole, so only the missing play data stops it.
  RecvOwnCharaData(StateMessage(kOther, {Record(108, WireBytes().U32(1))}).data(), 52);
  EXPECT_TRUE(state.m_Calls.empty()) << "no play data";
}

TEST_F(CharaState, EveryCutOfADamagedMessageIsDroppedWhole) {
  // The whole message has 40 + 8 + 32 + 4 = 84 bytes, so the cuts run from 83 down to 40. From 48
  // bytes on record 108 is complete, and still nothing may be applied: the run has to be checked
  // to its end before the first record acts.
  const auto whole = StateMessage(kOther, {Record(108, WireBytes().U32(9)), Gauge(116, kOther, -3)});
  for (size_t size = whole.size() - 1; size >= 40; --size) {
    // A copy of exactly the cut size, so a read past the cut leaves the allocation and a memory
    // checker can report it.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    RecvOwnCharaData(cut.data(), cut.size());
  }
  EXPECT_TRUE(state.m_Calls.empty()) << "nothing of a cut message is applied";
  EXPECT_TRUE(Lines().empty());
  // Here the run is in order and has its end record. The record states 3 units, which is true, but
  // the fields of a record 116 reach to 32 bytes, so the length must be checked against the type
  // as well.
  std::vector<uint8_t> shortRecord = StateMessage(kOther, {Record(116, WireBytes().U64(kOther))});
  RecvOwnCharaData(shortRecord.data(), shortRecord.size());
  EXPECT_TRUE(state.m_Calls.empty()) << "a record 116 of 12 bytes";
  EXPECT_NE(std::string::npos, log.Text().find("character state of"));
}

// A message of 40 bytes has no record run: the character is still looked
// up (an unknown one asked for), and the message is not taken for a
// damaged one; 39 bytes are.
TEST_F(CharaState, AMessageOfFortyBytesHasNoRun) {
  const auto bare = [](uint64_t id, size_t size) {
    // Both length fields state the requested size, so the 39-byte message agrees with itself and
    // is refused for being too short, not for a wrong length.
    std::vector<uint8_t> m =
        WireBytes().Head(0, 178, static_cast<uint16_t>(size)).U32(static_cast<uint32_t>(size)).U32(kFloor).U64(0).U64(id).Zeros(4).bytes;
    m.resize(size);
    return m;
  };
  // The second id is spelled as uint64_t because a braced list in a for loop needs elements of one
  // type.
  for (uint64_t id : {kOther, uint64_t{0x907}}) {
    const auto message = bare(id, 40);
    RecvOwnCharaData(message.data(), message.size());
  }
  EXPECT_TRUE(net->m_pGameNet->IsQueued(0x907));
  // The id lies at 28 to 35 and is still complete in 39 bytes, but it must not be used: the size
  // is checked before the character is looked up.
  const auto cut = bare(0x908, 39);
  RecvOwnCharaData(cut.data(), cut.size());
  EXPECT_FALSE(net->m_pGameNet->IsQueued(0x908));
  EXPECT_TRUE(state.m_Calls.empty());
  const std::string text = log.Text();
  EXPECT_EQ(std::string::npos, text.find("character state of 40 bytes dropped"));
  EXPECT_NE(std::string::npos, text.find("character state of 39 bytes dropped"));
}

TEST_F(CharaState, ARunThatNeverEndsIsRefusedAtTheMillionthRecord) {
  WireBytes stuck;
  // A length of 0 units moves the reader nowhere, so it would meet this record again and again and
  // never reach record 108. Only a bound on the number of records ends the walk.
  stuck.U16(500).U16(0);
  auto message = StateMessage(kOther, {stuck, Record(108, WireBytes().U32(1))});
  Receive(message);
  EXPECT_TRUE(state.m_Calls.empty());
  const std::string text = log.Text();
  EXPECT_NE(std::string::npos, text.find("message 178 dropped, record run without end (CGameNetClToGs:"));
}

TEST_F(CharaState, AHeaderThatDisagreesWithTheSizeIsDropped) {
  auto message = StateMessage(kOther, {Record(108, WireBytes().U32(1))});
  // One flipped bit in the head is enough to lose the message, though its records are whole. The
  // log line still names type 178, so the type itself is untouched.
  message[3] ^= 1;
  Receive(message);
  EXPECT_TRUE(state.m_Calls.empty());
  EXPECT_NE(std::string::npos, log.Text().find("message 178 of"));
}

}  // namespace
