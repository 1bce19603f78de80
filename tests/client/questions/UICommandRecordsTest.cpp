// The records of the UI command answer carried out on the own character's
// data: items put, moved, exchanged and removed between the inventory and
// the equipment with the answer's copies, money, shortcuts, the skill deck
// and recipes; each answer written by hand.
#include "CUICommandManagerCl.h"

#include "CCharaStateHooks.h"
#include "CCookingListCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CUIRequestCl.h"
#include "PlayerRecordRun.h"
#include "QuestionFixture.h"

namespace {

using namespace questiontest;
using zorvtest::PlayerRecordRun;

t_ItemKey K(uint32_t a) {
  t_ItemKey key;
  key.m_adwWords[0] = a;
  key.m_adwWords[3] = 0xEE;
  return key;
}

// An item of the answer: record 55 for the inventory, record 56 with its
// count, record 57 with its name.
void AnswerItem(PlayerRecordRun& r, uint32_t a, uint16_t count, const std::u16string& name) {
  r.Rec(55).At(4).U32(2).At(28).Key(a, 0, 0, 0xEE);
  r.Rec(56).At(4).Key(a, 0, 0, 0xEE).At(40).U16(count).At(84);
  r.Rec(57).At(4).Key(a, 0, 0, 0xEE).At(28).Text(u"NAME:" + name);
}

struct MoneyHooks : zorvtest::RecordingHooks {
  void SetOwnMoney(uint32_t dwMoney) override { money = dwMoney; }
  uint32_t money = 0;
};

class UICommandRecordsTest : public QuestionFixture {
 protected:
  UICommandRecordsTest()
      : QuestionFixture({{1522, u"recipe gone"}, {1523, u"%s off"}, {1524, u"%s on"}}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    ui = game->m_pUIRequest;
    set = game->m_pMyCharaData->m_pManagerSet.get();
    ASSERT_NE(set, nullptr);
  }
  // Runs the records as the answer to a newer request, result code 0.
  void Answer(const PlayerRecordRun& r) {
    const std::vector<uint8_t> run = r.Bytes();
    ServerMessage m(103, 36 + run.size());
    m.U32(12, ++number);
    for (size_t i = 0; i < run.size(); ++i) m.U8(36 + i, run[i]);
    CUICommandManagerCl::Run(*ui, m.Data(), m.Size());
  }
  CItemListCl& Items() { return *hooks.GetOwnItems(true); }
  CItemDataCl& Worn() { return *hooks.GetOwnEquipment(true); }
  static std::unique_ptr<CItemRecordCl> Own(uint32_t a, int16_t count, const char16_t* name = u"") {
    auto item = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    base.m_Key = K(a);
    base.m_shCount = count;
    item->SetBase(base);
    item->SetName(name);
    return item;
  }

