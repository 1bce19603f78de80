// The item information window and its two panels in the play screen: the
// lines built from an item and its definition (written by hand as the
// server's definition answer), their colours by what the own character
// meets, the repeat that closes the window, the element levels and the
// refine slot descriptions asked for with message 375 and answered by 376.
#include <gtest/gtest.h>

#include "InventoryFixture.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWInventoryFrame.h"
#include "CGWItemInfoFrame.h"
#include "CItemRecordCl.h"
#include "CItemSrcParamCl.h"
#include "Item/ItemMarks.h"
#include "ItemWindowOwners.h"
#include "PlayerRecordRun.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace questiontest;
using zorvtest::PlayerRecordRun;

// Shows items in the information window and compares its lines and colours with definitions that
// DefinitionBytes writes by hand. SetUp decodes those definitions into the game's cache, and
// ShowItemInfo joins an item with the one its source id names and checks it against the own
// character's sex, job, level and money. The character starts at level 3 while the sword asks for
// 5, so a warning is there from the start. The last tests cover the element and slot panels, where
// a request goes out and its answer comes in through ForwardToItemWindows.
constexpr uint32_t kSwordId = 50001, kBareId = 50002, kUnknownId = 50003, kRobeId = 50004;
constexpr uint32_t kSword[4] = {0x5101, 0x5102, 0x5103, 0x5104};
constexpr uint32_t kNormal = CGWItemInfoFrame::kNormalColor, kWarning = CGWItemInfoFrame::kWarningColor;

// The entries with %s or %d are patterns the window fills in, so a changed text here also changes
// the expected lines below.
std::vector<zorvtest::Sms2Message> Texts() {
  return {{9205, u"アイテム情報"}, {9206, u"状態:%s"},   {9207, u"良好"},      {9208, u"破損"},
          {9209, u"価格:%s"},      {9210, u"非売品"},     {9211, u"%d"},        {9212, u"条件:%s"},
          {9213, u"Lv%d以上"},     {9214, u"%s Lv%d"},    {9215, u"男性用"},    {9216, u"女性用"},
          {9217, u"部位:%s"},      {9218, u"%s:%d"},      {9219, u"力+%d"},     {9220, u"速さ+%d"},
          {9221, u"守り%d"},       {9222, u"種類:%s"},    {9223, u"分類:%s"},   {9224, u"攻撃力+"},
          {9225, u"防御力+"},      {9231, u"説明:%s"},    {9232, u"水"},        {9233, u"雷"},
          {9234, u"火"},           {9235, u"氷"},         {9236, u"風"},        {9237, u"地"},
          {9238, u"光"},           {9239, u"闇"},         {9240, u"問い合わせ中"}, {9241, u"Lv%d"},
          {9242, u"効果:%s"},      {1326, u"武器"},
          {1958, u"攻撃"},         {1959, u"命中"},       {3002, u"刃物"},      {3003, u"鉄製"},
          {3042, u"片手剣"}};
}

// Builds one run of records that the decoder joins by the item id in each. Record 62 carries the
// numbers, 56 the type and slot, 57 the name, 63 the description and 64 one effect. The position
// of a field counts from the start of its own record.
std::vector<uint8_t> DefinitionBytes() {
  PlayerRecordRun r;
  // The sword: equipment (type 4) for slot 1; attack 12 and 3, stats C 5,
  // D 0, E -2; for men; jobs 1 from level 5 and 6 from level 1; kinds 2 and
  // 3 (value 7); weapon kind 2; two refine slots; three effects.
  r.Rec(62).At(4).U32(kSwordId).U16(12).U16(3).U16(5).U16(static_cast<uint16_t>(-2)).U16(0).U8(1).U8(2).U8(0).U8(2);
  // The two 2s are the numbers of kind pairs and job pairs that follow, so they must change
  // together with the next two lines.
  r.At(24).U32(0).U32(2).U32(2);
  r.U16(2).U16(0).U16(3).U16(7);  // kinds
  // Pairs of job and lowest level: job 1 from 5 and job 6 from 1.
  r.U16(1).U16(5).U16(6).U16(1);  // jobs
  // The type 4 lands at 32 and the slot 1 at 36; the zero at 80 stretches the record to 84 bytes.
  r.Rec(56).At(20).U32(kSwordId).At(32).U32(4).U32(1).At(80).U32(0);
  r.Rec(57).At(20).U32(kSwordId).At(28).Text(u"NAME:鉄の剣");
  r.Rec(63).At(20).U32(kSwordId).At(28).Text(u"よく切れる");
  // The first float is a flat amount and the second a percentage: 10 and 0 show as +10, while 0
  // and 25 in the last effect show as +25%.
  r.Rec(64).At(4).U32(kSwordId).U32(14).F32(10.0f).F32(0.0f);
  r.Rec(64).At(4).U32(kSwordId).U32(17).F32(1.0f).F32(1.0f);
  r.Rec(64).At(4).U32(kSwordId).U32(15).F32(0.0f).F32(25.0f);
  // A robe for women that names no jobs.
  r.Rec(62).At(4).U32(kRobeId).U16(0).U16(0).U16(0).U16(0).U16(0).U8(2).U8(0).U8(0).U8(0);
  r.At(24).U32(0).U32(0).U32(0);
  r.Rec(57).At(20).U32(kRobeId).At(28).Text(u"NAME:ローブ");
  // A definition without anything but its name.
  r.Rec(62).At(4).U32(kBareId);
  r.Rec(57).At(20).U32(kBareId).At(28).Text(u"NAME:石ころ");
  return zorvtest::DefinitionAnswer(238, r.Bytes());
}

