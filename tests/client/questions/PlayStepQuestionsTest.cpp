// The server's questions as the running field treats them: the field's step
// answers a question left open too long, and leaving the field declines an
// open carry question.
#include "CCarryRequestCl.h"
#include "CCharaTitleReqCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CTaskPlayMain.h"
#include "PlayMainMode.h"
#include "QuestionFixture.h"

#include <Gam_CNTask.h>

namespace {

using namespace questiontest;

class PlayStepQuestionsTest : public QuestionFixture {
 protected:
  PlayStepQuestionsTest() : QuestionFixture({}) {}

  void AskCarry() {
    ServerMessage ask(230, 100);
    ask.U32(12, 0xA1).U32(16, 0xB2).U32(20, 0xC3).U32(24, 0xD4).U32(28, 0xE5).Text(36, u"担ぎ手");
    game->m_pCarryRequest->OnAsk(ask.Data(), ask.Size());
  }
  void AskGift() {
    ServerMessage ask(435, 124);
    ask.U32(12, 11).U32(16, 22).U32(20, 33).U32(24, 44).U32(28, 55).Text(32, u"贈り主").Text(96, u"称号");
    game->m_pTitleRequest->OnGiftAsk(ask.Data(), ask.Size());
  }
  // One step of the field at the given clock.
  void StepAt(uint32_t dwClock) {
    layer::SetTestClock(dwClock);
    CTaskPlayMain task(nullptr);
    task.Exec(qvk::t_NTaskFrameInfo{game->m_pTaskSys, true, true, 1, 0, 16});
  }
  static void ExpectWords(const std::vector<uint8_t>& sent, const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(U32At(sent, 12 + 4 * i), words[i]) << i;
  }
};

TEST_F(PlayStepQuestionsTest, TheFieldStepAnswersBothQuestionsZeroOnceFifteenSecondsHavePassed) {
  AskCarry();
  AskGift();
  StepAt(kClock + 15000);
  EXPECT_TRUE(game->m_pCarryRequest->IsAskOpen()) << "15,000 ms is not more than 15,000 ms";
  EXPECT_TRUE(game->m_pTitleRequest->IsAskOpen());
  EXPECT_TRUE(Sent(231).empty());
  EXPECT_TRUE(Sent(436).empty());

  StepAt(kClock + 15001);
  EXPECT_FALSE(game->m_pCarryRequest->IsAskOpen());
  EXPECT_FALSE(game->m_pTitleRequest->IsAskOpen());
  const auto carry = Sent(231);
  ASSERT_EQ(carry.size(), 1u);
  ASSERT_EQ(carry[0].size(), 36u);
  EXPECT_EQ(ResultOf(carry[0]), 0);
  ExpectWords(carry[0], {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0});
  const auto gift = Sent(436);
  ASSERT_EQ(gift.size(), 1u);
  ASSERT_EQ(gift[0].size(), 32u);
  EXPECT_EQ(ResultOf(gift[0]), 0);
  ExpectWords(gift[0], {11, 22, 33, 44, 55});

  StepAt(kClock + 40000);
  EXPECT_EQ(Sent(231).size(), 1u) << "answered once";
  EXPECT_EQ(Sent(436).size(), 1u);
}

// Into the next floor (the play data stays): the open carry question is
// declined, without one nothing goes out; a running macro stops.
TEST_F(PlayStepQuestionsTest, LeavingTheFieldDeclinesAnOpenCarryQuestionAndStopsTheMacro) {
  game->m_pMyCharaData->m_dwZoneChange = 1;
  LeavePlayMain(game->m_pTaskSys);
  EXPECT_TRUE(Sent(231).empty());

  AskCarry();
  game->m_pMacroState->Start(3);
  game->m_pMyCharaData->m_dwZoneChange = 1;
  LeavePlayMain(game->m_pTaskSys);
  EXPECT_EQ(game->m_pMacroState->Number(), 0u);
  EXPECT_EQ(game->m_pMacroState->NextLine(), 0);
  EXPECT_EQ(game->m_pMacroState->Wait(), 0);
  EXPECT_FALSE(game->m_pCarryRequest->IsAskOpen());
  const auto sent = Sent(231);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ResultOf(sent[0]), 2);
  ExpectWords(sent[0], {0xA1, 0xB2, 0xC3, 0xD4, 0xE5});
}

}  // namespace
