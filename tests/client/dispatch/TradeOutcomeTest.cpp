// The outcome of a trade or a growth transfer: a line per exchange that
// concerns the own character, or why it ended; then the question is
// forgotten and the window closes. A close reaches only the window of the
// question it names.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "DispatchFixture.h"
#include "PlayerRecordRun.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using zorvtest::PlayerRecordRun;
using Lines = std::vector<std::u16string>;

// No actor is made for this id, so a line that would name it has no name to show.
constexpr uint64_t kStranger = 0x300;

class TradeOutcome : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    own->SetName(u"アリス");
    TakeLines();
  }
  // Places a question with id 0x31 straight into a record, without a message. The asker's id is
  // passed as two halves, low word first. The fixture makes no actor for kOther, so ボブ in the
  // lines comes from this record.
  void Ask(CAskRecordCl CMyCharaDataCl::*record, uint64_t asker = kOther) {
    (game->m_pMyCharaData->*record).Set(0x31, static_cast<uint32_t>(asker), static_cast<uint32_t>(asker >> 32),
                                        u"ボブ");
  }
  static std::vector<uint8_t> State(uint16_t type, uint32_t state, uint64_t party,
                                    const std::vector<uint8_t>& run = {}) {
    WireBytes m;
    m.Head(0, type, 0).U32(0).U64(kOwn).U32(kFloor).Zeros(4).U32(state).U64(party).Raw(run);
    // The total length is needed twice: as 16 bits in the header and as 32 bits at offset 12. Both
    // are written last, once the run of records has been added.
    qvk::NPutLE16(m.bytes.data() + 3, static_cast<uint16_t>(m.bytes.size()));
    qvk::NPutLE32(m.bytes.data() + 12, static_cast<uint32_t>(m.bytes.size()));
    return m.bytes;
  }
  static void Money(PlayerRecordRun& run, uint64_t giver, uint64_t receiver, uint32_t amount) {
    run.Rec(166).U64(giver).U64(receiver).U32(amount);
  }
  static void Item(PlayerRecordRun& run, uint16_t id, uint64_t giver, uint64_t receiver, int16_t count,
                   bool flagA, bool flagB, const std::u16string& name) {
    // The count is signed and written as its 16 bits. The name has a fixed place at offset 28,
    // whatever comes before it.
    run.Rec(id).U64(giver).U64(receiver).U16(static_cast<uint16_t>(count)).U8(flagA).U8(flagB).At(28).Text(name);
  }
};

TEST_F(TradeOutcome, ACompletedTradeShowsALinePerOwnExchange) {
  Ask(&CMyCharaDataCl::m_TradeAsk);
  // Eight records give six lines in the order of the run. Money given is 1613 and received 1614;
  // items use 1611 and 1612 in the same way. Flag A or B replaces that with 1610 or 8405, which do
  // not name the partner.
  PlayerRecordRun run;
  Money(run, kOwn, kOther, 500);
  Money(run, kOther, kOwn, 70);
  Money(run, kOther, kStranger, 9);  // not the own character's: no line
  Item(run, 167, kOwn, kOther, 3, false, false, u"薬草");
  // A negative count is shown as it is, and the format specifiers in the name have to come through
  // as plain text.
  Item(run, 167, kOther, kOwn, -2, false, false, u"%s%n");
  Item(run, 167, kOwn, kOther, 1, true, false, u"剣");
  Item(run, 167, kOther, kOwn, 4, false, true, u"盾");  // flag B: shown, not counted
  Item(run, 207, kOwn, kOther, 1, false, false, u"他");  // another exchange's record
  Receive(State(255, 6, 0, run.Bytes()));
  EXPECT_EQ(TakeLines(), (Lines{u"1613 ボブ 500", u"1614 ボブ 70", u"1611 ボブ 薬草 3", u"1612 ボブ %s%n -2",
                                u"1610 剣 1", u"8405 盾 4"}));
  EXPECT_EQ(game->m_pMyCharaData->m_TradeAsk.m_dwAskId, 0u) << "the question is forgotten";
  EXPECT_EQ(play.m_Forwarded, std::vector<std::string>{"CGWUIManager::CloseTrade 255 " +
                                                       std::to_string(State(255, 6, 0, run.Bytes()).size())});
}

