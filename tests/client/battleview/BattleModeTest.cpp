// The battle scene's mode around the loopback server's sample battle: the
// field under it keeps its actors going but not the own character's input,
// the play windows the battle takes away come back with the field, a
// background that does not load is logged and the battle goes on, the
// set-up loads the escape gauge, which stands at the timer dial's place while
// the own timer runs, balloons play once, and leaving drops the battle's
// invitations.
#include "BattlePlayFixture.h"

#include "Battle/CBtlActorCl.h"
#include "Battle/CMyCharaBattlePart.h"
#include "BnkdWriter.h"
#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorCl.h"
#include "CEmotionIconManager.h"
#include "CInvitationList.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNoticeBoard.h"
#include "CSprAnimTable.h"
#include "EmoteListWriter.h"
#include "PkdfWriter.h"
#include "SprAnimFixture.h"
#include "Ui/CGWPenInfo.h"
#include "Ui/CGWPlayWindows.h"
#include "Ui/CGWReturnHomeFrame.h"
#include "Ui/CGWUIManager.h"
#include "loopback/LoopbackBattle.h"

#include <Net_LeBytes.h>
#include <layer/headless_input.h>
#include <cstdlib>

namespace {

constexpr BYTE kDikTab = 0x0F;

class BattleModeTest : public battleplaytest::BattlePlayTest {
 protected:
  void WriteExtraFiles() override {
    BattlePlayTest::WriteExtraFiles();
    // The figures of the two variants (images 0 and 6, 40 x 64 cut from
    // 64 x 64), the left one in a colour of its own.
    std::vector<zorvtest::BnkdImage> escape;
    for (int i = 0; i < CEscapeAnim::kImages; ++i) {
      const bool figure = i == 0 || i == 6;
      escape.push_back(zorvtest::BnkdSolid("escape_0" + std::to_string(i) + ".tga", figure ? 64 : 8,
                                           figure ? 64 : 8, i == 0 ? kLeftFigure : 0xFF808080));
    }
    folder_->Write("data/resource/escape.bnd", zorvtest::BuildBnkd(escape));
    folder_->Write("data/resource/emotion.bnd",
                   zorvtest::BuildBnkd({zorvtest::BnkdSolid("red", 8, 8, 0xFFFF0000)}));
    folder_->Write("data/resource/emotionamd.pkd",
                   zorvtest::BuildPkdf({{"bikkuri.amd", zorvtest::ImageZeroAnim(4)}}));
    folder_->Write("data/resource/EmoteBalloonList.bin",
                   zorvtest::BuildEmoteBalloonList({{101001, "bikkuri.amd"}}));
  }
  static constexpr uint32_t kLeftFigure = 0xFF30D0B0;
  // The battle over without a result to show: the scene returns to the
  // field at once.
  void EndBattle() {
    Context()->m_pMyCharaData->m_dwBattleState = 2;
    ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }, 600));
  }
  size_t Count(uint16_t type) const { return GameMessages(type).size(); }
  CGWButtonCtrl& ReturnHomeButton() {
    auto* frame = static_cast<CGWReturnHomeFrame*>(Context()->m_pUIManager->GetPlayWindow(kWndReturnHome));
    EXPECT_NE(frame, nullptr);
    return frame->ReturnButton();
  }
  bool ReturnHomeEnabled() { return (ReturnHomeButton().GetStyle() & GWS_DISABLED) == 0; }
  static std::vector<uint8_t> Invitation(uint32_t dwId, uint64_t qwBattle) {
    std::vector<uint8_t> m(CInvitationList::kArriveFixedSize + 2, 0);
    qvk::NPutLE16(&m[1], CInvitationList::kTypeArrive);
    qvk::NPutLE16(&m[3], static_cast<uint16_t>(m.size()));
    qvk::NPutLE64(&m[16], qwBattle);
    qvk::NPutLE64(&m[24], playintest::kOtherId);
    qvk::NPutLE64(&m[32], playintest::kCharaId);
    qvk::NPutLE32(&m[44], dwId);
    return m;
  }
};

