// The key-state manager: one sample per step, edges, times, mouse double
// clicks at the system's interval and rectangle, and bindings counted per key.
#include "Dx8_CNKeyMapManager.h"

#include "AssertRecorder.h"
#include "InputSteps.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

namespace {

// Steps a scripted input chain and checks the per-key tables the manager derives from it. A test
// sets device state, calls Step with the time to pass, and then reads the edge, time or
// double-click tables, which hold the result of that step until the next one. The tests on
// bindings work on the registration table instead, which changes at once and needs no step.
// Out-of-range arguments are expected to raise an assertion or, in IsKeyOn, to throw.
constexpr uint16_t kLeft = qvk::NDIKEX_MSBTNL;

TEST(KeyMapManager, HeldKeyTriggersOnceAndReleasesInTheStepAfterItGoesUp) {
  InputSteps steps;
  qvk::CNKeyMapManager& man = steps.KeyMapMan();
  // A first sample with the key up, so that the press that follows is an edge.
  steps.Step();
  layer::headless::DeviceKey(DIK_D, true);
  steps.Step(16);
  EXPECT_EQ(man.GetTrigger()[DIK_D], 0x80);
  EXPECT_EQ(man.GetRelease()[DIK_D], 0);
  const uint32_t pressed = man.GetPressTime()[DIK_D];
  // Press time stays at the step of the edge, down time follows the clock while the key is held.
  // They are equal in the first step and 17 and 34 apart in the next two.
  EXPECT_EQ(man.GetDownTime()[DIK_D], pressed);
  for (int step = 0; step < 2; ++step) {
    steps.Step(17);
    EXPECT_EQ(man.GetTrigger()[DIK_D], 0);
    EXPECT_EQ(steps.Keys()[DIK_D], 0x80);
    EXPECT_EQ(man.GetDownTime()[DIK_D], pressed + 17u * (step + 1));
    EXPECT_EQ(man.GetPressTime()[DIK_D], pressed);
  }
  layer::headless::DeviceKey(DIK_D, false);
  steps.Step(17);
  EXPECT_EQ(man.GetRelease()[DIK_D], 0x80);
  // Down time stops at the last step that saw the key held, pressed + 34, and does not move on in
  // the release step.
  EXPECT_EQ(man.GetDownTime()[DIK_D], pressed + 34u);
  steps.Step(17);
  EXPECT_EQ(man.GetRelease()[DIK_D], 0);
}

// The key test the screens use: the press edge by input id, the id's high
// bits ignored; the last input (292) is read, the next id throws.
TEST(KeyMapManager, IsKeyOnReadsThePressEdgeOfAnInputId) {
  InputSteps steps;
  qvk::CNKeyMapManager& man = steps.KeyMapMan();
  steps.Step();
  layer::headless::DeviceKey(DIK_D, true);
  steps.Step(16);
  EXPECT_TRUE(man.IsKeyOn(DIK_D));
  EXPECT_TRUE(man.IsKeyOn(0x10000u | DIK_D)) << "only the low 16 bits count";
  EXPECT_FALSE(man.IsKeyOn(DIK_S));
  EXPECT_FALSE(man.IsKeyOn(qvk::NDIKEX_MAX - 1));
  EXPECT_THROW(man.IsKeyOn(qvk::NDIKEX_MAX), int);
  steps.Step(17);
  EXPECT_FALSE(man.IsKeyOn(DIK_D)) << "held, no new edge";
}

TEST(KeyMapManager, ATimerWrapRestartsTheTimeTables) {
  // Starts 0x100 before the 32-bit clock overflows.
  InputSteps steps(0xFFFFFF00u);
  qvk::CNKeyMapManager& man = steps.KeyMapMan();
  layer::headless::DeviceKey(DIK_S, true);
  steps.Step(0x80);
  // The table counts from the chain's start, not from zero: the clock stands at 0xFFFFFF80 here,
  // but 0x80 is recorded.
  EXPECT_EQ(man.GetPressTime()[DIK_S], 0x80u);
  steps.Step(0x90);  // now 0x10 after the wrap
  EXPECT_EQ(man.GetCurTime(), 0x10u);
  // After the wrap the tables begin again at zero although S is still held, and count on from this
  // step, so 20 later the down time is 20. GetCurTime keeps giving the raw clock.
  EXPECT_EQ(man.GetPressTime()[DIK_S], 0u);
  EXPECT_EQ(man.GetDownTime()[DIK_S], 0u);
  steps.Step(20);
  EXPECT_EQ(man.GetDownTime()[DIK_S], 20u);
}

// Steps of a click sequence with the left button at a client point.
struct Click {
  bool down;
  int x;
  // Time that passes in the step that samples this event.
  uint32_t elapsed;
};

// Gives one result per click, in order. Position and button are set before the step, so one sample
// sees both; y stays at 50, which leaves x alone to decide about the rectangle.
std::vector<uint8_t> DoubleClickResults(InputSteps& steps, std::initializer_list<Click> clicks) {
  std::vector<uint8_t> results;
  for (const Click& click : clicks) {
    steps.MoveMouse(click.x, 50);
    layer::headless::DeviceMouseButton(0, click.down);
    steps.Step(click.elapsed);
    results.push_back(steps.KeyMapMan().GetMouseDblClk(kLeft));
  }
  return results;
}

TEST(KeyMapManager, MouseDoubleClicksNeedTheTimeAndTheRectangle) {
  InputSteps steps;
  const uint32_t window = GetDoubleClickTime();
  const int width = GetSystemMetrics(SM_CXDOUBLECLK);
  steps.Step();
  using R = std::vector<uint8_t>;
  // The flag comes with the second release and is gone in the step after it, here the third press.
  EXPECT_EQ(
      DoubleClickResults(
          steps, {{true, 100, 16}, {false, 100, 16}, {true, 100, 16}, {false, 100, 16}, {true, 100, 16}}),
      (R{0, 0, 0, 0x80, 0}));
  // The press point must lie from half the rectangle left of the mouse to a
  // whole rectangle right of it: the mouse may move up to w/2 right, w-1 left.
  steps.Step(window + 1);
  // Begins with a release because the sequence before it left the button down; without it the next
  // press would be no edge.
  EXPECT_EQ(DoubleClickResults(steps, {{false, 100, 16},
                                       {true, 200, 16},
                                       {false, 200, 16},
                                       {true, 200 + width / 2, 16},
                                       {false, 200 + width / 2, 16}}),
            (R{0, 0, 0, 0, 0x80}));
  // Waits past the double-click time so that presses of the previous sequence cannot pair with the
  // next ones.
  steps.Step(window + 1);
  EXPECT_EQ(
      DoubleClickResults(
          steps,
          {{true, 200, 16}, {false, 200, 16}, {true, 200 - width + 1, 16}, {false, 200 - width + 1, 16}}),
      (R{0, 0, 0, 0x80}));
  steps.Step(window + 1);
  // The second press outside ends the sequence; the third press only starts one.
  EXPECT_EQ(DoubleClickResults(steps, {{true, 300, 16},
                                       {false, 300, 16},
                                       {true, 300 + width / 2 + 1, 16},
                                       {false, 300, 16},
                                       {true, 300, 16},
                                       {false, 300, 16}}),
            (R{0, 0, 0, 0, 0, 0}));
  steps.Step(window + 1);
  // A release outside the rectangle ends it too.
  EXPECT_EQ(DoubleClickResults(
                steps, {{true, 400, 16}, {false, 400 - width, 16}, {true, 400, 16}, {false, 400, 16}}),
            (R{0, 0, 0, 0}));
  steps.Step(window + 1);
  // The second release may come exactly the double-click time after the first press.
  EXPECT_EQ(DoubleClickResults(
                steps, {{true, 500, 16}, {false, 500, 16}, {true, 500, 16}, {false, 500, window - 32}}),
            (R{0, 0, 0, 0x80}));
  steps.Step(window + 1);
  // The same sequence ends at t + window + 1, one too late.
  EXPECT_EQ(DoubleClickResults(
                steps, {{true, 500, 16}, {false, 500, 16}, {true, 500, 16}, {false, 500, window - 31}}),
            (R{0, 0, 0, 0}));
}

TEST(KeyMapManager, BindingsAreCountedPerModifierSet) {
  InputSteps steps;
  qvk::CNKeyMapManager& man = steps.KeyMapMan();
  man.RegisterKeyCnf(DIK_X, qvk::NKEYMOD_CTRL);
  man.RegisterKeyCnf(DIK_X, qvk::NKEYMOD_CTRL);
  man.RegisterKeyCnf(DIK_X, qvk::NKEYMOD_SHIFT);
  man.RegisterKeyCnf(DIK_X, qvk::NKEYMOD_ANY | qvk::NKEYMOD_CTRL);
  man.UnregisterKeyCnf(DIK_X, qvk::NKEYMOD_CTRL);
  // Points into the manager's own table, so the checks after later calls see their effect without
  // fetching it again.
  const qvk::NKeyCnf* cnf = &man.GetKeyCnf(DIK_X);
  // Two sets remain, CTRL and SHIFT. CTRL was registered twice and removed once, which leaves its
  // count at 1; the any-modifier binding took no entry.
  ASSERT_EQ(cnf->m_nKeyRegNum, 2);
  EXPECT_EQ(cnf->m_Pair[0].m_wFlags, qvk::NKEYMOD_CTRL);
  EXPECT_EQ(cnf->m_Pair[0].m_wCount, 1);
  man.UnregisterKeyCnf(DIK_X, qvk::NKEYMOD_CTRL);
  man.UnregisterKeyCnf(DIK_X, qvk::NKEYMOD_ALT);  // never bound: nothing happens
  ASSERT_EQ(cnf->m_nKeyRegNum, 1);
  // Removing the last CTRL registration drops its pair and the later pair moves up, so the entries
  // in use stay contiguous from index 0.
  EXPECT_EQ(cnf->m_Pair[0].m_wFlags, qvk::NKEYMOD_SHIFT);

  // Init forgets every registration.
  qvk::CNKeyMapManager fresh;
  fresh.Init(steps.Window(), nullptr);
  // Nine different flag values take nine pairs; they are told apart by value.
  for (uint16_t flags : {0, 1, 2, 3, 4, 5, 6, 7, 16}) fresh.RegisterKeyCnf(DIK_Z, flags);
  EXPECT_EQ(fresh.GetKeyCnf(DIK_Z).m_nKeyRegNum, 9);
  fresh.RegisterKeyCnf(DIK_Z, 16 | qvk::NKEYMOD_ANY);  // any-modifier bindings are not counted
  EXPECT_EQ(fresh.GetKeyCnf(DIK_Z).m_nKeyRegNum, 9);
  // The tenth set fills the table, so the next new one must be refused.
  fresh.RegisterKeyCnf(DIK_Z, 32);
  EXPECT_EQ(fresh.GetKeyCnf(DIK_Z).m_nKeyRegNum, 10);

  qvk::NSetAssertOptions(qvk::NASSERT_OPT_NO_MESSAGEBOX | qvk::NASSERT_OPT_NO_CLIPBOARD);
  testsupport::ExpectAssert("Dx8_CNKeyMapManager.cpp: pKeyCnf->m_nKeyRegNum < 10");
  testsupport::ExpectAssert("Dx8_CNKeyMapManager.cpp: wKey >= 0 && wKey < NDIKEX_MAX");
  fresh.RegisterKeyCnf(DIK_Z, 64);  // an eleventh set is dropped
  EXPECT_EQ(fresh.GetKeyCnf(DIK_Z).m_nKeyRegNum, 10);
  // One past the last id: the range assertion announced above stops it.
  fresh.RegisterKeyCnf(qvk::NDIKEX_MAX, 0);
}

TEST(KeyMapManager, RepeatSettingsBecomeMilliseconds) {
  // The delay is (setting + 1) * 250, so setting 3 gives 1000.
  const std::pair<uint32_t, uint32_t> delays[] = {{0, 250}, {1, 500}, {2, 750}, {3, 1000}};
  for (const auto& [setting, ms] : delays) EXPECT_EQ(qvk::CNKeyMapManager::RepeatDelayOf(setting), ms);
  // The values fall by 12 per setting from 400: 400 - 12 * 31 = 28.
  const std::pair<uint32_t, uint32_t> intervals[] = {{0, 400}, {1, 388}, {30, 40}, {31, 28}};
  for (const auto& [setting, ms] : intervals) EXPECT_EQ(qvk::CNKeyMapManager::RepeatIntervalOf(setting), ms);

  qvk::NSetAssertOptions(qvk::NASSERT_OPT_NO_MESSAGEBOX | qvk::NASSERT_OPT_NO_CLIPBOARD);
  testsupport::ExpectAssert("Dx8_CNKeyMapManager.cpp: !\"未対応の数値\"", 2);
  // A setting outside the table asserts and falls back to a fixed value, 500 for the delay and 33
  // for the interval.
  EXPECT_EQ(qvk::CNKeyMapManager::RepeatDelayOf(4), 500u);
  EXPECT_EQ(qvk::CNKeyMapManager::RepeatIntervalOf(32), 33u);
}

TEST(KeyMapManager, MouseInClientSkipsVisibleEnabledChildren) {
  InputSteps steps;
  HWND child = CreateWindowExA(0, "InputTestWindow", "", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50,
                               steps.Window(), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  qvk::CNKeyMapManager& man = steps.KeyMapMan();
  // The child covers 100 to 149 in both directions, so 150 lies beside it. The client area is 640
  // x 480, which puts x = 640 and y = 480 just outside.
  const std::tuple<int, int, bool, bool> cases[] = {
      {0, 0, true, true},     {99, 120, true, true},   {100, 100, true, false}, {149, 149, true, false},
      {150, 120, true, true}, {640, 10, false, false}, {10, 480, false, false},
  };
  for (const auto& [x, y, inClient, notCovered] : cases) {
    steps.MoveMouse(x, y);
    steps.Step();
    // False asks for the client rectangle alone; true also demands that no child covers the point.
    EXPECT_EQ(man.IsMouseInClient(false), inClient) << x << "," << y;
    EXPECT_EQ(man.IsMouseInClient(true), notCovered) << x << "," << y;
  }
  steps.MoveMouse(120, 120);
  steps.Step();
  SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | WS_DISABLED);
  EXPECT_TRUE(man.IsMouseInClient(true));
  // Enabled again before hiding, so the last check depends on visibility alone.
  SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) & ~WS_DISABLED);
  ShowWindow(child, SW_HIDE);
  EXPECT_TRUE(man.IsMouseInClient(true));
  EXPECT_TRUE(man.HasFocus());
}

}  // namespace
