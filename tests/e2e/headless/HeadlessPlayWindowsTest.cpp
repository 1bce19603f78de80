// The play screen's windows in the running client against the loopback
// servers (HeadlessClient.h), the field entered without the title's
// screens: where they stand and what they draw as the field and a battle
// hand the screen to each other, and the gauges of a party member's row.
#include "HeadlessSession.h"

#include "CCharaStatus.h"
#include "CGWPartyFrame.h"
#include "CGWPartyMemberWnd.h"
#include "CGWPlayWindows.h"
#include "CTaskPlayMain.h"
#include "SampleStatusSkins.h"
#include "Social/CPartyManagerCl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace e2e;

class HeadlessPlayWindows : public HeadlessSession {
 protected:
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  void EnterField() {
    ASSERT_TRUE(Until([&] { return Mode() == kModeFirstTitle; }));
    ASSERT_TRUE(EnterFieldDirectly(*servers, [&](const std::function<bool()>& done) { return Until(done); }));
  }
  // A window's left, top, width and height; empty when it is not shown.
  std::vector<int> Place(uint32_t id) const {
    if (!IsShown(id)) return {};
    const RECT& rc = TopFrame(id)->WindowRect();
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
  }
  // The pixel of the last drawn frame.
  uint32_t Shown(int x, int y) const {
    return layer::headless::LastPresentedFrame(window).pixels[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
  }
};

// A battle takes the mini map and the field's shortcut bar away and holds
// the target frame and the system menu in the field view's corners; once
// the field plays again every one of them stands where the player had it:
// the target frame at (470, 3), 164 x 56, the mini map at (640, 0), the
// shortcut bar at (0, 554) and the system menu at (0, 0).
TEST_F(HeadlessPlayWindows, AfterABattleTheFieldsWindowsStandWhereTheyStoodBefore) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  // The field's step runs once the floor's first data is in.
  const auto playing = [&] {
    return Mode() == kModePlayMain &&
           dynamic_cast<CTaskPlayMain*>(Context()->m_pTaskSys->FindTask(CTaskPlayMain::kTaskId)) != nullptr;
  };
  ASSERT_TRUE(Until(playing, 600)) << "the field's play began";
  Settle(30);
  const std::vector<int> target{470, 3, 164, 56}, shortcuts{0, 554, 312, 46};
  EXPECT_EQ(Place(kWndTarget), target);
  EXPECT_EQ(Place(kWndScut), shortcuts);
  // The mini map's and the system menu's sizes are their own (view mode, buttons).
  const std::vector<int> map = Place(kWndMiniMap), menu = Place(kWndSysMenu);
  const auto corner = [](const std::vector<int>& place) {
    return std::vector<int>(place.begin(), place.begin() + 2);
  };
  ASSERT_EQ(map.size(), 4u);
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(corner(map), (std::vector<int>{640, 0}));
  EXPECT_EQ(corner(menu), (std::vector<int>{0, 0}));

  servers->m_Game.m_Battle.Start(-1, -1);
  ASSERT_TRUE(Until([&] { return Mode() == kModeBattle && IsShown(kWndBtlScut); }, 600));
  const CMyCharaDataCl& own = *Context()->m_pMyCharaData;
  const std::vector<int> held{own.m_nViewX + own.m_nViewWidth - 120, own.m_nViewY, 120, 56};
  EXPECT_EQ(Place(kWndTarget), held) << "the target frame in the field view's top right corner";
  EXPECT_FALSE(IsShown(kWndMiniMap));
  EXPECT_FALSE(IsShown(kWndScut));

  ASSERT_TRUE(Until(playing, 6000)) << "the field plays again";
  Settle(30);
  EXPECT_EQ(Place(kWndTarget), target);
  EXPECT_EQ(Place(kWndMiniMap), map);
  EXPECT_EQ(Place(kWndScut), shortcuts);
  EXPECT_EQ(Place(kWndSysMenu), menu);
  EXPECT_EQ(0, CloseWithoutQuestion());
}

