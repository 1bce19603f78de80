// Another player's trade or growth-transfer question: the ask record, the
// window and the acknowledgement, which the engine numbers.
#include <gtest/gtest.h>

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

class TradeAsk : public DispatchFixture {
 protected:
  // The two questions share their layout and differ in length, 100 bytes for 253 and 104 for 413.
  // The name starts at offset 36, and the zero padding behind it also ends it.
  static std::vector<uint8_t> Ask(uint16_t type, uint64_t ownId, uint32_t askId) {
    WireBytes m;
    m.Head(0, type, type == 253 ? 100 : 104, 0x66)
        .U64(ownId)
        .U32(kFloor)
        .U32(askId)
        .U64(kOther)
        .Text16(u"ボブ");
    m.Zeros((type == 253 ? 100 : 104) - m.bytes.size());
    return m.bytes;
  }
};

TEST_F(TradeAsk, AQuestionIsKeptOnceAndAcknowledgedEveryTime) {
  MakeActor(kOther, 12, 12);
  struct Case {
    uint16_t type;
    uint16_t answer;
    // A pointer to member lets one loop check both records, each of which must be filled by its
    // own message type.
    CAskRecordCl CMyCharaDataCl::*record;
    const char* window;
  } cases[] = {{253, 254, &CMyCharaDataCl::m_TradeAsk, "CGWUIManager::OpenTrade"},
               {413, 414, &CMyCharaDataCl::m_GrowthAsk, "CGWUIManager::OpenGrowthTransfer"}};
  for (const Case& c : cases) {
    play.m_Forwarded.clear();
    Receive(Ask(c.type, kOwn, 0x31));
    // The identical question arrives twice: the record stays and the window is not opened again,
    // but a second acknowledgement goes out.
    Receive(Ask(c.type, kOwn, 0x31));
    const CAskRecordCl& ask = game->m_pMyCharaData->*c.record;
    EXPECT_EQ(ask.m_dwAskId, 0x31u);
    EXPECT_EQ(ask.m_qwActorId, kOther);
    EXPECT_EQ(ask.m_Name, u"ボブ");
    ASSERT_EQ(play.m_Forwarded.size(), 1u) << "the window opens once";
    // The entry also carries the message type and size after the first space; only the window's
    // name is compared.
    EXPECT_EQ(play.m_Forwarded[0].substr(0, play.m_Forwarded[0].find(' ')), c.window);
    const auto answers = Sent(c.answer);
    ASSERT_EQ(answers.size(), 2u) << "acknowledged again";
    // The number is chosen on sending, so it is read from offset 5 of the answer itself and put
    // into the expected bytes.
    for (const auto& answer : answers)
      EXPECT_EQ(answer,
                nettest::WithNumber(WireBytes().Head(0, c.answer, 28).U64(kOwn).U32(kFloor).U32(0x31).bytes,
                                    qvk::NGetLE32(answer.data() + 5)));
    EXPECT_NE(qvk::NGetLE32(answers[0].data() + 5), 0x66u) << "not the question's number";
  }
}

TEST_F(TradeAsk, AQuestionForAnotherCharacterIsNeitherKeptNorAnswered) {
  // The id differs from the own one, so the record keeps ask id 0, its empty state.
  Receive(Ask(253, kOther + 5, 0x32));
  EXPECT_EQ(game->m_pMyCharaData->m_TradeAsk.m_dwAskId, 0u);
  EXPECT_TRUE(Sent(254).empty());
}

}  // namespace
