// A talk line holds the script 25 ms for every byte of its 8-bit text: a
// line of two double-byte characters waits 100 ms, not 50.
#include <gtest/gtest.h>

#include "EventFixture.h"

namespace {

using eventtest::EventFixture;

using EventPinned = EventFixture;

TEST_F(EventPinned, ATalkLineWaitsForEveryByteOfItsText) {
  // "あい" in the 8-bit code page: four bytes, two characters.
  WriteScript("Script/bytes.ysb",
              ".text q \"\x82\xa0\x82\xa2\"\n"
              "callnative efGetActorUID\npush &q\ncallnative efActor_TalkSay\ndrop 8\npop 0\n"
              "push 5\ncallnative efActor_AddHP\npush 1000\ncallnative efSleep\nend");
  Start("Script\\bytes.ysb");
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"あい"});
  layer::AdvanceTestClock(99);
  game->m_pEventManager->Update();
  EXPECT_EQ(Natives()->m_nHp, 0) << "held for 4 x 25 ms";
  layer::AdvanceTestClock(1);
  game->m_pEventManager->Update();
  EXPECT_EQ(Natives()->m_nHp, 5);
}

}  // namespace