TEST_F(TradeOutcome, EachEndOfTheExchangeHasItsLines) {
  // State 6 without an own exchange says that nothing was traded. In states 7, 8 and 10 a first
  // line can name the party: the own name with 8407, the asker's with 8406, and an empty name for
  // a stranger in state 8. States 2 and 9 give only the closing line.
  struct Case {
    uint16_t type;
    uint32_t state;
    uint64_t asker;
    uint64_t party;
    bool strangerRecord;  // a completed exchange of other players only
    Lines lines;
  } cases[] = {
      {255, 6, kOther, 0, true, {u"1615"}},
      {415, 6, kOther, 0, false, {u"グロウ譲渡するものがありませんでした"}},
      {255, 3, kOther, 0, false, {u"1616"}},
      {415, 3, kOther, 0, false, {u"グロウ譲渡をキャンセルしました"}},
      {255, 3, kOwn, kOwn, false, {u"1617"}},  // the own side asked: outside 7 to 10
      {255, 7, kOther, kOwn, false, {u"8407 アリス", u"1617"}},
      {255, 10, kOther, kOther, false, {u"8406 ボブ", u"1617"}},
      {255, 2, kOther, kStranger, false, {u"1617"}},
      {415, 8, kOther, kStranger, false, {u"8406 ", u"グロウ譲渡はキャンセルされました"}},
      {415, 9, kOther, kOther, false, {u"グロウ譲渡はキャンセルされました"}},
  };
  for (const Case& c : cases) {
    const auto record = c.type == 255 ? &CMyCharaDataCl::m_TradeAsk : &CMyCharaDataCl::m_GrowthAsk;
    // Each outcome clears the question, so it has to be asked again for every case.
    Ask(record, c.asker);
    PlayerRecordRun run;
    // The run is not empty here, yet no record concerns the own character, so the result is the
    // same 1615 line.
    if (c.strangerRecord) Money(run, kOther, kStranger, 5);
    Receive(State(c.type, c.state, c.party, c.strangerRecord ? run.Bytes() : std::vector<uint8_t>{}));
    EXPECT_EQ(TakeLines(), c.lines) << c.type << " state " << c.state;
    EXPECT_EQ((game->m_pMyCharaData->*record).m_dwAskId, 0u);
  }
}

TEST_F(TradeOutcome, WithoutAQuestionTheOutcomeIsIgnored) {
  Receive(State(255, 6, 0));
  Receive(State(415, 3, 0));
  EXPECT_EQ(TakeLines(), Lines{});
  EXPECT_TRUE(play.m_Forwarded.empty());
}

TEST_F(TradeOutcome, ACloseReachesOnlyTheWindowOfTheKeptQuestion) {
  auto close = [](uint16_t type, uint32_t askId) {
    return WireBytes().Head(0, type, 20).U32(0).U32(askId).bytes;
  };
  // An empty record has ask id 0 as well, so comparing ids alone would accept this close. With no
  // question kept, it must reach no window.
  Receive(close(257, 0));
  Ask(&CMyCharaDataCl::m_TradeAsk);
  Receive(close(257, 0x32));
  // The id is the one kept for the trade, but type 417 looks at the growth record, which is still
  // empty.
  Receive(close(417, 0x31));  // no growth question
  EXPECT_TRUE(play.m_Forwarded.empty());
  Receive(close(257, 0x31));
  Ask(&CMyCharaDataCl::m_GrowthAsk);
  Receive(close(417, 0x31));
  EXPECT_EQ(play.m_Forwarded,
            (std::vector<std::string>{"CGWTradeFrame::RecvClose 257 20", "CGWGrowthTransferFrame::RecvClose 417 20"}));
}

}  // namespace
