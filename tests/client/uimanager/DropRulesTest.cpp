// The drag-and-drop rules of the play screen: every source kind over every
// window id that takes drops (and the empty field) gives the target the
// rules list, and the actions that need no window of their own (the field,
// the trade, the elemental synthesis, the growth transfer, the bank's code)
// come out as the rules say. Stand-in windows carry the ids.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMyCharaDataCl.h"
#include "CTechListCl.h"
#include "PlayContextFixture.h"
#include "t_TechRecord.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int32_t kNone = -1;
constexpr uint32_t kTech = 10001;
constexpr uint32_t kCarried[4] = {1, 2, 3, 4};
constexpr uint32_t kWorn[4] = {5, 6, 7, 8};
constexpr uint32_t kElsewhere[4] = {9, 9, 9, 9};
constexpr uint32_t kZero[4] = {};
// Every window id a drop can name, and the field.
const std::vector<int32_t> kWindowIds = {2, 6, 7, 9, 10, 14, 15, 16, 21, 25, 26, 33, 61, 62, 65, 67};
constexpr POINT kField{700, 560};
const std::vector<uint32_t> kSources = {2, 3, 9, 10, 15, 16, 25, 33, 62, 67};

using IdSet = std::set<int32_t>;

// The targets each drop-target operation lets through, by source.
const std::map<uint32_t, IdSet> kItemTargets = {
    {2, {2, 6, 7, 16, 21, 26, 61, 62, 65, 67}}, {3, {2, 6, 7, 65, 67}}, {15, {15}}, {16, {2}}};
const IdSet kAny = {2, 6, 7, 9, 10, 14, 15, 16, 21, 25, 26, 33, 61, 62, 65, 67};

class DropRulesTest : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    int x = 10;
    for (int32_t id : kWindowIds) {
      CGWBase* w = Make("w" + std::to_string(id), Desktop(), {x, 100, x + 30, 130},
                        GWS_VISIBLE | GWS_OVERLAPPED, static_cast<uint32_t>(id));
      centre[id] = POINT{x + 15, 115};
      // A control inside: the drop names its top-level window.
      if (id == 21) Make("inner", w, {5, 5, 15, 15}, GWS_VISIBLE | GWS_CHILD, 300);
      x += 40;
    }
    auto* own = new CActorCl;
    own->m_qwUid = 0x100;
    own->m_byOwn = 1;
    ASSERT_TRUE(context->m_pActorManager->Add(own));
    own->CreateItemList();
    own->m_pItems->Insert(-1, Item(kCarried));
    own->CreateEquipMap();
    own->m_pEquipment->Put(1, Item(kWorn), true);
    own->CreateTechList();
    auto tech = std::make_unique<t_TechRecord>();
    tech->m_dwId = kTech;
    own->m_pTechs->Add(std::move(tech));
  }
  void TearDown() override {
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  static std::unique_ptr<CItemRecordCl> Item(const uint32_t (&key)[4]) {
    auto item = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    std::copy(key, key + 4, base.m_Key.m_adwWords);
    base.m_dwSrcId = 40001;
    item->SetBase(base);
    return item;
  }
  void OpenTrade(uint8_t lockFlag = 0) {
    CAskRecordCl& trade = context->m_pMyCharaData->m_TradeAsk;
    trade.Set(77, 0x200, 0, u"ボブ");
    trade.m_abyFlags[1] = lockFlag;
  }

  CGWUIManager* manager = nullptr;
  std::map<int32_t, POINT> centre;
};

// Source kind x target window: the operation of the source's drag kind.
TEST_F(DropRulesTest, EverySourceOverEveryWindowGivesTheListedTarget) {
  using Op = int32_t (CGWUIManager::*)(const POINT*, uint32_t) const;
  struct Rule {
    const char* name;
    Op op;
    std::map<uint32_t, IdSet> accepted;
    bool fieldCounts;
  };
  const Rule rules[] = {
      {"item", &CGWUIManager::GetItemDropTarget, {kItemTargets.begin(), kItemTargets.end()}, true},
      {"inventory strip", &CGWUIManager::GetInventoryUtlDropTarget, {{2, {2, 21}}}, false},
      {"technique", &CGWUIManager::GetTechDropTarget, {{9, {6, 7, 9, 26, 33}}}, false},
      {"skill deck", &CGWUIManager::GetSkillDeckDropTarget, {{33, {6, 7, 26}}}, false},
      {"emote", &CGWUIManager::GetEmoteDropTarget, {{10, {6, 7, 26}}}, false},
      {"macro", &CGWUIManager::GetMacroDropTarget, {{25, {6, 7}}}, false},
  };
  for (const Rule& rule : rules) {
    std::map<uint32_t, IdSet> accepted = rule.accepted;
    if (rule.op == &CGWUIManager::GetItemDropTarget) accepted[62] = accepted[67] = kAny;
    for (uint32_t source : kSources) {
      for (int32_t id : kWindowIds) {
        const bool listed = accepted.count(source) != 0 && accepted[source].count(id) != 0;
        EXPECT_EQ((manager->*rule.op)(&centre[id], source), listed ? id : kNone)
            << rule.name << " drag from " << source << " over window " << id;
      }
      EXPECT_EQ((manager->*rule.op)(&kField, source), rule.fieldCounts ? 0 : kNone)
          << rule.name << " drag from " << source << " over the field";
    }
  }
  const POINT inner{centre[21].x - 5, centre[21].y - 5};
  EXPECT_EQ(manager->GetItemDropTarget(&inner, 2), 21) << "a control names its window";
}

