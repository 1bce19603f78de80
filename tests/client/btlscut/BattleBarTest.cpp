// The battle's command panel, the skill-name banner, the skill information
// window and the skill deck in the running field against the loopback game
// server: the panel shows with a battle and its auto switch asks the server
// (174) and follows its answer (175); the banner slides in and goes; the
// information window asks for a technique's details once (323) and shows the
// answer (324); the deck shows the server's slots and copies a technique onto
// a shortcut slot (99).
#include "../playin/PlayInFixture.h"
#include "AssertRecorder.h"

#include "Battle/CBtlDamageFont.h"
#include "CGWBtlScutFrame.h"
#include "CGWScutFrame.h"
#include "CGWSkillDeck.h"
#include "CGWSkillInfo.h"
#include "CGWSkillNameFrame.h"
#include "CGWTechFrame.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "GameModes.h"
#include "MsgText.h"
#include "loopback/LoopbackBattle.h"
#include "loopback/SampleTechniques.h"
#include "t_ScutEntry.h"
#include "t_TechRecord.h"

#include <Net_LeBytes.h>

#include <cstring>
#include <memory>

namespace {

using playintest::PlayInTest;

// Checks the battle windows at two levels. The fixture tests enter the field against the loopback
// server, call window handlers or data objects directly, pump frames where an answer is due, and
// compare window state, received messages or both. The plain tests at the end call static helpers
// and need neither server nor window. SetUp gives the server its technique list and answer flag
// before EnterField, and fetches the bar after it. Received messages add up over a test, so a
// check for a single one has to come before a second is sent.
class BattleBarTest : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_OwnLists = loopback::SampleTechniqueRecords();
    servers.m_Game.m_BattleBar.m_bAnswer = true;
    ASSERT_NO_FATAL_FAILURE(EnterField());
    bar = Ui().GetBtlScutFrm();
    ASSERT_NE(bar, nullptr) << "the battle bar stands in the window table";
  }
  CGWUIManager& Ui() { return *Context()->m_pUIManager; }
  const CMyCharaDataCl& Own() { return *Context()->m_pMyCharaData; }
  // Hands the click notification straight to the bar with the switch as its sender. No mouse
  // position is involved, so it can be called while the bar is hidden.
  void ClickAuto() { bar->OnCommand(GWCHN_CLICKED, CGWBtlScutFrame::kAutoId, 0, 0, &bar->AutoSwitch()); }
  static std::vector<uint32_t> WordsOf(const std::vector<uint8_t>& m, size_t from, size_t count) {
    std::vector<uint32_t> out;
    // The bound stops at the last whole word, so a message that is too short gives a shorter
    // vector and fails the comparison instead of being read past its end.
    for (size_t i = 0; i < count && from + 4 * i + 4 <= m.size(); ++i) out.push_back(qvk::NGetLE32(&m[from + 4 * i]));
    return out;
  }

  // Borrowed from the UI manager. It stays null if entering the field fails, since SetUp returns
  // at that point.
  CGWBtlScutFrame* bar = nullptr;
};

