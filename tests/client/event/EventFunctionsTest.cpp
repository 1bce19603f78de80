/*
 * Runs small scripts through the client's native functions and checks what reaches the player, the
 * script's stack and the server. WriteScript assembles a listing, Start feeds a start message to
 * the receiver, and the script runs its first slice at once; later slices need an Update of the
 * event manager, with the test clock advanced to end a wait. Scripts whose state is inspected
 * finish with a long efSleep, because the context must still exist when it is read. Message 208 is
 * the end report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/CIntpret.h"
#include "Event/IEventSelectWindow.h"
#include "EventFixture.h"

namespace {

using namespace eventtest;
using nettest::WireBytes;

// The end report as its table lays it out.
std::vector<uint8_t> EndReport(const std::string& name, std::vector<uint32_t> params) {
  // The fields fill the message without a gap: 12 + 8 = 20, 20 + 4 = 24, 24 + 64 = 88, five
  // parameters up to 108, and a last zero word up to 112. The name may not be longer than 64
  // bytes, or the padding count would wrap around.
  WireBytes w;
  w.Head(0, 208, 112).At(12).U64(kOwnId).At(20).U32(kOwnFloor).At(24).Text8(name).Zeros(64 - name.size()).At(88);
  for (uint32_t v : params) w.U32(v);
  w.At(108).U32(0);
  return w.bytes;
}

// Puts captured messages through WithNumber, so that they can be compared byte for byte with
// EndReport, whose head is built with 0.
std::vector<std::vector<uint8_t>> Numbered(std::vector<std::vector<uint8_t>> sent) {
  for (auto& m : sent) m = nettest::WithNumber(m);
  return sent;
}

class EventFunctionsTest : public EventFixture {
 protected:
  // Copies the stack of context 1 with the oldest value first. The event must still be running,
  // since the context is used without a null check.
  std::vector<int32_t> Stack() {
    CIntpret* in = game->m_pEventManager->FindContext(1)->GetIntpret();
    std::vector<int32_t> values;
    for (size_t i = 0; i < in->GetStackTop(); ++i) values.push_back(in->StackAt(i));
    return values;
  }
};

TEST_F(EventFunctionsTest, AnEventEndingInItsFirstSliceReportsTheStartParameters) {
  WriteScript("Script/quick.ysb", "end");
  Start("Script\\quick.ysb");
  EXPECT_EQ(Numbered(Sent(208)), (std::vector<std::vector<uint8_t>>{EndReport("quick.ysb", {11, 22, 33, 44, 55})}));
}

TEST_F(EventFunctionsTest, AStartThatFailsIsToldToThePlayerAndTheServer) {
  Start("Script\\none.ysb");
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"Script:Script\\none.ysb"});
  // A failed start reports the path just as it was received and five zeros, where an event that
  // ran reports the bare file name and its start parameters.
  EXPECT_EQ(Numbered(Sent(208)), (std::vector<std::vector<uint8_t>>{EndReport("Script\\none.ysb", {0, 0, 0, 0, 0})}));
}

TEST_F(EventFunctionsTest, AStartForActorZeroIsIgnored) {
  WriteScript("Script/quick.ysb", "end");
  Start("Script\\quick.ysb", 0);
  EXPECT_TRUE(Sent(208).empty());
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(game->m_pEventManager->GetContextCount(), 0u);
}

TEST_F(EventFunctionsTest, ATalkWithAChoiceWaitsForThePick) {
  FakeSelectWindow window;
  // Each call leaves its arguments on the stack under its result, so "pop 0" discards the result
  // and "drop 8" two 4-byte arguments. The result of efSelect_Result is left in place on purpose:
  // it is the argument of efActor_AddMoney, so picking 2 adds 2.
  WriteScript("Script/talk.ysb",
              ".text q \"Which way?\"\n.text a \"North\"\n.text b \"South\"\n"
              "callnative efGetActorUID\npush &q\ncallnative efActor_TalkSay\ndrop 8\npop 0\n"
              "push &a\npush 1\ncallnative efSelect_Regist\ndrop 8\npop 0\n"
              "push &b\npush 2\ncallnative efSelect_Regist\ndrop 8\npop 0\n"
              "callnative efSelect_Disp\npop 0\n"
              "callnative efSelect_Result\ncallnative efActor_AddMoney\n"
              "push 1000\ncallnative efSleep\nend");
  Start("Script\\talk.ysb");
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"Which way?"});
  EXPECT_TRUE(window.choices.empty()) << "the speech holds the script 25 ms a byte";
  // "Which way?" has 10 bytes, so the wait is 10 x 25 = 250 ms; 249 is the last moment at which it
  // still holds.
  layer::AdvanceTestClock(249);
  game->m_pEventManager->Update();
  EXPECT_TRUE(window.choices.empty());
  layer::AdvanceTestClock(1);
  game->m_pEventManager->Update();
  EXPECT_EQ(window.choices, (std::vector<std::pair<std::u16string, int32_t>>{{u"North", 1}, {u"South", 2}}));
  ASSERT_NE(window.waiter, nullptr);
  game->m_pEventManager->Update();
  EXPECT_EQ(window.waiter->m_nMoney, 0) << "the pending choice holds the script";
  window.waiter->OnSelected(2);
  game->m_pEventManager->Update();
  EXPECT_EQ(window.waiter->m_nMoney, 2);
  EXPECT_TRUE(Sent(208).empty());
  layer::AdvanceTestClock(1000);
  game->m_pEventManager->Update();
  EXPECT_EQ(window.waiter, nullptr) << "the ended event let go of the window";
  EXPECT_EQ(Numbered(Sent(208)), (std::vector<std::vector<uint8_t>>{EndReport("talk.ysb", {11, 22, 33, 44, 55})}));
}

TEST_F(EventFunctionsTest, HandlesItemQueuesAndNumbers) {
  own->m_qwTargetUid = 0x9999;
  // Nothing is dropped between the calls, so arguments and results pile up and the whole run can
  // be read back from the stack.
  WriteScript("Script/values.ysb",
              "callnative efGetActorUID\ncallnative efGetActorUID\n"
              "push 0\ncallnative efActor_GetTarget\npush 1\ncallnative efActor_GetTarget\n"
              "push 7\ncallnative efActor_GetLevel\n"
              "push 1234\npush 99\ncallnative efActor_AddItem\n"
              "push 1234\npush -1\ncallnative efActor_AddItem\n"
              "push 1234\npush 0\ncallnative efActor_AddItem\n"
              "push 1234\npush 98\ncallnative efActor_AddItem\n"
              "push 0\npush 55\npush 150\ncallnative efActor_DelItem\n"
              "push 0\npush 55\npush -5\ncallnative efActor_DelItem\n"
              "push 1\npush 55\npush 5\ncallnative efActor_DelItem\n"
              "push 6\ncallnative efGetRand\n"
              "push 60000\ncallnative efSleep\nend");
  Start("Script\\values.ysb");
  const std::vector<int32_t> stack = Stack();
  ASSERT_GE(stack.size(), 10u);
  // The listing accounts for nine of these: 0 and 0 (own handle), 0 then 1 (target), 1 then -1
  // (absent), 7 then 1 (level), and 1234. The remaining 0 lies on the stack before them.
  EXPECT_EQ(std::vector<int32_t>(stack.begin(), stack.begin() + 10), (std::vector<int32_t>{0, 0, 0, 0, 1, 1, -1, 7, 1, 1234}))
      << "the actor's handle twice, the target's new handle, an absent character, the level fallback";
  // The top is the result of efSleep, below it its argument 60000, and below that the random
  // number.
  const int32_t roll = stack[stack.size() - 3];
  EXPECT_GE(roll, 0);
  EXPECT_LT(roll, 6);
  CEventExFuncCl* natives = Natives();
  ASSERT_NE(natives, nullptr);
  ASSERT_EQ(natives->m_GiveQueue.size(), 2u);
  EXPECT_EQ(natives->m_GiveQueue[0].nCount, 1);
  EXPECT_EQ(natives->m_GiveQueue[1].nCount, 98);
  ASSERT_EQ(natives->m_TakeQueue.size(), 2u) << "handle 1 names an absent character";
  // Counts to take are clamped, not refused: 150 becomes 99 and -5 becomes 0.
  EXPECT_EQ(natives->m_TakeQueue[0].nCount, 99);
  EXPECT_EQ(natives->m_TakeQueue[1].nCount, 0);
}

TEST_F(EventFunctionsTest, TheOwnCharacterOutOfStandingHoldsTheScript) {
  WriteScript("Script/two.ysb", "push 1\ncallnative efSleep\npush 5\ncallnative efActor_AddHP\npush 1000\ncallnative efSleep\nend");
  Start("Script\\two.ysb");
  // The first efSleep stopped the script before efActor_AddHP. Its 1 ms is over after the advance
  // below, so only the motion can be holding the script; with motion 1 back, the next Update goes
  // on without more time passing.
  own->m_nMotion = 4;
  layer::AdvanceTestClock(10);
  game->m_pEventManager->Update();
  EXPECT_EQ(Natives()->m_nHp, 0);
  own->m_nMotion = 1;
  game->m_pEventManager->Update();
  EXPECT_EQ(Natives()->m_nHp, 5);
}

}  // namespace