struct ActionCase {
  uint32_t source;
  const uint32_t* key;
  int32_t target;
  bool tradeOpen;
  bool accepted;
  uint32_t action;
};

TEST_F(DropRulesTest, ItemActionsWithoutAWindowOfTheirOwn) {
  const uint32_t none = static_cast<uint32_t>(kNone);
  const ActionCase cases[] = {
      {2, kCarried, 0, false, true, 0x2000},       // dropped on the field
      {2, kCarried, 21, true, true, 0x10},         // into the open trade
      {2, kCarried, 21, false, false, none},       // no trade open
      {2, kCarried, 65, false, true, none},        // the elemental synthesis takes it itself
      {2, kCarried, 16, false, false, 0x8},        // the bank's answer decides; no bank: refused
      {2, kCarried, 61, false, false, none},       // the creator takes no drop
      {2, kCarried, 68, false, false, none},       // outside 0..67
      {2, kWorn, 0, false, false, none},           // not carried
      {2, kZero, 0, false, false, none},           // no item
      {3, kWorn, 65, false, true, none},           // worn item to the elemental synthesis
      {3, kWorn, 0, false, false, none},           // worn items do not go to the field
      {3, kCarried, 65, false, false, none},       // not worn
      {62, kElsewhere, 9, true, true, 0x4000000},  // growth transfer while trading, anywhere
      {62, kElsewhere, 0, false, false, none},
      {15, kCarried, 15, false, false, none},  // the shop's own drag has no action here
  };
  for (const ActionCase& c : cases) {
    context->m_pMyCharaData->m_TradeAsk.Clear();
    if (c.tradeOpen) OpenTrade();
    uint32_t action = 0;
    int32_t slot = 0;
    EXPECT_EQ(manager->GetItemDropAction(c.key, c.source, c.target, &kField, &action, &slot), c.accepted)
        << "source " << c.source << " target " << c.target;
    EXPECT_EQ(action, c.action) << "source " << c.source << " target " << c.target;
    EXPECT_EQ(slot, kNone);
  }
  EXPECT_TRUE(manager->GetItemDropAction(kCarried, 2, 0, &kField, nullptr, nullptr))
      << "out pointers optional";
}

TEST_F(DropRulesTest, ALockedTradeTakesNothing) {
  for (uint8_t flag : {1, 0}) {
    OpenTrade(flag);
    uint32_t action = 0;
    EXPECT_EQ(manager->GetInventoryUtlDropAction(2, 21, &kField, &action, nullptr), flag == 0);
    EXPECT_EQ(manager->GetItemDropAction(kCarried, 62, 2, &kField, nullptr, nullptr), flag == 0);
    EXPECT_EQ(action, flag == 0 ? 0x10u : static_cast<uint32_t>(kNone));
  }
  EXPECT_FALSE(manager->GetInventoryUtlDropAction(3, 21, &kField, nullptr, nullptr)) << "money only from 2";
}

TEST_F(DropRulesTest, TechniquesAreTakenOverTheirWindowOnlyWhenKnown) {
  EXPECT_TRUE(manager->GetTechDropAction(kTech, 9, 9, &kField, nullptr, nullptr));
  EXPECT_FALSE(manager->GetTechDropAction(kTech + 1, 9, 9, &kField, nullptr, nullptr)) << "not learnt";
  EXPECT_FALSE(manager->GetTechDropAction(kTech, 10, 9, &kField, nullptr, nullptr)) << "not from 9";
  EXPECT_FALSE(manager->GetTechDropAction(kTech, 9, 34, &kField, nullptr, nullptr)) << "outside 6..33";
  EXPECT_FALSE(manager->GetTechDropAction(0, 9, 9, &kField, nullptr, nullptr));
  context->m_pActorManager->DeleteAll();
  EXPECT_FALSE(manager->GetTechDropAction(kTech, 9, 9, &kField, nullptr, nullptr)) << "no own actor";
  EXPECT_FALSE(manager->GetItemDropAction(kCarried, 2, 0, &kField, nullptr, nullptr)) << "no own actor";
}

}  // namespace
