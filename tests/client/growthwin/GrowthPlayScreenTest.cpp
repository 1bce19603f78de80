// The growth windows in the play screen built from the window table: the
// UI manager sends growth items to the growth information window and every
// other item to the item information, the growth owners' messages reach
// their windows, the transfer window opens on the giving side only and
// closes with the exchange; the creator's keypad, price rows and
// confirmation.
#include "../items/InventoryFixture.h"

#include "CGWGrowthCreatorMainFrame.h"
#include "CGWGrowthItemInfoFrame.h"
#include "CGWGrowthTransferFrame.h"
#include "CGWItemInfoFrame.h"
#include "CGWNumInputFrame.h"
#include "CItemSrcParamCl.h"
#include "CMyCharaDataCl.h"
#include "Growth/GrowthWindowOwners.h"
#include "PlayerRecordRun.h"

#include <cstring>

namespace {

using namespace questiontest;

constexpr uint64_t kOtherId = 0x0000000900000004ull;
constexpr uint64_t kNpcId = 0x0000000800000003ull;

// The format texts the windows look up by number. The confirmation's "3000 G" comes from 9908, so
// changing a text here changes what the tests must expect.
std::vector<zorvtest::Sms2Message> Texts() {
  return {{9908, u"%d G"}, {9927, u"%d 個"}};
}

// Records 200, 203 (key at 4, flags at 24, kind 0x2000 at 28, copy price at 56), 205.
std::vector<uint8_t> GrowthRun(uint32_t keyWord, uint32_t flags, uint32_t copyPrice) {
  std::vector<uint8_t> run{200, 0, 1, 0};
  std::vector<uint8_t> item(68, 0);
  qvk::NPutLE16(&item[0], 203);
  qvk::NPutLE16(&item[2], 17);
  // Only the first key word is set and the other three stay 0. That is enough for a key that is
  // not zero as a whole.
  qvk::NPutLE32(&item[4], keyWord);
  qvk::NPutLE32(&item[24], flags);
  qvk::NPutLE32(&item[28], 0x2000);
  qvk::NPutLE32(&item[56], copyPrice);
  run.insert(run.end(), item.begin(), item.end());
  // The 205 head closes the item, and the four zero bytes after it end the run, which is 4 + 68 +
  // 8 = 80 bytes long.
  run.insert(run.end(), {205, 0, 1, 0, 0, 0, 0, 0});
  return run;
}

// Builds on the inventory's play screen and adds two actors, the exchange partner and the creator.
// Messages go in through the UI manager and the windows are fetched from it, so the tests cover
// the routing as well as the windows.
class GrowthPlayScreen : public inventorytest::InventoryFrame {
 protected:
  GrowthPlayScreen() : InventoryFrame(Texts()) {}
  void SetUp() override {
    InventoryFrame::SetUp();
    auto* other = new CActorCl;
    other->m_qwUid = kOtherId;
    // The size of the literal includes its closing zero: two characters and the zero are 6 bytes.
    std::memcpy(other->m_szName, u"ボブ", sizeof u"ボブ");
    ASSERT_TRUE(game->m_pActorManager->Add(other));
    auto* npc = new CActorCl;
    npc->m_qwUid = kNpcId;
    ASSERT_TRUE(game->m_pActorManager->Add(npc));
  }
  static std::unique_ptr<CItemRecordCl> GrowthItem() {
    auto item = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    base.m_Key.m_adwWords[0] = 0x44;
    base.m_dwSrcId = 9001;
    // Flags 0x10000 mark a growth item that is a copy. The manager is expected to send it to the
    // growth window.
    base.m_dwFlags = 0x10000;
    base.m_dwKindCode = 0x2000;
    item->SetBase(base);
    return item;
  }
  // 413 for the own character from the other player; giving with one copy.
  ServerMessage Ask(bool giving) {
    // The receiving side gets no records at all: the message ends at 104 bytes and the byte at 100
    // is 0. On the giving side that byte is 1 and the run follows at 104.
    const std::vector<uint8_t> run = giving ? GrowthRun(0x200, 0x10000, 700) : std::vector<uint8_t>{};
    ServerMessage m(413, 104 + run.size());
    m.U64(12, kOwnId).U32(24, 0x61).U64(28, kOtherId).Text(36, u"ボブ").U8(100, giving ? 1 : 0);
    for (size_t i = 0; i < run.size(); ++i) m.U8(104 + i, run[i]);
    return m;
  }
  // Names the owner and lets ForwardToGrowthWindows find the window, so a wrong assignment of
  // owner to window fails here.
  void Forward(ENetOwnerMsg owner, const ServerMessage& m) { ForwardToGrowthWindows(manager, owner, m.Data(), m.Size()); }
};

TEST_F(GrowthPlayScreen, GrowthItemsHaveTheirOwnInformationWindow) {
  CGWGrowthItemInfoFrame* growth = manager->GetGrowthItemInfoFrm();
  CGWItemInfoFrame* info = manager->GetItemInfoFrm();
  ASSERT_NE(growth, nullptr);
  ASSERT_NE(info, nullptr);
  const auto item = GrowthItem();
  manager->ShowItemInfo(item.get(), CGWItemInfoFrame::kFromInventory, 5, 6);
  EXPECT_TRUE(growth->IsWindowVisible(false));
  EXPECT_FALSE(info->IsWindowVisible(false));
  // The index 5 is the low word and the flags 6 the high word.
  EXPECT_EQ(growth->OwnerId(), 0x0000000600000005ull) << "index and flags in the owner words";
  ServerMessage answer(410, 136);
  // Only the number of people is set. It belongs in row 1 of the table, which shows that the
  // answer reached this window.
  answer.U32(108, 4);
  Forward(ENetOwnerMsg::GrowthItemInfo, answer);
  EXPECT_EQ(std::u16string(growth->Table().GetCellText(1, 1)), u"4 人");
  // An ordinary weapon has to do both: close the growth window that is still open and bring up the
  // item information.
  const auto sword = Item(inventorytest::kSword, inventorytest::kKindWeapon, 0, 1, 4, 1);
  manager->ShowItemInfo(sword.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  EXPECT_FALSE(growth->IsWindowVisible(false));
  EXPECT_TRUE(info->IsWindowVisible(false));
}

TEST_F(GrowthPlayScreen, TheDefinitionGivesNameEffectAndHintOnceItArrives) {
  CGWGrowthItemInfoFrame* growth = manager->GetGrowthItemInfoFrm();
  ASSERT_NE(growth, nullptr);
  const auto item = GrowthItem();
  manager->ShowItemInfo(item.get(), CGWItemInfoFrame::kFromInventory, 0, 0);
  // The window opens before the item's definition is known, so name, icon, effect and hint have to
  // wait until FillDefinition finds it.
  EXPECT_FALSE(growth->IsFilled()) << "the definition is not cached yet";
  EXPECT_EQ(growth->Icon().GetItemCount(), 0);
  zorvtest::PlayerRecordRun r;
  // The records are tied together by the definition id 9001, at offset 4 in record 62 and at 20 in
  // the three text records. Record 57 gives the name, 63 the effect and 66 the hint.
  r.Rec(62).At(4).U32(9001).At(32).U32(0);  // the 36 bytes a definition needs
  r.Rec(57).At(20).U32(9001).At(28).Text(u"NAME:成長の杖");
  r.Rec(63).At(20).U32(9001).At(28).Text(u"育つ杖");
  r.Rec(66).At(20).U32(9001).At(28).Text(u"複製できる");
  const std::vector<uint8_t> answer = zorvtest::DefinitionAnswer(238, r.Bytes());
  game->m_pItemSrcParam->Decode(answer.data(), answer.size());
  ASSERT_NE(game->m_pItemSrcParam->Find(9001), nullptr);
  // Has to follow Decode, since it takes its texts from the definition that was just stored.
  growth->FillDefinition();
  ASSERT_TRUE(growth->IsFilled());
  EXPECT_EQ(growth->NameText().Text(), u"成長の杖");
  EXPECT_EQ(growth->Icon().GetItemCount(), 1);
  ASSERT_EQ(growth->EffectBox().GetLineCount(), 1);
  EXPECT_EQ(growth->EffectBox().GetLine(0).m_strText, u"育つ杖");
  ASSERT_EQ(growth->HintBox().GetLineCount(), 1);
  EXPECT_EQ(growth->HintBox().GetLine(0).m_strText, u"複製できる");
}

TEST_F(GrowthPlayScreen, TheTransferWindowShowsOnTheGivingSideAndEndsWithTheExchange) {
  CGWGrowthTransferFrame* transfer = manager->GetGrowthTransferFrm();
  ASSERT_NE(transfer, nullptr);
  // The inventory is hidden first, so that its being visible later can only come from the opening
  // message.
  inventory->ShowWindow(GW_SW_HIDE);
  Forward(ENetOwnerMsg::GrowthTransferOpen, Ask(false));
  EXPECT_FALSE(transfer->IsWindowVisible(false)) << "the receiving side sees the popup only";
  EXPECT_TRUE(transfer->Popup().IsWindowVisible(false));
  EXPECT_TRUE(inventory->IsWindowVisible(false)) << "the inventory comes up";
  // Clears the first request, so the giving side's message is judged from a fresh window and not
  // from what the receiving side left.
  transfer->Reset();
  Forward(ENetOwnerMsg::GrowthTransferOpen, Ask(true));
  ASSERT_TRUE(transfer->IsWindowVisible(false));
  // The id 0x61 was written at offset 24 of the 413.
  EXPECT_EQ(transfer->AskedId(), 0x61u);
  EXPECT_EQ(transfer->List().GetItemCount(), 1);
  // The body is all zeros: the message alone ends the exchange, hiding the window and clearing its
  // id and list.
  ServerMessage end(415, 44);
  Forward(ENetOwnerMsg::GrowthTransferClose, end);
  EXPECT_FALSE(transfer->IsWindowVisible(false));
  EXPECT_EQ(transfer->TransferId(), 0u);
  EXPECT_EQ(transfer->List().GetItemCount(), 0);
}

TEST_F(GrowthPlayScreen, TheCreatorsKeypadPriceRowsAndConfirmation) {
  CGWGrowthCreatorMainFrame* creator = manager->GetGrowthCreatorFrm();
  ASSERT_NE(creator, nullptr);
  const std::vector<uint8_t> run = GrowthRun(0x100, 0x30000, 1000);
  ServerMessage open(398, 48 + run.size());
  open.U64(12, kOwnId).U64(24, kNpcId);
  for (size_t i = 0; i < run.size(); ++i) open.U8(48 + i, run[i]);
  Forward(ENetOwnerMsg::CreatorSetup, open);
  EXPECT_TRUE(creator->Menu().IsWindowVisible(false));
  creator->SetMode(kGrowthCopy);
  creator->SelectRow(0);
  // No count has been entered yet, so the price is that of a single copy, 1 x 1000.
  EXPECT_EQ(creator->PriceBox().AmountText(), u"1000");
  creator->OpenKeypad();
  CGWNumInputFrame* keypad = creator->Keypad();
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->Minimum(), 1);
  EXPECT_EQ(keypad->Maximum(), 10);
  // Stands in for the keypad's own notification, with the entered number 3 as the second argument.
  // The creator takes the count, closes the keypad and works out the price again: 3 x 1000 = 3000.
  creator->OnCommand(GW_NM_NUMINPUT_OK, 3, 0, 0, keypad);
  EXPECT_EQ(creator->Keypad(), nullptr);
  EXPECT_EQ(creator->CopyCount(), 3);
  EXPECT_EQ(creator->PriceBox().AmountText(), u"3000") << "count x copy price";
  creator->RecvRefused();
  EXPECT_EQ(creator->MoneyBox().AmountText(), u"1234") << "the own money";

  // The line count is taken just before the refused check, so that LinesSince returns only what
  // that check wrote.
  const size_t before = Lines().size();
  creator->SetPromise(u"!約束");
  // The promise is tested before the dialog opens. A refusal writes one line, leaves the dialog
  // hidden and does not block the next attempt.
  EXPECT_EQ(creator->OpenCheck(), -6) << "a promise that begins with an ASCII symbol";
  EXPECT_EQ(LinesSince(before),
            std::vector<std::u16string>{u"使用できないプロミスメッセージが含まれています"});
  EXPECT_FALSE(creator->Check().IsWindowVisible(false));
  creator->SetPromise(u"約束");
  ASSERT_EQ(creator->OpenCheck(), 0);
  CGWGCCheckDialog& check = creator->Check();
  EXPECT_EQ(check.PromiseText().Text(), u"約束");
  EXPECT_TRUE(check.IsWindowVisible(false));
  EXPECT_EQ(check.PriceText().Text(), u"3000 G");
  EXPECT_EQ(check.m_nCount, 3);
  // Sends the request and hides the dialog in one step. The count of 3 in the message is the one
  // the keypad delivered.
  ASSERT_TRUE(check.Confirm());
  const auto sent = Sent(396);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(U32At(sent[0], 100), 3u) << "the count";
  EXPECT_FALSE(check.IsWindowVisible(false));

  // The keypad is opened once more so that the end of the visit meets an open child window, which
  // it has to close along with the mode.
  creator->OpenKeypad();
  EXPECT_NE(creator->Keypad(), nullptr);
  ServerMessage close(400, 36);
  Forward(ENetOwnerMsg::CreatorClose, close);
  EXPECT_EQ(creator->Keypad(), nullptr) << "the end of the visit closes the keypad";
  EXPECT_EQ(creator->Mode(), kGrowthClosed);
}

}  // namespace
