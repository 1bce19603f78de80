// The elemental synthesis window in the field: opened by message 325, the
// material and the stones with the costs of the level they raise, the
// refusals of the confirmation, the request (367) pinned byte by byte, and
// the outcome (368) closing the window and answering the selection once.
#include "SynthesisFixture.h"

#include "CGWElementalRefine.h"
#include "CGWInventoryFrame.h"
#include "CGameContextCl.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CActorManagerCl.h"
#include "ItemMarkIcons.h"

#include <Net_LeBytes.h>

#include <vector>

namespace {

using namespace synthtest;

// Element stone view indices (the stone table's ids) and their level fields.
constexpr int kWaterStone = 0, kFireStone = 1, kGreenStone = 2;

// Builds the 28-byte message that opens a window: the window number at 12, the open flag as a
// single byte at 16 and two values at 20 and 24. The window hands those two back in message 213
// when it closes.
std::vector<uint8_t> Open325(uint32_t window, uint8_t open, uint32_t a, uint32_t b) {
  std::vector<uint8_t> m = loopback::GameAnswer(325, 28, 0xFFFFFFFF);
  qvk::NPutLE32(&m[12], window);
  m[16] = open;
  qvk::NPutLE32(&m[20], a);
  qvk::NPutLE32(&m[24], b);
  return m;
}

// Builds the 44-byte result message, whose outcome is its last four bytes, at 40.
std::vector<uint8_t> Outcome368(uint32_t outcome) {
  std::vector<uint8_t> m = loopback::GameAnswer(368, 44, 0xFFFFFFFF);
  qvk::NPutLE32(&m[40], outcome);
  return m;
}

class ElementalRefineTest : public SynthesisTest {
 protected:
  // Each test starts with the window already opened by the server message, not by a direct call. A
  // fatal failure here keeps the test body from running with a null or closed window.
  void SetUp() override {
    SynthesisTest::SetUp();
    elm = Context()->m_pUIManager->GetElmRefineFrm();
    ASSERT_NE(elm, nullptr);
    servers.m_Game.SendTo(0, Open325(65, 1, 0x65, 7));
    ASSERT_TRUE(Until([&] { return elm->IsOpen(); }, 200));
  }
  // Looks the record up afresh at each call, so tests do not hold a pointer across an item update.
  // The result may be null when the key is not in the list.
  CItemRecordCl* Own(uint32_t key) {
    return Context()->m_pActorManager->GetOwnActor()->m_pItems->FindByKey(Key(key));
  }
  std::u16string Text(int i) const { return TextOf(elm->Text(i)); }
  CGWElementalRefine* elm = nullptr;
};

// A stone that is not carried still has its place in the view, with count 0, so a view index names
// the same stone whatever the inventory holds. The icon offsets do not follow that index: stone 0
// uses 45 and stone 7 uses 40.
TEST_F(ElementalRefineTest, OpeningListsTheStonesWithTheCountsCarriedAndTheGlyphVials) {
  CGWIconViewCtrl& stones = elm->StoneView();
  ASSERT_EQ(stones.GetItemCount(), 8);
  EXPECT_EQ(stones.GetItem(kWaterStone)->count, 3);
  EXPECT_EQ(stones.GetItem(kFireStone)->count, 1);
  EXPECT_EQ(stones.GetItem(kGreenStone)->count, 0);
  EXPECT_EQ(stones.GetItem(kWaterStone)->iconId, GetCategoryIconIndex(8, 45));
  EXPECT_EQ(stones.GetItem(7)->iconId, GetCategoryIconIndex(8, 40)) << "the dark stone's icon offset";
  EXPECT_EQ(Text(CGWElementalRefine::kOwnedText), u"12個");
  EXPECT_EQ(Text(CGWElementalRefine::kFeeText), u"0ペルツ");
}

TEST_F(ElementalRefineTest, AMaterialShowsItsEightLevelsAndRefusalsKeepTheWindowEmpty) {
  EXPECT_FALSE(elm->SetMaterial(Key(kBread), true));
  EXPECT_EQ(LastLine(), u"このアイテムは輝素合成することができません");
  EXPECT_TRUE(elm->ItemKey().IsZero());

  // Breaking the ring separates this refusal from the bread's: the item could be a material, but
  // not in this state. The flag is cleared afterwards because the same record must be accepted
  // below.
  Own(kRing)->m_bBroken = true;
  EXPECT_FALSE(elm->SetMaterial(Key(kRing), true));
  EXPECT_EQ(LastLine(), u"破損しているアイテムは輝素合成することができません");
  Own(kRing)->m_bBroken = false;

  // Levels packed as water 8, thunder 6 ... written by hand per field.
  Own(kRing)->m_dwValueJ = 0x12345678;
  ASSERT_TRUE(elm->SetMaterial(Key(kRing), true));
  EXPECT_EQ(Text(CGWElementalRefine::kNameText), u"シルバーリング");
  // Each level is four bits of the word, but the rows do not follow the bit order. From the lowest
  // field up, 0x12345678 holds 8, 7, 6, 5, 4, 3, 2, 1; the first four rows read fields 0, 2, 4 and
  // 6 and the last four read 1, 3, 5 and 7.
  const std::u16string levels[8] = {u"8", u"6", u"4", u"2", u"7", u"5", u"3", u"1"};
  // Every row owns three texts: row i has its level at 3 + 3i and its preview at 4 + 3i.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(3 + 3 * i), levels[i]) << "element row " << i;
  EXPECT_EQ(elm->ItemView().GetItemCount(), 1);
}

TEST_F(ElementalRefineTest, AStoneShowsTheCostOfTheNextLevelUpToTheLimit) {
  struct Case {
    uint32_t levels;
    int stone;
    const char16_t* needed;
    const char16_t* fee;
    int previewText;  // -1: no preview
    const char16_t* preview;
  };
  // In these rows the fee is 10000 times the level reached: 100000 for level 10 and 30000 for
  // level 3. The first row asks for four stones while three are carried, so a cost is shown even
  // when it cannot be met; a stone with none carried shows no cost at all.
  const Case cases[] = {
      {0x00000009, kWaterStone, u"4個", u"100000ペルツ", 4, u"→10"},  // level 9: the last raise
      {0x0000000A, kWaterStone, u"0個", u"0ペルツ", -1, u""},         // level 10: none
      {0x00020000, kFireStone, u"1個", u"30000ペルツ", 10, u"→3"},    // fire at 2
      {0x00000000, kGreenStone, u"0個", u"0ペルツ", -1, u""},         // wind stone not carried
  };
  for (const Case& c : cases) {
    Own(kRing)->m_dwValueJ = c.levels;
    ASSERT_TRUE(elm->SetMaterial(Key(kRing), true));
    elm->SelectStone(c.stone);
    EXPECT_EQ(Text(CGWElementalRefine::kNeededText), c.needed) << std::hex << c.levels;
    EXPECT_EQ(Text(CGWElementalRefine::kFeeText), c.fee) << std::hex << c.levels;
    // All eight previews are read, not just the expected one, because the window is reused between
    // cases: the first case leaves an arrow in text 4 that the second must clear.
    for (int i = 0; i < 8; ++i) {
      const int text = 4 + 3 * i;
      EXPECT_EQ(Text(text), text == c.previewText ? c.preview : u"") << "preview " << i;
    }
    // The -1 of the cases without a preview is not a text index and must not reach Text().
    if (c.previewText >= 0) {
      EXPECT_EQ(elm->Text(c.previewText).GetTextColor(), 0xFFE10000u);
    }
  }
}

// The refusals are met in the order they are checked, each step removing the cause of the one
// before: no stone chosen, none of it carried, level at the limit, too little money. None of them
// may send a request.
TEST_F(ElementalRefineTest, TheButtonRefusesWithoutAStoneAnOwnedStoneRoomToRiseOrTheMoney) {
  ASSERT_TRUE(elm->SetMaterial(Key(kRing), true));
  elm->ShowConfirmBox();
  EXPECT_EQ(LastLine(), u"輝素石を選択してください。");
  elm->StoneView().SelectItem(kGreenStone);
  elm->ShowConfirmBox();
  EXPECT_EQ(LastLine(), u"輝素石の数を確認してください。");
  elm->StoneView().SelectItem(kWaterStone);
  // The record is changed without setting the material again, so the confirmation has to read the
  // level at the moment it is asked.
  Own(kRing)->m_dwValueJ = 0xA;
  elm->ShowConfirmBox();
  EXPECT_EQ(LastLine(), u"この属性をこれ以上強化する事はできません。");
  Own(kRing)->m_dwValueJ = 0x3;
  // One short of the fee for raising water from 3 to 4, which pins the comparison at its edge.
  Context()->m_pActorManager->GetOwnActor()->m_pMoney->m_dwAmount = 39999;  // the fee is 40000
  elm->ShowConfirmBox();
  EXPECT_EQ(LastLine(), u"合成に必要な手数料、またはグリフバイアルが足りません。");
  EXPECT_TRUE(GameMessages(367).empty());
}

TEST_F(ElementalRefineTest, ConfirmingSendsTheRequestAsLaidOutAndTheRiskBoxComesFromLevelFour) {
  Own(kRing)->m_dwValueJ = 0x4;  // water 4: the level reached is 5, so the risk box asks first
  ASSERT_TRUE(elm->SetMaterial(Key(kRing), true));
  elm->StoneView().SelectItem(kWaterStone);
  // Command 5200 answers the confirmation and 5201 the risk box. Since level 5 would be reached,
  // the first answer only leads to the second question, and the request leaves after that.
  elm->OnCommand(85, 5200, 1, 0, nullptr);
  PumpFrame();
  EXPECT_TRUE(GameMessages(367).empty()) << "the risk box comes first";
  elm->OnCommand(85, 5201, 1, 0, nullptr);
  const std::vector<uint8_t> sent = OnlyGameMessage(367, 44);
  ASSERT_EQ(sent.size(), 44u);
  EXPECT_EQ(qvk::NGetLE64(&sent[12]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&sent[20]), servers.m_Game.m_dwFloorId);
  // The stone is sent as a mask over its four bits in the level word, not as its index in the
  // view; water has the lowest four.
  EXPECT_EQ(qvk::NGetLE32(&sent[24]), 0x0000000Fu) << "the water field";
  // The four key words fill bytes 28 to 43, the end of the message.
  const uint32_t key[4] = {kRing, 0, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(qvk::NGetLE32(&sent[28 + 4 * i]), key[i]);
  EXPECT_FALSE(elm->IsWindowVisible(false)) << "hidden while the server works";
  EXPECT_TRUE(elm->IsOpen());
}

TEST_F(ElementalRefineTest, TheLoopbackServerRaisesTheLevelAndTheWindowClosesTwoSecondsLater) {
  ASSERT_TRUE(elm->SetMaterial(Key(kRing), true));
  elm->StoneView().SelectItem(kWaterStone);
  elm->OnCommand(85, 5200, 1, 0, nullptr);  // water 3 to 4: no risk box
  // Wait() turns positive once the outcome has arrived and its closing delay is running; before
  // that it is -1.
  ASSERT_TRUE(Until([&] { return elm->Wait() > 0; }, 200));
  EXPECT_EQ(LastLine(), u"輝素合成に成功しました。");
  // The item update may arrive apart from the outcome, so this waits on its own and tests for null
  // before reading the level.
  ASSERT_TRUE(Until([&] { return Own(kRing) != nullptr && Own(kRing)->m_dwValueJ == 4; }, 200));
  // Twelve vials were carried, so this raise costs two.
  EXPECT_EQ(Context()->m_pActorManager->GetOwnActor()->m_pItems->CountByName(u"グリフバイアル"), 10);
  ASSERT_TRUE(Until([&] { return !elm->IsOpen(); }, 300));
  // The extra frames give a second answer time to show up, so that the count of one below means
  // something.
  for (int i = 0; i < 5; ++i) PumpFrame();
  const auto answers = GameMessages(213);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&answers[0].m_Bytes[24]), 0x65u);
  EXPECT_EQ(qvk::NGetLE32(&answers[0].m_Bytes[28]), 7u);
}