class ItemInfoFrame : public inventorytest::InventoryFrame {
 protected:
  ItemInfoFrame() : InventoryFrame(Texts()) {}
  void SetUp() override {
    InventoryFrame::SetUp();
    own->m_adwCharaKind[1] = 1;  // sex
    own->m_adwCharaKind[5] = 1;  // job
    own->SetStatusWord0(3);      // level
    const std::vector<uint8_t> answer = DefinitionBytes();
    // The cache must be filled before an item is shown, or the window has nothing but the name to
    // print.
    game->m_pItemSrcParam->Decode(answer.data(), answer.size());
    info = manager->GetItemInfoFrm();
    ASSERT_NE(info, nullptr);
  }
  // Makes a new record with the same key on each call, so two calls give the same item to the
  // window. The price is a parameter because the shop test needs 0.
  static std::unique_ptr<CItemRecordCl> Sword(uint32_t price = 100) {
    auto item = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    std::copy(kSword, kSword + 4, base.m_Key.m_adwWords);
    base.m_dwSrcId = kSwordId;
    base.m_dwKindCode = 1;
    base.m_dwValueD = 4;
    base.m_dwValueE = 1;
    base.m_dwIconGroup = 2;
    base.m_dwBuyPrice = price;
    item->SetBase(base);
    item->SetName(u"鉄の剣");
    return item;
  }
  // Pairs each text with its colour, so one comparison covers wording, order and warnings.
  std::vector<std::pair<std::u16string, uint32_t>> Lines() const {
    std::vector<std::pair<std::u16string, uint32_t>> out;
    const CGWMsgTextListCtrl& list = info->Lines();
    for (int i = 0; i < list.GetLineCount(); ++i) out.emplace_back(list.GetLine(i).m_strText, list.GetLine(i).m_dwColor);
    return out;
  }
  bool Shown(CGWBase& w) const { return w.IsWindowVisible(false); }

  CGWItemInfoFrame* info = nullptr;
};

TEST_F(ItemInfoFrame, AWeaponShowsItsLinesInOrderWithTheUnmetRequirementsInTheWarningColour) {
  const auto sword = Sword();
  // The price of 100 stays in the normal colour because the fixture gives the character 1234. The
  // three stats are written as 5, -2 and 0 and show as two lines, since a zero gets none.
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_TRUE(Shown(*info));
  EXPECT_TRUE(info->IsFilled());
  const std::vector<std::pair<std::u16string, uint32_t>> expected = {
      {u"鉄の剣", kNormal},
      {u"状態:良好", kNormal},
      {u"価格:100", kNormal},
      {u"条件:戦士 Lv5", kWarning},  // job 1 at level 3 of 5; job 6 is not listed
      {u"男性用", kNormal},
      {u"部位:武器", kNormal},
      {u"攻撃:12", kNormal},
      {u"命中:3", kNormal},
      {u"力+5", kNormal},
      {u"守り-2", kNormal},  // stat D is 0: no line
      {u"種類:片手剣", kNormal},
      {u"分類:刃物", kNormal},
      {u"分類:鉄製", kNormal},
      {u"攻撃力+10", kNormal},  // type 17 has no label; a zero percentage no line
      {u"防御力+25%", kNormal},
      {u"説明:よく切れる", kNormal},
  };
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(info->Icon().GetItemCount(), 1);
}