// Under the battle the own character's field input does not run: a click, a
// right drag, Tab and the wheel pick no field character (no check request,
// no walk), Tab asks for one battle target only, and the field's
// zoom stays.
TEST_F(BattleModeTest, TheFieldTakesNoInputUnderTheBattle) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  const POINT cell = Context()->m_pActorManager->GetOwnActor()->GetCellPos();
  ASSERT_NE(AppearOther(cell.x + 1, cell.y), nullptr) << "a field character to pick beside the own one";
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  CBattleInstanceCl& battle = *FindSceneBattle();
  ASSERT_TRUE(Until([&] { return !battle.IsOpening(); }, 300)) << "the opening pan ends";
  for (int i = 0; i < 10; ++i) PumpFrame();
  const CMyCharaDataCl& data = *Context()->m_pMyCharaData;
  const float zoom = CActorAccessorCl_InputOwnPC::GetZoom(data);
  const size_t targets = Count(78), moves = Count(66);
  layer::headless::DeviceKey(kDikTab, true);
  PumpFrame();
  layer::headless::DeviceKey(kDikTab, false);
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_EQ(Count(78), targets + 1) << "Tab asks for one target, the battle's";
  for (int button : {0, 1}) {
    layer::headless::MouseMove(window_, 420, 300);
    PumpFrame();
    layer::headless::DeviceMouseButton(button, true);
    PumpFrame();
    layer::headless::DeviceMouseMotion(30, 10);
    PumpFrame();
    layer::headless::DeviceMouseButton(button, false);
    for (int i = 0; i < 10; ++i) PumpFrame();
  }
  layer::headless::DeviceMouseWheel(120);
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_EQ(Count(198), 0u) << "no field character checked";
  EXPECT_EQ(Count(66), moves) << "no field walk";
  EXPECT_FLOAT_EQ(CActorAccessorCl_InputOwnPC::GetZoom(data), zoom);
}

// The return-home button is off and the quest window hidden while the
// battle runs; the field turns the button on again.
TEST_F(BattleModeTest, TheBattleTakesTheReturnHomeButtonAndTheQuestWindowAway) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  CGWPenInfo* quest = Context()->m_pUIManager->GetPenInfoFrm();
  ASSERT_NE(quest, nullptr);
  quest->ShowWindow(GW_SW_NORMAL);
  ASSERT_TRUE(ReturnHomeEnabled());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  PumpFrame();
  EXPECT_FALSE(ReturnHomeEnabled());
  EXPECT_FALSE(quest->IsWindowVisible(false));
  ASSERT_NO_FATAL_FAILURE(EndBattle());
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_TRUE(ReturnHomeEnabled());
}

// A background that cannot be set up leaves its line in the log; the
// battle goes on in front of black.
TEST_F(BattleModeTest, ABackgroundThatFailsIsLoggedAndTheBattleGoesOn) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  servers.m_Game.m_Battle.m_nBackgroundId = -1;
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_NE(Log().find(u"戦闘ＢＧ初期化失敗: ID=-1"), std::u16string::npos);
  EXPECT_EQ(Mode(), kModeBattle);
  EXPECT_NE(FindSceneBattle(), nullptr);
}

// The client asks for the battle's commands (159) once the opening pan is
// over, and once only.
TEST_F(BattleModeTest, TheCommandsAreAskedForOnceAfterTheOpeningPan) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  CBattleInstanceCl& battle = *FindSceneBattle();
  for (int i = 0; i < 400 && battle.IsOpening(); ++i) {
    EXPECT_EQ(Count(159), 0u) << "not during the opening pan";
    PumpFrame();
  }
  ASSERT_FALSE(battle.IsOpening());
  for (int i = 0; i < 60; ++i) PumpFrame();
  EXPECT_EQ(Count(159), 1u);
}

// The battle's set-up loads the escape gauge's images.
TEST_F(BattleModeTest, TheSetUpLoadsTheEscapeGauge) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  for (int i = 0; i < 5; ++i) PumpFrame();
  ASSERT_NE(GetMyCharaBattlePart(), nullptr);
  EXPECT_TRUE(GetMyCharaBattlePart()->m_Escape.IsLoaded());
}