// The passer-by in the own party: its row in the party window draws its two
// gauges in the sample's gauge skin, 128 wide, the first (HP, full) from
// the row's 12th line, the second (TP, 24 of 40: 76 pixels) from its 20th
// over the first one's last four lines. Each filled part has 2-pixel caps.
TEST_F(HeadlessPlayWindows, APartyMembersRowDrawsItsHpAndTpGauges) {
  using loopback::LoopbackGameServer;
  servers->m_Game.m_dwWalkerPeriodMs = 8000;
  servers->m_Game.m_dwWalkerStandMs = 60000;
  ASSERT_NO_FATAL_FAILURE(EnterField());
  const uint64_t walker = servers->m_Game.m_qwWalkerId;
  ASSERT_TRUE(Until([&] { return Context()->m_pActorManager->Find(walker) != nullptr; }, 600));
  ASSERT_TRUE(Context()->m_pParty->SendInvite(walker));
  auto* frame = static_cast<CGWPartyFrame*>(TopFrame(kWndParty));
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Until([&] { return IsShown(kWndParty) && frame->PartyView().RowCount() == 1; }, 600));
  Settle(120);
  const CGWPartyMemberWnd& row = *frame->PartyView().Row(0);
  ASSERT_EQ(row.GetMemberId(), walker);
  const RECT& hp = row.Gauge(0).WindowRect();
  const RECT& tp = row.Gauge(1).WindowRect();
  const RECT& place = row.WindowRect();
  ASSERT_EQ(
      std::vector<LONG>({hp.left - place.left, hp.top - place.top, hp.right - hp.left, hp.bottom - hp.top}),
      std::vector<LONG>({0, 12, 128, 12}));
  ASSERT_EQ(std::vector<LONG>({tp.left - place.left, tp.top - place.top}), std::vector<LONG>({0, 20}));
  const int fill = 128 * int(LoopbackGameServer::kWalkerGaugeB) / int(LoopbackGameServer::kWalkerGaugeBMax);
  ASSERT_EQ(fill, 76);
  const struct {
    const char* what;
    int x, y;
    uint32_t colour;
  } points[] = {
      {"HP's left cap", hp.left, hp.top + 4, zorvtest::kGaugeHpCap},
      {"HP's middle", hp.left + 64, hp.top + 4, zorvtest::kGaugeHp},
      {"HP's right cap", hp.right - 1, hp.top + 4, zorvtest::kGaugeHpCap},
      {"TP's left cap", tp.left + 1, tp.top + 6, zorvtest::kGaugeTpCap},
      {"TP's middle", tp.left + fill / 2, tp.top + 6, zorvtest::kGaugeTp},
      {"TP's right cap", tp.left + fill - 1, tp.top + 6, zorvtest::kGaugeTpCap},
      {"the back past TP", tp.left + (fill + 128) / 2, tp.top + 6, zorvtest::kGaugeBack},
      {"the back's right cap", tp.right - 1, tp.top + 6, zorvtest::kGaugeBackCap},
  };
  for (const auto& point : points)
    EXPECT_TRUE(ColourNear(Shown(point.x, point.y), point.colour & 0xFFFFFF))
        << point.what << " at " << point.x << "," << point.y << " shows " << std::hex
        << Shown(point.x, point.y);
  EXPECT_EQ(0, CloseWithoutQuestion());
}

}  // namespace

namespace {

// The status box draws HP and TP as value over maximum in the sample's
// status-bar gauges: HP 60 of 120 fills half its 129-pixel bar and leaves the
// groove showing beyond; TP 0 of 40 shows the groove alone. A battle keeps
// the maxima the field had.
TEST_F(HeadlessPlayWindows, TheStatusBoxsGaugesShowValueOverMaximum) {
  servers->m_Game.m_anOwnGaugeA[0] = 60;
  servers->m_Game.m_anOwnGaugeB[0] = 0;
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_TRUE(Until([&] { return IsShown(kWndStatusBox); }, 600));
  Settle(120);
  const RECT& c = TopFrame(kWndStatusBox)->ClientRectScreen();
  const int x0 = c.left + 2, hpRow = c.top + 10 + 4, tpRow = c.top + 36 + 4, fill = 129 / 2;
  const struct {
    const char* what;
    int x, y;
    uint32_t colour;
  } points[] = {
      {"HP's fill", x0 + fill / 2, hpRow, zorvtest::kStatusBarHp},
      {"HP's groove past the fill", x0 + fill + 20, hpRow, zorvtest::kStatusBarGroove},
      {"TP's groove", x0 + 20, tpRow, zorvtest::kStatusBarGroove},
  };
  for (const auto& point : points)
    EXPECT_TRUE(ColourNear(Shown(point.x, point.y), point.colour & 0xFFFFFF))
        << point.what << " at " << point.x << "," << point.y << " shows " << std::hex << Shown(point.x, point.y);

  servers->m_Game.m_Battle.Start(-1, -1);
  ASSERT_TRUE(Until([&] { return Mode() == kModeBattle; }, 600));
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain; }, 9000)) << "the field plays again";
  const CCharaStatus& status = Context()->m_pActorManager->GetOwnActor()->GetStatus();
  EXPECT_EQ(120, status.m_nGaugeAMax);
  EXPECT_EQ(40, status.m_nGaugeBMax);
  EXPECT_EQ(0, CloseWithoutQuestion());
}

}  // namespace