TEST_F(BattleBarTest, ThePanelShowsWithTheBattleAndItsAutoSwitchFollowsTheServer) {
  EXPECT_FALSE(bar->IsWindowVisible(false)) << "hidden in the field";
  ClickAuto();
  // A message would need some frames to reach the server, so the absence of one means something
  // only after pumping.
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(174).empty()) << "outside a battle the switch sends nothing";

  // The play-in data carry no battle music: its opening is reported.
  testsupport::ExpectAssert("DX9_CNDsBgmManager.cpp: bOpen", testsupport::kOneOrMore);
  servers.m_Game.m_Battle.Start(-1, -1);
  ASSERT_TRUE(Until([&] { return Mode() == kModeBattle && bar->IsWindowVisible(false); }, 600));
  RECT window;
  bar->GetWindowRect(&window);
  EXPECT_EQ(window.left, Own().m_nViewX);
  EXPECT_EQ(window.top, Own().m_nViewY + 430) << "the panel sits 430 pixels down the field view";
  EXPECT_EQ(bar->GetSettingsWidth(), 114) << "auto-mode type 1: the narrow settings strip";
  EXPECT_FALSE(bar->List(1).IsWindowVisible(false));
  EXPECT_FALSE(bar->List(2).IsWindowVisible(false));
  EXPECT_EQ(bar->AutoSwitch().GetCheck(), 0);

  ClickAuto();
  // The 36 bytes end with the battle id in bytes 24 to 31 and the requested state in bytes 32 to
  // 35.
  const std::vector<uint8_t> on = OnlyGameMessage(174, 36);
  ASSERT_FALSE(on.empty());
  EXPECT_EQ(qvk::NGetLE64(&on[24]), loopback::LoopbackBattle::kBattleId);
  EXPECT_EQ(qvk::NGetLE32(&on[32]), 1u) << "auto off: the auto-mode type is asked for";
  ASSERT_TRUE(Until([&] { return bar->AutoSwitch().GetCheck() == 2; }, 200))
      << "the server's state 1 (175) shows as the switch's third state";
  EXPECT_EQ(bar->AutoSwitch().Text(), GetMsgText(9100));

  ClickAuto();
  // The first request is still in the list, so the test waits for a count of two and reads the
  // second entry.
  ASSERT_TRUE(Until([&] { return GameMessages(174).size() == 2; }, 200));
  EXPECT_EQ(qvk::NGetLE32(&GameMessages(174)[1].m_Bytes[32]), 0u) << "auto on: switching off sends 0";
  ASSERT_TRUE(Until([&] { return bar->AutoSwitch().GetCheck() == 0; }, 200));
  EXPECT_EQ(bar->AutoSwitch().Text(), GetMsgText(9101));
}

TEST_F(BattleBarTest, TheSkillNameSlidesInHoldsAndGoes) {
  CBtlDamageFont font;
  font.ShowSkillName(u"ほのおの矢", 1);
  CGWSkillNameFrame* banner = font.GetSkillNameFrame();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->GetCtrlID(), uint32_t(kWndSkillName));
  EXPECT_TRUE(banner->IsWindowVisible(false));
  EXPECT_EQ(banner->GetSide(), 1);
  // Measured from the left edge of the field view, so the expected positions hold wherever that
  // view lies in the window.
  const auto left = [&] {
    RECT rc;
    banner->GetWindowRect(&rc);
    return rc.left - Own().m_nViewX;
  };
  EXPECT_EQ(left(), 440);
  // The slide starts at 440 and moves 10 a call: 19 calls give 440 - 190 = 250, and the 20th
  // reaches 240 and changes the state from sliding to holding.
  for (int i = 0; i < 19; ++i) font.Update();
  EXPECT_EQ(font.GetSlideState(), 1);
  EXPECT_EQ(left(), 250);
  font.Update();
  EXPECT_EQ(font.GetSlideState(), 2) << "20 frames of 10 pixels";
  EXPECT_EQ(left(), 240);
  // The hold has its own count, starting after the slide: 59 more calls leave the banner up and
  // the 60th hides it, 80 calls after it was shown.
  for (int i = 0; i < 59; ++i) font.Update();
  EXPECT_TRUE(banner->IsWindowVisible(false));
  font.Update();
  EXPECT_FALSE(banner->IsWindowVisible(false)) << "hidden after 60 frames";
  EXPECT_EQ(font.GetSlideState(), 0);

  // The banner window outlives its hiding and is used again, so the side and the position must
  // both be set afresh for the new name.
  font.ShowSkillName(u"いなずま斬り", 0);
  EXPECT_EQ(font.GetSkillNameFrame(), banner) << "one banner for the battle";
  EXPECT_EQ(banner->GetSide(), 0);
  EXPECT_EQ(left(), 440) << "a new name restarts the slide";
}

