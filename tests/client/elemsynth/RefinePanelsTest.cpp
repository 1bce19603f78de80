// The item synthesis window with its panels against the loopback samples:
// materials dropped onto slots A and B, the list request (369) and the
// synthesis request (371) pinned byte by byte, the tabs, the glyph vial
// panel's texts, the effect lines' open and covered state, the material
// slots under the cursor.
#include "SynthesisFixture.h"

#include "CGWRefine.h"
#include "CGWTabInfo.h"
#include "CGameContextCl.h"
#include "CActorManagerCl.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"

#include <Net_LeBytes.h>

#include <vector>

namespace {

using namespace synthtest;

// Builds the opening message for the given window with the open flag already set; the last two
// values are fixed because no test in this group reads them back.
std::vector<uint8_t> Open325(uint32_t window) {
  std::vector<uint8_t> m = loopback::GameAnswer(325, 28, 0xFFFFFFFF);
  qvk::NPutLE32(&m[12], window);
  m[16] = 1;
  qvk::NPutLE32(&m[20], 0x67);
  qvk::NPutLE32(&m[24], 2);
  return m;
}

POINT Centre(const RECT& rc) {
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

class RefinePanelsTest : public SynthesisTest {
 protected:
  // Opens window 67 through the server message and waits for it, so each test begins with an open
  // window and no materials set by the test.
  void SetUp() override {
    SynthesisTest::SetUp();
    refine = Context()->m_pUIManager->GetRefineFrm();
    ASSERT_NE(refine, nullptr);
    servers.m_Game.SendTo(0, Open325(67));
    ASSERT_TRUE(Until([&] { return refine->IsOpen(); }, 200));
  }
  // Checks the 16 bytes of an item key at the given offset. The sample items differ in the first
  // word only, so the other three must be sent as zero.
  void ExpectKey(const std::vector<uint8_t>& m, size_t at, uint32_t w0) {
    const uint32_t words[4] = {w0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(qvk::NGetLE32(&m[at + 4 * i]), words[i]) << "key word " << i << " at " << at;
  }
  CGWRefine* refine = nullptr;
};

// Follows one synthesis to its end. The second material triggers the list request, the reply
// enables the button, confirming sends the chosen candidate, and the outcome closes the window
// after a delay. Each wait stands between a request and what its answer changes.
TEST_F(RefinePanelsTest, APairSendsTheListRequestAndTheChosenCandidateTheSynthesis) {
  ASSERT_TRUE(refine->SetMaterial(0, Key(kBlade)));
  EXPECT_TRUE(GameMessages(369).empty()) << "one material asks nothing";
  ASSERT_TRUE(refine->SetMaterial(1, Key(kCarrier)));
  const std::vector<uint8_t> list = OnlyGameMessage(369, 56);
  ASSERT_EQ(list.size(), 56u);
  EXPECT_EQ(qvk::NGetLE64(&list[12]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&list[20]), servers.m_Game.m_dwFloorId);
  // Slot A's key fills bytes 24 to 39 and slot B's 40 to 55, the end of the message. The order of
  // the slots is part of the request.
  ExpectKey(list, 24, kBlade);
  ExpectKey(list, 40, kCarrier);

  // The button stays disabled until the candidate list is in. Tabs, fee and risk come from that
  // reply, so they are read only after this wait.
  ASSERT_TRUE(Until([&] { return (refine->RefineButton().GetStyle() & GWS_DISABLED) == 0; }, 200));
  EXPECT_EQ(refine->Tabs(), 1);
  EXPECT_EQ(refine->Fee(), 10000) << "summed level 1";
  EXPECT_EQ(refine->GlyphVialsNeeded(), 1) << "one effect on each material";
  EXPECT_FALSE(refine->HasFailureRisk()) << "success rate 100";
  // With a success rate of 100 this one confirmation is enough to send the request.
  refine->OnCommand(85, 5300, 1, 0, nullptr);
  const std::vector<uint8_t> check = OnlyGameMessage(371, 60);
  ASSERT_EQ(check.size(), 60u);
  EXPECT_EQ(qvk::NGetLE64(&check[12]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&check[20]), servers.m_Game.m_dwFloorId);
  ExpectKey(check, 24, kBlade);
  ExpectKey(check, 40, kCarrier);
  // The synthesis request repeats the list request's layout and adds the candidate's id at 56,
  // which makes it 60 bytes.
  EXPECT_EQ(qvk::NGetLE32(&check[56]), 1u) << "the candidate's result id";
  ASSERT_TRUE(Until([&] { return refine->Wait() > 0; }, 200));
  EXPECT_EQ(LastLine(), u"効果合成に成功しました。");
  ASSERT_TRUE(Until([&] { return !refine->IsOpen(); }, 300));
}

TEST_F(RefinePanelsTest, MaterialsOpenTheirEffectLinesAndACarrierCoversItsFirst) {
  ASSERT_TRUE(refine->SetMaterial(0, Key(kBlade)));
  const CGWRefineItem& blade = refine->Material(0);
  EXPECT_EQ(blade.Effect(0).m_bOpen, 1);
  EXPECT_EQ(blade.Effect(0).m_bCovered, 0);
  EXPECT_EQ(blade.EffectLevel(0), 1);
  EXPECT_EQ(TextOf(blade.EffectText(0)), u"攻撃力上昇");
  EXPECT_EQ(blade.Effect(1).m_bOpen, 0);
  ASSERT_TRUE(refine->SetMaterial(1, Key(kCarrier)));
  EXPECT_EQ(refine->Material(1).Effect(0).m_bCovered, 1);

  // An item with an element level raised is refused whatever its effects.
  CItemRecordCl* ring = Context()->m_pActorManager->GetOwnActor()->m_pItems->FindByKey(Key(kRing));
  // Gives the ring the same effect the blade was accepted with, so a lack of effects cannot be
  // what refuses it.
  ring->AddEntry(101, 1, u"攻撃力上昇");
  EXPECT_FALSE(refine->SetMaterial(0, Key(kRing)));
  EXPECT_EQ(LastLine(), u"このアイテムは効果合成することができません");
}

TEST_F(RefinePanelsTest, TheGlyphVialPanelWritesItsValuesWhenDrawn) {
  ASSERT_TRUE(refine->SetMaterial(0, Key(kBlade)));
  ASSERT_TRUE(refine->SetMaterial(1, Key(kCarrier)));
  ASSERT_TRUE(Until([&] { return (refine->RefineButton().GetStyle() & GWS_DISABLED) == 0; }, 200));
  // The panel fills its texts while drawing, so the values from the reply reach them only after a
  // frame has passed.
  for (int i = 0; i < 3; ++i) PumpFrame();
  const CGWRefineGlyphVial& panel = refine->GlyphVial();
  EXPECT_EQ(TextOf(panel.OwnedText()), u"12 個");
  EXPECT_EQ(TextOf(panel.NeededText()), u"1 個");
  EXPECT_EQ(TextOf(panel.FeeText()), u"10000 ペルツ");
}

// The number of results is held to one to four tabs: 7 gives four and 0 still gives one. The
// message is handed straight to the window, so no materials or server reply are needed.
TEST_F(RefinePanelsTest, ListCountsGiveOneToFourTabsAndAClickedTabShowsItsPage) {
  std::vector<uint8_t> msg = loopback::GameAnswer(370, 36, 0xFFFFFFFF);
  qvk::NPutLE32(&msg[28], 7);  // accepted 0: only the tabs are rebuilt
  refine->OnRefineList(msg.data(), msg.size());
  ASSERT_EQ(refine->Tabs(), 4);
  const char16_t* captions[4] = {u"結果A", u"結果B", u"結果C", u"結果D"};
  for (int i = 0; i < 4; ++i) {
    CGWTabInfo info;
    ASSERT_TRUE(refine->ResultTab().GetTabInfo(i, &info));
    EXPECT_EQ(info.caption, captions[i]);
  }
  // A click must move three things together: the current result, the selected tab and the visible
  // page. The page shown before has to be hidden.
  refine->OnCommand(GWTCN_CLICK, 2, 0, 0, &refine->ResultTab());
  EXPECT_EQ(refine->CurrentResult(), 2);
  EXPECT_EQ(refine->ResultTab().GetCurTab(), 2);
  EXPECT_TRUE(refine->Result(2).IsWindowVisible(false));
  EXPECT_FALSE(refine->Result(0).IsWindowVisible(false));
  // The buffer is used again with only the count changed, which also shows that a later list takes
  // tabs away.
  qvk::NPutLE32(&msg[28], 0);
  refine->OnRefineList(msg.data(), msg.size());
  EXPECT_EQ(refine->Tabs(), 1);
}

TEST_F(RefinePanelsTest, MaterialSlotsUnderTheCursorTakeDropsAndNothingElseDoesWhileOpen) {
  const POINT a = Centre(refine->Material(0).ClientRectScreen());
  const POINT b = Centre(refine->Material(1).ClientRectScreen());
  EXPECT_EQ(refine->HitTestMaterialSlot(a), 0);
  EXPECT_EQ(refine->HitTestMaterialSlot(b), 1);
  const RECT& title = refine->ClientRectScreen();
  // This point near the title's lower left corner belongs to the window but to neither slot, so
  // being inside the window is not enough for a hit.
  EXPECT_EQ(refine->HitTestMaterialSlot(POINT{title.left + 2, title.bottom - 2}), -1);
  EXPECT_EQ(refine->HitTestMaterialSlot(POINT{-5, -5}), -1);

  CGWUIManager& ui = *Context()->m_pUIManager;
  uint32_t action = 0;
  int32_t slot = -1;
  const t_ItemKey blade = Key(kBlade);
  // Slot starts at -1 and the point is the centre of slot B, so the 1 below must come from the hit
  // test on the cursor position.
  ASSERT_TRUE(ui.GetItemDropAction(blade.m_adwWords, 2, 67, &b, &action, &slot));
  EXPECT_EQ(action, CGWUIManager::kDropMaterial);
  EXPECT_EQ(slot, 1);
  const POINT outside{title.left + 2, title.bottom - 2};
  // The target is still window 67, but the point misses both slots, and the drop is refused
  // instead of falling to the first free slot.
  EXPECT_FALSE(ui.GetItemDropAction(blade.m_adwWords, 2, 67, &outside, &action, &slot));
  // The point lies over slot B, yet the target is window 6. Both the window and the position have
  // to match for a drop to be taken.
  EXPECT_FALSE(ui.GetItemDropAction(blade.m_adwWords, 2, 6, &b, &action, &slot)) << "no shortcut while open";
}

}  // namespace