TEST_F(ElementalRefineTest, OutcomesOutsideTheTableCloseAtOnceAndShortMessagesAreIgnored) {
  std::vector<uint8_t> shortMsg = Outcome368(1);
  shortMsg.resize(40);
  // The length at offset 3 is lowered along with the buffer, so the message arrives complete in
  // itself and is short only in lacking the outcome at 40.
  qvk::NPutLE16(&shortMsg[3], 40);
  servers.m_Game.SendTo(0, shortMsg);
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_TRUE(elm->IsOpen());
  EXPECT_EQ(elm->Wait(), -1);
  // With 7 there is no outcome line to leave on screen, so the window closes without the delay and
  // without the success text.
  servers.m_Game.SendTo(0, Outcome368(7));
  ASSERT_TRUE(Until([&] { return !elm->IsOpen(); }, 200));
  EXPECT_NE(LastLine(), u"輝素合成に成功しました。");
}

TEST_F(ElementalRefineTest, WhileOpenTheInventoryDropsOnlyOntoThisWindow) {
  CGWUIManager& ui = *Context()->m_pUIManager;
  uint32_t action = 0;
  int32_t slot = 0;
  const t_ItemKey ring = Key(kRing);
  // The third argument is the window dropped on: 65 is this one and 0 the field. Action -1 with a
  // true result means the drop is accepted but leaves no further action to the caller.
  EXPECT_TRUE(ui.GetItemDropAction(ring.m_adwWords, 2, 65, nullptr, &action, &slot));
  EXPECT_EQ(static_cast<int32_t>(action), -1) << "the window takes the item itself";
  EXPECT_FALSE(ui.GetItemDropAction(ring.m_adwWords, 2, 0, nullptr, &action, &slot)) << "not onto the field";
  // The same drop onto the field is allowed again after closing, which shows that the open window
  // caused the refusal.
  elm->Close();
  EXPECT_TRUE(ui.GetItemDropAction(ring.m_adwWords, 2, 0, nullptr, &action, &slot));
}

}  // namespace