TEST_F(ItemInfoFrame, TheOwnCharacterMeetingEveryRequirementSeesNoWarning) {
  // Level 5 just meets the requirement, so the job line loses its warning.
  own->SetStatusWord0(5);
  own->m_pMoney->m_dwAmount = 100;  // not more than the price: warning
  auto sword = Sword();
  sword->m_bBroken = true;
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromBank, 2, 0);
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], (std::pair<std::u16string, uint32_t>{u"状態:破損", kWarning}));
  EXPECT_EQ(lines[2], (std::pair<std::u16string, uint32_t>{u"価格:100", kWarning}));
  EXPECT_EQ(lines[3], (std::pair<std::u16string, uint32_t>{u"条件:戦士 Lv5", kNormal}));
  own->m_adwCharaKind[1] = 2;
  // The source changes from bank to inventory, so this call refills the window; the same source
  // and index would have closed it.
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 2, 0);
  EXPECT_EQ(Lines()[4], (std::pair<std::u16string, uint32_t>{u"男性用", kWarning}));
}

TEST_F(ItemInfoFrame, AnItemWithoutJobsStillNamesItsSex) {
  auto robe = Sword();
  // The base is copied, given the robe's source id and set again, so key and price stay those of
  // the sword.
  robe->SetBase([&] {
    t_ItemBase base = robe->Base();
    base.m_dwSrcId = kRobeId;
    return base;
  }());
  manager->ShowItemInfo(robe.get(), CGWItemInfoFrame::kFromInventory, 1, 0);
  const auto lines = Lines();
  std::string shown;
  for (const auto& [text, colour] : lines) shown += std::string(text.begin(), text.end()) + "|";
  // The line is searched for and not taken by index, since the robe has no job line and the later
  // ones move up. The character's sex is 1 and the robe is for 2, hence the warning.
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::pair<std::u16string, uint32_t>{u"女性用", kWarning}), lines.end())
      << shown;
}

TEST_F(ItemInfoFrame, TheSameItemFromTheSamePlaceClosesTheWindowAndFromAnotherReplacesIt) {
  const auto sword = Sword();
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_FALSE(Shown(*info)) << "a repeat closes";
  // After closing, the same call opens the window again, so the comparison with the last item
  // counts only while it is shown.
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_TRUE(Shown(*info));
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromBank, 0, 0);
  EXPECT_TRUE(Shown(*info)) << "another source replaces";
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromBank, 0, CGWItemInfoFrame::kAlwaysShow);
  EXPECT_TRUE(Shown(*info)) << "flag 4 always shows";
  // The window has been filled several times by now; 16 lines show that each filling replaces the
  // old ones and does not add to them.
  EXPECT_EQ(Lines().size(), 16u);
  EXPECT_TRUE(info->Lines().IsWordWrap()) << "a long description breaks at the list's width";
}

TEST_F(ItemInfoFrame, ShopMerchandiseWithoutPriceSaysSoOnTheBuySide) {
  const auto sword = Sword(0);
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromShop, 3, CGWItemInfoFrame::kShopBuy);
  EXPECT_EQ(Lines()[2], (std::pair<std::u16string, uint32_t>{u"価格:非売品", kNormal}));
  // The flag is the same as before and only the source differs: a basket prints the price as 0.
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromBasket, 3, CGWItemInfoFrame::kShopBuy);
  EXPECT_EQ(Lines()[2], (std::pair<std::u16string, uint32_t>{u"価格:0", kNormal})) << "only the merchandise";
}