TEST_F(BattleBarTest, SkillInformationAsksForTheDetailsOnceAndShowsThem) {
  CGWSkillInfo* info = Ui().GetSkillInfoFrm();
  ASSERT_NE(info, nullptr);
  info->ShowSkill(loopback::kSampleBattleTech1, 0, true, 0);
  EXPECT_TRUE(info->IsWindowVisible(false));
  EXPECT_EQ(info->Line(0).Text(), u"ほのおの矢");
  // Searching backwards from position 0 can match only at the start, so this tests the label and
  // leaves the cost after it open.
  EXPECT_EQ(info->Line(1).Text().rfind(u"消費TP:", 0), 0u);
  EXPECT_EQ(info->Line(2).Text(), u"種類:アクティブ");
  EXPECT_EQ(info->Line(3).Text(), u"スロット占有数:1");
  // The wait below reads the last line of this list, which needs at least one line to be there.
  ASSERT_GE(info->Description().GetLineCount(), 2);
  const std::vector<uint8_t> asked = OnlyGameMessage(323, 24);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(WordsOf(asked, 12, 2), (std::vector<uint32_t>{loopback::kSampleBattleTech1, 3}))
      << "the description and the effects are asked for";
  EXPECT_EQ(asked[20], 0) << "the own list";

  const auto lines = [](CGWMsgTextListCtrl& list) {
    std::vector<std::u16string> out;
    for (int i = 0; i < list.GetLineCount(); ++i) out.push_back(list.GetLine(i).m_strText);
    return out;
  };
  // The last line reads "fetching data..." until the answer arrives, so its replacement is the
  // sign that the details are in.
  ASSERT_TRUE(Until([&] { return lines(info->Description()).back() != u"データ取得中..."; }, 200));
  EXPECT_EQ(lines(info->Description()),
            (std::vector<std::u16string>{u"説明:", u"炎の矢を放ち、敵ひとりに火の傷を与える。"}));
  EXPECT_EQ(lines(info->Effects()),
            (std::vector<std::u16string>{u"敵ひとりに火の攻撃:", u"攻撃 3上昇", u"攻撃 10%上昇"}))
      << "an effect with a value and a percent gives two lines";

  // The same technique is shown a second time, and the frames give a repeated request time to
  // arrive, so a count still at one proves none was sent.
  info->ShowSkill(loopback::kSampleBattleTech1, 0, true, 0);
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_EQ(GameMessages(323).size(), 1u) << "details at hand are not asked for again";
}