  CUIRequestCl* ui = nullptr;
  CMyCharaManagerSetCl* set = nullptr;
  uint32_t number = 0;
};

TEST_F(UICommandRecordsTest, PutReplacesTheItemWithTheAnswersCopy) {
  Items().Insert(-1, Own(1, 1));
  Items().Insert(-1, Own(2, 5));
  PlayerRecordRun r;
  r.Rec(54);
  AnswerItem(r, 2, 9, u"Herb");
  r.Rec(61);
  r.Rec(77).At(4).U32(2).At(8).U32(0).At(28).Key(2, 0, 0, 0xEE);
  r.Rec(77).At(4).U32(2).At(8).U32(0).At(28).Key(3, 0, 0, 0xEE);  // not in the answer
  Answer(r);
  ASSERT_EQ(Items().Count(), 2u);
  EXPECT_EQ(Items().GetAt(0)->Base().m_Key, K(2)) << "inserted at index 0, not duplicated";
  EXPECT_EQ(Items().GetAt(0)->Base().m_shCount, 9);
  EXPECT_EQ(Items().GetAt(1)->Base().m_Key, K(1));
  EXPECT_EQ(Items().FindByKey(K(3)), nullptr);
}

TEST_F(UICommandRecordsTest, MovesAndExchangesBetweenInventoryAndEquipmentTellThePlayer) {
  Items().Insert(-1, Own(1, 1, u"Sword"));
  Worn().Put(5, Own(2, 1, u"Old shield"), true);
  PlayerRecordRun r;
  r.Rec(54);
  AnswerItem(r, 1, 1, u"Sword");
  AnswerItem(r, 2, 1, u"Shield");
  r.Rec(61);
  // Exchange: the sword goes to place 5, the shield to inventory index 0.
  r.Rec(79).At(4).U32(2).At(8).U32(0).At(12).Key(1, 0, 0, 0xEE).At(28).U32(4).At(32).U32(5).At(36).Key(2, 0, 0, 0xEE);
  const size_t before = Lines().size();
  Answer(r);
  ASSERT_NE(Worn().FindByPlace(5), nullptr);
  EXPECT_EQ(Worn().FindByPlace(5)->Base().m_Key, K(1));
  ASSERT_EQ(Items().Count(), 1u);
  EXPECT_EQ(Items().GetAt(0)->Base().m_Key, K(2));
  EXPECT_EQ(LinesSince(before), (std::vector<std::u16string>{u"Old shield off", u"Sword on"}));

  // Move the sword back to the inventory; then remove the shield.
  PlayerRecordRun back;
  back.Rec(54);
  AnswerItem(back, 1, 1, u"Sword");
  back.Rec(61);
  back.Rec(78).At(4).U32(4).At(12).U32(2).At(16).U32(1).At(20).Key(1, 0, 0, 0xEE);
  back.Rec(76).At(4).U32(2).At(12).Key(2, 0, 0, 0xEE);
  Answer(back);
  EXPECT_EQ(Worn().Count(), 0u);
  ASSERT_EQ(Items().Count(), 1u);
  EXPECT_EQ(Items().GetAt(0)->Base().m_Key, K(1));
  EXPECT_EQ(LinesSince(before).back(), u"Sword off");
}

// A move or exchange naming an item the answer does not bring changes
// nothing for that item: it stays where it was instead of being deleted.
TEST_F(UICommandRecordsTest, AMoveOrExchangeWithoutTheAnswersCopyKeepsTheItem) {
  Items().Insert(-1, Own(1, 1, u"Sword"));
  Worn().Put(5, Own(2, 1, u"Shield"), true);
  PlayerRecordRun r;
  r.Rec(54);
  AnswerItem(r, 9, 1, u"Stone");
  r.Rec(61);
  r.Rec(78).At(4).U32(2).At(12).U32(4).At(16).U32(6).At(20).Key(1, 0, 0, 0xEE);
  r.Rec(79).At(4).U32(4).At(8).U32(5).At(12).Key(2, 0, 0, 0xEE).At(28).U32(2).At(32).U32(0).At(36).Key(1, 0, 0, 0xEE);
  const size_t before = Lines().size();
  Answer(r);
  ASSERT_EQ(Items().Count(), 1u);
  EXPECT_EQ(Items().GetAt(0)->Base().m_Key, K(1));
  ASSERT_NE(Worn().FindByPlace(5), nullptr);
  EXPECT_EQ(Worn().FindByPlace(5)->Base().m_Key, K(2));
  EXPECT_EQ(Worn().Count(), 1u);
  EXPECT_TRUE(LinesSince(before).empty());

  // Only the shield's copy comes: it goes to the inventory, the sword stays.
  PlayerRecordRun half;
  half.Rec(54);
  AnswerItem(half, 2, 1, u"Shield");
  half.Rec(61);
  half.Rec(79).At(4).U32(2).At(8).U32(0).At(12).Key(1, 0, 0, 0xEE).At(28).U32(4).At(32).U32(5).At(36).Key(2, 0, 0, 0xEE);
  Answer(half);
  EXPECT_EQ(Worn().Count(), 0u);
  ASSERT_EQ(Items().Count(), 2u);
  EXPECT_NE(Items().FindByKey(K(1)), nullptr) << "the sword without a copy stays";
  EXPECT_NE(Items().FindByKey(K(2)), nullptr);
}

TEST_F(UICommandRecordsTest, MoneyShortcutsAndTheSkillDeck) {
  MoneyHooks money;
  hooks.m_pStateHooks = &money;
  set->m_pShortcuts->Put(0, 6, std::make_unique<t_ScutEntry>());
  auto kept = std::make_unique<t_ScutEntry>();
  kept->SetTech(44);
  set->m_pShortcuts->Put(1, 7, std::move(kept));
  auto deck = std::make_unique<t_ScutEntry>();
  deck->SetTech(1);
  set->m_pSkillDeck->Put(2, 2, std::move(deck));
  PlayerRecordRun r;
  r.Rec(80).At(4).U32(2).U32(12345);
  r.Rec(80).At(4).U32(8).U32(999);  // the bank's money: no bank window
  r.Rec(82).At(4).U32(0).U32(1).U32(1).At(16).Key(7, 0, 0, 0xEE).At(48);
  r.Rec(82).At(4).U32(0).U32(2).U32(3).At(36).U32(300).At(48);
  r.Rec(82).At(4).U32(0).U32(3).U32(4).At(40).U32(12).At(48);
  r.Rec(82).At(4).U32(0).U32(4).U32(5).At(44).U32(6).At(48);
  r.Rec(82).At(4).U32(1).U32(7).U32(2).At(48);  // kind 2: the slot stays
  r.Rec(81).At(4).U32(0).U32(6);
  r.Rec(83).At(4).U32(2).U32(2);
  r.Rec(84).At(4).U32(3).U32(1).U32(55);
  Answer(r);
  hooks.m_pStateHooks = nullptr;
  EXPECT_EQ(money.money, 12345u);
  CScutDataCl& bar = *set->m_pShortcuts;
  ASSERT_NE(bar.Find(0, 1), nullptr);
  EXPECT_EQ(bar.Find(0, 1)->m_ItemKey, K(7));
  EXPECT_EQ(bar.Find(0, 2)->m_dwTechId, 300u);
  EXPECT_EQ(bar.Find(0, 3)->m_dwMacroNumber, 12u);
  EXPECT_EQ(bar.Find(0, 4)->m_dwEmoteIndex, 6u);
  EXPECT_EQ(bar.Find(1, 7)->m_dwTechId, 44u);
  EXPECT_EQ(bar.Find(0, 6), nullptr);
  EXPECT_EQ(set->m_pSkillDeck->Find(2, 2), nullptr);
  ASSERT_NE(set->m_pSkillDeck->Find(3, 1), nullptr);
  EXPECT_EQ(set->m_pSkillDeck->Find(3, 1)->m_dwTechId, 55u);
}

TEST_F(UICommandRecordsTest, ARecipeIsRemovedAndARecipeRunReadPast) {
  auto recipe = std::make_unique<t_CookingRecipe>();
  recipe->m_dwId = 30;
  set->m_pRecipes->Add(std::move(recipe), true);
  PlayerRecordRun r;
  r.Rec(173);
  r.Rec(174).At(4).U32(31).At(48);
  r.Rec(176);
  r.Rec(85).At(4).U32(30);
  const size_t before = Lines().size();
  Answer(r);
  EXPECT_EQ(set->m_pRecipes->Count(), 0u) << "the run of the answer is not kept";
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"recipe gone"});
}

TEST_F(UICommandRecordsTest, ShortRecordsAndAnswersAppliedOnceChangeNothing) {
  PlayerRecordRun r;
  r.Rec(81).At(4).U32(0);  // too short for its slot
  r.Rec(84).At(4).U32(0).U32(0).U32(5);
  Answer(r);
  ASSERT_NE(set->m_pSkillDeck->Find(0, 0), nullptr);
  set->m_pSkillDeck->Clear();
  --number;
  Answer(r);
  EXPECT_EQ(set->m_pSkillDeck->Count(), 0u) << "the same answer twice";
}

}  // namespace