TEST_F(ItemInfoFrame, CardsAndGrowthItemsOpenNoItemInformation) {
  auto card = Sword();
  t_ItemBase base = card->Base();
  // Both kinds are refused, although the key and the source id are still those of the sword shown
  // in other tests.
  for (uint32_t kind : {0x1000u, 0x2000u}) {
    base.m_dwKindCode = kind;
    card->SetBase(base);
    manager->ShowItemInfo(card.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
    EXPECT_FALSE(Shown(*info)) << kind;
  }
  base.m_dwKindCode = 0x1000;
  // The kind stays 0x1000, which was refused above, so the source id alone lets this card through.
  base.m_dwSrcId = 40003;
  card->SetBase(base);
  manager->ShowItemInfo(card.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_TRUE(Shown(*info)) << "card 40003 is shown here";
}

TEST_F(ItemInfoFrame, AnItemWhoseDefinitionIsMissingFillsInWhenItArrives) {
  auto item = Sword();
  t_ItemBase base = item->Base();
  base.m_dwSrcId = kUnknownId;
  base.m_dwKindCode = 8;  // a tool: no equipment lines
  item->SetBase(base);
  manager->ShowItemInfo(item.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_FALSE(info->IsFilled());
  EXPECT_EQ(Lines().size(), 1u) << "only the name";
  PlayerRecordRun r;
  // Stops at 36, the end of the fixed part, where the sword's kind and job pairs would begin. Both
  // counts stay zero, so the definition adds no requirement, kind or effect lines.
  r.Rec(62).At(4).U32(kUnknownId).At(36);
  const std::vector<uint8_t> answer = zorvtest::DefinitionAnswer(238, r.Bytes());
  game->m_pItemSrcParam->Decode(answer.data(), answer.size());
  // The arrival of the definition does not fill the window by itself; FillContent has to be called
  // again, and IsFilled tells when that has worked.
  info->FillContent();  // what every drawn frame does until it is filled
  EXPECT_TRUE(info->IsFilled());
  EXPECT_EQ(Lines().size(), 3u) << "name, condition, price";
}

TEST_F(ItemInfoFrame, ElementLevelsShowTheElementButtonAndTheirPanelInCellOrder) {
  auto sword = Sword();
  // Eight levels of four bits each, the lowest first: 8, 7, 6, 5, 4, 3, 2, 1.
  sword->m_dwValueJ = 0x12345678;
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_TRUE(Shown(info->ElementButton()));
  EXPECT_FALSE(Shown(info->SlotButton(1)));
  EXPECT_FALSE(Shown(info->SlotButton(2)));
  CGWElmRefineInfoFrame& panel = info->ElementPanel();
  const char16_t* levels[8] = {u"8", u"6", u"4", u"2", u"7", u"5", u"3", u"1"};
  // Labels stand in the even cells and levels in the odd ones. The panel takes the levels at
  // positions 0, 2, 4 and 6 before 1, 3, 5 and 7, so 8, 6, 4, 2 come before 7, 5, 3, 1.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(panel.Cell(2 * n + 1).Text(), levels[n]) << "cell " << 2 * n + 1;
  EXPECT_EQ(panel.Cell(0).Text(), u"水");
  EXPECT_EQ(panel.Cell(14).Text(), u"闇");
  EXPECT_FALSE(Shown(panel));
  info->SetWindowPos(0, 100, 0, 0, GW_SWP_NOSIZE);  // room below it on the screen
  info->OnCommand(GWBN_CLICKED, 0, 0, 0, &info->ElementButton());
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(panel.WindowRect().top, info->WindowRect().bottom) << "directly below";
  EXPECT_EQ(panel.WindowRect().left, info->WindowRect().left);
  // The temporary record is destroyed at the end of this statement, so the checks that follow must
  // not need it. It has no element levels, and so the element button goes while the two slot
  // buttons come.
  manager->ShowItemInfo(Sword().get(), CGWItemInfoFrame::kFromBank, 0, 0);
  EXPECT_FALSE(Shown(panel)) << "a new item hides the panel";
  EXPECT_FALSE(Shown(info->ElementButton()));
  EXPECT_TRUE(Shown(info->SlotButton(1)));
  EXPECT_TRUE(Shown(info->SlotButton(2)));
}

TEST_F(ItemInfoFrame, RefineSlotsAskForTheirDescriptionAndALateAnswerIsDropped) {
  auto sword = Sword();
  // One entry with id 7 and level 3 fills the first of the sword's two slots and leaves the second
  // empty.
  sword->AddEntry(7, 3, u"剛力");
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_EQ(info->ButtonPicture(&info->SlotButton(1)), 3601u) << "a weapon's filled slot";
  EXPECT_EQ(info->ButtonPicture(&info->SlotButton(2)), 3600u) << "an empty slot shows its used picture";
  EXPECT_EQ(info->ButtonPicture(&info->ElementButton()), 3607u);
  info->OnCommand(GWBN_CLICKED, 0, 0, 0, &info->SlotButton(2));
  EXPECT_FALSE(Shown(info->SlotPanel())) << "slot 2 does not exist";
  info->OnCommand(GWBN_CLICKED, 0, 0, 0, &info->SlotButton(1));
  const auto sent = Sent(375);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 20u);
  // The entry's id and level are the whole question, and the answer repeats them at the same
  // offsets, 12 and 16. This is how the panel tells a late answer from its own.
  EXPECT_EQ(U32At(sent[0], 12), 7u);
  EXPECT_EQ(U32At(sent[0], 16), 3u);
  CGWRefineSlotInfoFrame& panel = info->SlotPanel();
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(panel.NameText().Text(), u"剛力");
  EXPECT_EQ(panel.LevelText().Text(), u"Lv3");
  ASSERT_EQ(panel.MsgList().GetLineCount(), 1);
  // A waiting text stands in the list until the answer replaces it, so the line count is 1 both
  // before and after.
  EXPECT_EQ(panel.MsgList().GetLine(0).m_strText, u"問い合わせ中");
  EXPECT_TRUE(panel.MsgList().IsWordWrap());
  // An answer for another effect or level is dropped; the right one shows.
  ServerMessage late(376, 40);
  late.U32(12, 9).U32(16, 2).Text(28, u"別物");
  ForwardToItemWindows(manager, ENetOwnerMsg::ItemSlotInfo, late.Data(), late.Size());
  EXPECT_EQ(panel.MsgList().GetLine(0).m_strText, u"問い合わせ中");
  ServerMessage answer(376, 40);
  // The text starts at 28 and its five characters take 10 bytes, which leaves just the two bytes
  // of a terminator in a message of 40.
  answer.U32(12, 7).U32(16, 3).Text(28, u"力が上がる");
  ForwardToItemWindows(manager, ENetOwnerMsg::ItemSlotInfo, answer.Data(), answer.Size());
  ASSERT_EQ(panel.MsgList().GetLineCount(), 1);
  EXPECT_EQ(panel.MsgList().GetLine(0).m_strText, u"効果:力が上がる");
}

TEST_F(ItemInfoFrame, AnUnterminatedOrShortDescriptionIsReadWithinTheMessage) {
  auto sword = Sword();
  sword->AddEntry(7, 3, u"剛力");
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  info->ShowRefineSlot(1);
  ServerMessage cut(376, 32);
  cut.U32(12, 7).U32(16, 3).Text(28, u"力が");  // fills the message, no terminator
  ForwardToItemWindows(manager, ENetOwnerMsg::ItemSlotInfo, cut.Data(), cut.Size());
  EXPECT_EQ(info->SlotPanel().MsgList().GetLine(0).m_strText, u"効果:力が");
  // These 20 bytes end before the text at 28, so the message is ignored and the earlier
  // description stays.
  ServerMessage shortOne(376, 20);
  ForwardToItemWindows(manager, ENetOwnerMsg::ItemSlotInfo, shortOne.Data(), shortOne.Size());
  EXPECT_EQ(info->SlotPanel().MsgList().GetLine(0).m_strText, u"効果:力が");
}

TEST_F(ItemInfoFrame, TheIconCannotBeSelectedOrDragged) {
  const auto sword = Sword();
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  // GW_RESULT_FAIL is the window's veto: the icon view asks before it selects or starts a drag.
  // The cast is needed because Icon() gives a const view and OnCommand takes a plain pointer.
  for (uint32_t code : {GWIVN_PRESS, GWIVN_DRAGQUERY, GWIVN_RIGHTPRESS})
    EXPECT_EQ(info->OnCommand(code, 0, 0, 0, const_cast<CGWIconViewCtrl*>(&info->Icon())), GW_RESULT_FAIL) << code;
  EXPECT_EQ(GetItemMarkIcon(nullptr, nullptr), -1);
}

TEST_F(ItemInfoFrame, TheWindowKeepsItsWidthAndGrowsOnlyDownward) {
  RECT mm;
  info->GetMinMaxSize(&mm);
  // The rectangle holds limits and not a position: left and right are the smallest and largest
  // width, and top is the smallest height. Equal values of 320 fix the width.
  EXPECT_EQ(mm.left, 320);
  EXPECT_EQ(mm.right, 320);
  EXPECT_EQ(mm.top, 190);
}

}  // namespace