TEST_F(BattleBarTest, TheDeckShowsTheServersSlotsAndCopiesATechniqueOntoTheBar) {
  CScutDataCl& deck = *Context()->m_pMyCharaData->m_pManagerSet->m_pSkillDeck;
  deck.m_dwCounter = 4;
  // Slots 0 and 1 share one technique and slot 2 holds another, so a single connector is due, at
  // slot 0. Slot 3 stays empty but still counts as open, as the counter is 4.
  for (uint32_t slot : {0u, 1u, 2u}) {
    auto entry = std::make_unique<t_ScutEntry>();
    entry->SetTech(slot < 2 ? loopback::kSampleBattleTech2 : loopback::kSampleBattleTech1);
    deck.Put(0, slot, std::move(entry));
  }
  auto* tech = dynamic_cast<CGWTechFrame*>(Ui().GetPlayWindow(kWndTech));
  auto* field = dynamic_cast<CGWScutFrame*>(Ui().GetPlayWindow(kWndScut));
  ASSERT_TRUE(tech != nullptr && field != nullptr);
  // The entries were put into the data directly, so the window is told to take up the new deck
  // size before it is read.
  tech->RefreshDeckSize();
  CGWSkillDeck& view = tech->Deck();
  EXPECT_EQ(view.GetSlotCount(), 4);
  EXPECT_EQ(view.SlotView().GetItemCount(), 4) << "closed slots take no icon";
  EXPECT_EQ(CGWSkillDeck::Connectors(), std::vector<int>{0}) << "the cost-2 technique joins slots 1 and 2";

  field->ShowWindow(1);
  PumpFrame();
  RECT slot;
  field->SlotView().GetItemRect(&slot, 5);
  // The item rectangle is relative to the slot view, while the pointer is placed in screen
  // coordinates.
  field->SlotView().ClientToScreenRect(&slot);
  PointAt((slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
  // The command carries just the dragged deck slot, 2; where it lands is taken from the pointer,
  // which therefore has to be placed first.
  view.OnCommand(GWIVN_DROP, 2, 0, 0, &view.SlotView());
  const std::vector<uint8_t> set = OnlyGameMessage(99, 52);
  ASSERT_FALSE(set.empty()) << "copying onto a shortcut slot needs no deck editing";
  // The six words fill the message from byte 28 to its end at 52. The third, 2, matches the
  // dragged deck slot and the last, 5, the shortcut slot under the pointer.
  EXPECT_EQ(WordsOf(set, 28, 6), (std::vector<uint32_t>{0x20000, 0, 2, 0x200, 0, 5}));

  PointAt(400, 250);  // the empty field
  view.OnCommand(GWIVN_DROP, 2, 0, 0, &view.SlotView());
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(101).empty()) << "without deck editing a technique is not taken off";
}

TEST(BattleBarRules, TheReliefGlowRisesAndFallsOnceEverySecond) {
  // g = v * 50 / 100 with v = (t - 512) / 2 rising over 512..767 and
  // (256 - (t - 768)) / 2 falling over 768..1023, t the time modulo 1024.
  const std::pair<uint32_t, uint32_t> table[] = {{0, 0},     {511, 0},    {512, 0},   {600, 22},
                                                 {767, 63},  {768, 64},   {1000, 6},  {1023, 0},
                                                 {1024, 0},  {1624, 22},  {2048 + 768, 64}};
  for (const auto& [ms, grey] : table) EXPECT_EQ(CGWBtlScutFrame::ReliefGlow(ms), grey) << ms;
}

TEST(BattleBarRules, TheRibbonsCentreOnTheBannerWithAtLeastThirtyPixels) {
  const RECT window{440, 112, 760, 168};  // 320 x 56, its centre x 600
  struct Case {
    int textWidth;
    int centre;
  };
  // In these rows the centre is the text width less 96, rounded up to an even number and never
  // under 30: 127 gives 31 and so 32, 200 gives 104. An even width splits equally about x 600, so
  // a centre of 32 runs from 584 to 616 and the side ribbons reach out to 504 and 696.
  for (const Case& c : {Case{0, 30}, Case{125, 30}, Case{126, 30}, Case{127, 32}, Case{131, 36}, Case{200, 104}}) {
    RECT parts[3];
    CGWSkillNameFrame::RibbonRects(window, c.textWidth, parts);
    const int x0 = 600 - c.centre / 2;
    EXPECT_EQ(parts[1].left, x0) << c.textWidth;
    EXPECT_EQ(parts[1].right, x0 + c.centre) << c.textWidth;
    EXPECT_EQ(parts[0].left, x0 - 80);
    EXPECT_EQ(parts[2].right, x0 + c.centre + 80);
    EXPECT_EQ(parts[0].top, 117);
    EXPECT_EQ(parts[2].bottom, 165);
  }
}

TEST(BattleBarRules, EffectLinesNameTheirKind) {
  // A technique entry holds plain 32-bit words, so the float's bits are copied over unchanged; a
  // cast would convert the number instead.
  const auto word = [](float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
  };
  struct Case {
    uint32_t kind;
    float value, percent;
    std::u16string first, second;
  };
  // Values are rounded for display, 2.6 to 3 and 0.4 to 0, but a line is dropped only when the
  // value itself is zero, so 0.4 percent still shows as 0%. Kind 17 is named with the word for
  // "error", and kind 16 with two zeros gives no line.
  const Case cases[] = {
      {14, 20.0f, 0.0f, u"最大HP 20上昇", u""},
      {41, 0.0f, 7.0f, u"", u"麻痺耐性 7%上昇"},
      {22, 2.6f, 0.4f, u"命中 3上昇", u"命中 0%上昇"},
      {17, 1.0f, 0.0f, u"エラー 1上昇", u""},
      {16, 0.0f, 0.0f, u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string lines[2];
    CGWSkillInfo::EffectLines(t_TechEntry{{c.kind, word(c.value), word(c.percent)}}, lines);
    EXPECT_EQ(lines[0], c.first) << c.kind;
    EXPECT_EQ(lines[1], c.second) << c.kind;
  }
}

}  // namespace
