// The inventory window in the play screen with an own character carrying a
// sword and five potions and wearing a helm, and the helpers that drop an
// item and read the requests sent.
#pragma once

#include <gtest/gtest.h>

#include "../questions/QuestionFixture.h"
#include "../ui/UiTestWindows.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWInventoryFrame.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "Gam_CNGameProperty.h"
#include "UiInput.h"

#include <memory>
#include <vector>

namespace inventorytest {

using namespace questiontest;

constexpr uint32_t kSword[4] = {0x5101, 0x5102, 0x5103, 0x5104};
constexpr uint32_t kPotion[4] = {0x7101, 0x7102, 0x7103, 0x7104};
constexpr uint32_t kHelm[4] = {0x3101, 0x3102, 0x3103, 0x3104};
constexpr uint32_t kKindWeapon = 0x1, kKindTool = 0x8;

class InventoryFrame : public QuestionFixture, public uitest::UiFixture {
 protected:
  explicit InventoryFrame(std::vector<zorvtest::Sms2Message> texts = {}) : QuestionFixture(std::move(texts)) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    manager = game->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    own = new CActorCl;
    own->m_qwUid = kOwnId;
    own->m_dwFloorId = kOwnFloor;
    own->m_byOwn = 1;
    ASSERT_TRUE(game->m_pActorManager->Add(own));
    own->CreateItemList();
    own->m_pItems->Insert(-1, Item(kSword, kKindWeapon, 0, 1, 4, 1));
    own->m_pItems->Insert(-1, Item(kPotion, kKindTool, CItemRecordCl::kFlagStacks, 5, 0, 0));
    own->CreateEquipMap();
    own->m_pEquipment->Put(3, Item(kHelm, 0x2, 0, 1, 4, 3), true);
    own->CreateMoney();
    own->m_pMoney->m_dwAmount = 1234;
    // No confirmation boxes unless a test asks for them.
    game->m_pPlayerOption->SetInt(3, 0);
    game->m_pPlayerOption->SetInt(4, 0);
    inventory = manager->GetInventoryFrm();
    ASSERT_NE(inventory, nullptr);
    manager->UpdateOwnCharaWindows(own, CGWUIManager::kOwnItems | CGWUIManager::kOwnMoney);
    inventory->ShowWindow(GW_SW_NORMAL);
  }
  void TearDown() override {
    manager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
  static std::unique_ptr<CItemRecordCl> Item(const uint32_t (&key)[4], uint32_t kind, uint32_t flags, int16_t count,
                                             uint32_t wear, uint32_t wearValue) {
    auto item = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    std::copy(key, key + 4, base.m_Key.m_adwWords);
    base.m_dwSrcId = 40001;
    base.m_dwFlags = flags;
    base.m_dwKindCode = kind;
    base.m_dwValueD = wear;
    base.m_dwValueE = wearValue;
    base.m_shCount = count;
    base.m_dwIconIndex = 7;
    item->SetBase(base);
    return item;
  }
  // The pointer at a screen point for one input frame.
  void MouseAt(POINT pt) {
    input.MoveTo(pt.x, pt.y);
    input.Step(16);
    Ui().ProcessInput(input.Mapper(), false, 0);
  }
  // The drag of the item at index of the current page ends outside the page, at pt.
  void DropAt(int index, POINT pt) {
    MouseAt(pt);
    CGWIconViewCtrl* page = &inventory->Page(inventory->CurrentPage());
    inventory->OnCommand(GWIVN_DROP, static_cast<uintptr_t>(index), 0, 0, page);
  }
  POINT EquipPoint() const {
    const RECT& c = inventory->ClientRectScreen();
    return {c.left + 200, c.top + 100};
  }
  POINT TrashPoint() {
    const RECT& c = inventory->Strip().ClientRectScreen();
    return {c.left + 8, c.top + 86};
  }
  static void ExpectKey(const std::vector<uint8_t>& m, size_t at, const uint32_t (&key)[4]) {
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(U32At(m, at + 4 * i), key[i]) << "key word " << i;
  }
  // The one message of the type, with its 32-bit words at the offsets.
  static void ExpectOne(const std::vector<std::vector<uint8_t>>& sent, size_t keyAt, const uint32_t (&key)[4],
                        std::initializer_list<std::pair<size_t, uint32_t>> words) {
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), keyAt + 16);
    ExpectKey(sent[0], keyAt, key);
    for (const auto& [at, value] : words) EXPECT_EQ(U32At(sent[0], at), value) << "word at " << at;
  }

  CGWUIManager* manager = nullptr;
  CActorCl* own = nullptr;
  CGWInventoryFrame* inventory = nullptr;
  UiInput input;
};

}  // namespace inventorytest
