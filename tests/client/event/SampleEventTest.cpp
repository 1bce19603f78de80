#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventFixture.h"
#include "SampleEventScripts.h"
#include "loopback/EventSpot.h"

namespace {

using namespace eventtest;

// A move request as the loopback server decodes it, with its goal.
loopback::t_ClientMessage Move(int16_t x, int16_t y) {
  nettest::WireBytes w;
  w.Head(0, 66, 68).At(12).U32(1).U32(0).U64(0).At(28).U64(kOwnId).Zeros(24).At(60).U16(static_cast<uint16_t>(x)).U16(
      static_cast<uint16_t>(y));
  w.Zeros(4);
  return loopback::DecodeClientMessage(loopback::ELink::Game, w.bytes);
}

TEST(SampleEventSpot, AWalkOntoTheSpotStartsTheSampleTalk) {
  const int16_t first[2] = {24, 16};
  nettest::WireBytes w;
  w.Head(0, 207, 116).At(12).U64(kOwnId).Zeros(4).At(24).U64(kOwnId).At(32).Text8("Script\\Event\\spot_talk.ysb");
  w.Zeros(64 - 26).At(96).U32(1).Zeros(16);
  EXPECT_EQ(loopback::SpotEventStart(Move(28, 16), first), w.bytes);
  EXPECT_EQ(loopback::SpotEventStart(Move(29, 17), first), w.bytes) << "the spot is 3 x 3 cells";
  EXPECT_TRUE(loopback::SpotEventStart(Move(30, 16), first).empty());
  EXPECT_TRUE(loopback::SpotEventStart(Move(28, 14), first).empty());
}

class SampleEventTest : public EventFixture {};

// The sample talk runs to its end without a selection window (the first way
// is taken) and reports its end.
TEST_F(SampleEventTest, TheSampleTalkPlaysAndReportsItsEnd) {
  zorvtest::WriteSampleEventScripts(folder, "data");
  // The library is read when the manager is made.
  delete game->m_pEventManager;
  game->m_pEventManager = new CEventManagerCl;
  ASSERT_NE(game->m_pEventManager->GetLibrary(), nullptr);
  Start(loopback::kSpotEventScript);
  ASSERT_EQ(Lines().size(), 1u);
  for (int i = 0; i < 3; ++i) {
    layer::AdvanceTestClock(5000);
    game->m_pEventManager->Update();
  }
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Sent(208).size(), 1u);
}

// The talk offers its two ways by name and value (a text and a code label
// of one name would put code bytes into the second button).
TEST_F(SampleEventTest, TheSampleTalkOffersBothWaysByName) {
  zorvtest::WriteSampleEventScripts(folder, "data");
  delete game->m_pEventManager;
  game->m_pEventManager = new CEventManagerCl;
  FakeSelectWindow window;
  Start(loopback::kSpotEventScript);
  for (int i = 0; i < 3 && window.waiter == nullptr; ++i) {
    layer::AdvanceTestClock(5000);
    game->m_pEventManager->Update();
  }
  ASSERT_NE(window.waiter, nullptr) << "the choice is shown";
  const std::vector<std::pair<std::u16string, int32_t>> expected = {{u"北の門", 1}, {u"南の市場", 2}};
  EXPECT_EQ(window.choices, expected);
}

}  // namespace