// The own fighter's timer shows as the escape gauge at the timer dial's
// place, (70, 240) in the view while the fighter stands left of 800: the
// left variant's figure (40 x 64, its feet on the point) stands there, and
// goes with the timer. The play windows may dim it: the figure's pixels are
// its colour times one factor.
TEST_F(BattleModeTest, TheEscapeGaugeStandsAtTheTimerDialWhileTheOwnTimerRuns) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  CBtlActorCl* own = FindOwnBattleActor();
  ASSERT_NE(own, nullptr);
  ASSERT_LT(own->m_fX, 800.0f);
  const CMyCharaDataCl& data = *Context()->m_pMyCharaData;
  const auto figurePixels = [&](float gauge) {
    for (int i = 0; i < 5; ++i) {
      own->m_fActionGauge = gauge;
      PumpFrame();
    }
    own->m_fActionGauge = gauge;
    const std::vector<uint32_t> frame = Shown();
    int n = 0;
    for (int y = 240 - 64; y < 240; ++y)
      for (int x = 70 - 20; x < 70 + 20; ++x) {
        const uint32_t c = frame[size_t(y + data.m_nViewY) * 800 + size_t(x + data.m_nViewX)];
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        n += g >= 0x40 && std::abs(r * 0xD0 - g * 0x30) <= 3 * 0xD0 &&
             std::abs(b * 0xD0 - g * 0xB0) <= 3 * 0xD0;
      }
    return n;
  };
  EXPECT_GE(figurePixels(180.0f), 40 * 64 * 3 / 4);
  EXPECT_EQ(figurePixels(0.0f), 0) << "no timer, no gauge";
}

// A balloon shown over a fighter during the battle plays once and goes: the
// battle steps the balloons as the field does.
TEST_F(BattleModeTest, ABalloonShownInBattlePlaysOnceAndGoes) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  const CBtlActorCl* own = FindOwnBattleActor();
  ASSERT_NE(own, nullptr);
  CEmotionIconManager& balloons = *Context()->m_pEmotionIcons;
  ASSERT_NE(balloons.Show(own->m_qwUid, 10201001), nullptr);
  EXPECT_TRUE(Until([&] { return balloons.Find(own->m_qwUid) == nullptr; }, 120));
  EXPECT_EQ(Mode(), kModeBattle);
}

// The battle's ground marker is shown from its start and goes with the
// battle.
TEST_F(BattleModeTest, LeavingTakesTheGroundMarkerAway) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  const CSprAnimTable& marks = *Context()->m_pMyCharaData->m_pMarkAnims;
  EXPECT_NE(marks.GetInstance(), nullptr);
  ASSERT_NO_FATAL_FAILURE(EndBattle());
  EXPECT_EQ(marks.GetInstance(), nullptr);
}

// A battle starts with no notice of an earlier one left on its board.
TEST_F(BattleModeTest, ABattleStartsWithAnEmptyNoticeBoard) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  CNoticeBoard& board = *GetMyCharaManagers()->m_pNotices;
  board.AddNotice(u"ゴブリンが逃走しました。", 0xFFFFFFFF, 1.0f, 120, true, 4);
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_TRUE(board.GetNotices().empty());
}

// Leaving the battle answers and drops the invitations into it; others
// stay.
TEST_F(BattleModeTest, LeavingDropsTheBattlesInvitations) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  CInvitationList& invitations = *Context()->m_pInvitations;
  for (const auto& [id, battle] : {std::pair<uint32_t, uint64_t>{7, loopback::LoopbackBattle::kBattleId}, std::pair<uint32_t, uint64_t>{8, 0xB0000000FFull}}) {
    const std::vector<uint8_t> m = Invitation(id, battle);
    ASSERT_TRUE(invitations.OnInvite(m.data(), static_cast<uint32_t>(m.size())));
  }
  ASSERT_NO_FATAL_FAILURE(EndBattle());
  ASSERT_EQ(invitations.GetEntries().size(), 1u);
  EXPECT_EQ(invitations.GetEntries().front().dwId, 8u);
  const auto answers = GameMessages(CInvitationList::kTypeAnswer);
  ASSERT_EQ(answers.size(), 1u) << "the dropped one is declined";
}

// A server that falls silent in the middle of a battle does not keep the
// player in it: the request it leaves unanswered gives up and play ends
// with the error display.
TEST_F(BattleModeTest, ASilentServerEndsTheBattleScene) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  servers.m_Game.m_bSilent = true;
  clockStepMs = 1000;
  EXPECT_TRUE(Until([&] { return Mode() == kModeErrorDisplay; }, 900)) << "mode " << Mode();
  clockStepMs = 16;
  EXPECT_EQ(FindSceneBattle(), nullptr);
}

// A link that breaks in the middle of a battle does not leave the player in
// it: play ends with the error display.
TEST_F(BattleModeTest, ALostLinkEndsTheBattleScene) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  servers.m_Game.DropClients();
  EXPECT_TRUE(Until([&] { return Mode() == kModeErrorDisplay; }, 900)) << "mode " << Mode();
  EXPECT_EQ(FindSceneBattle(), nullptr);
}

}  // namespace
