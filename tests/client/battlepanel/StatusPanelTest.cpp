// The battle-status panels: rebuilt on the way into a battle as the own
// panel and one per other party member in slot order along the top edge, a
// member who leaves the party takes its panel away and the later panels move
// up a slot; a party NPC's panel is taller and shows its party's time left;
// a member in another battle takes no clicks and no tooltip; the field's
// return destroys every panel.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWBattleStatus.h"
#include "CGWBattleStatusList.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "PartyMessages.h"
#include "PlayContextFixture.h"
#include "Social/CPartyManagerCl.h"

#include <string>
#include <vector>

namespace {

// kMateId + 1 serves as a third member who is never given an actor, so the party record is the
// only source for that panel's name.
constexpr uint64_t kOwnId = 0xC000000100000001ull;
constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint64_t kNpcId = 0x6000000000000009ull;
constexpr uint32_t kParty = 12;
constexpr uint64_t kBattle = 0xB0;

class StatusPanels : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    own = AddActor(kOwnId, u"旅人", CActorCl::KIND_PC, true);
    ASSERT_TRUE(context->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(context->m_pUIManager->InitPlayMain());
  }
  // The play screen's windows are released while the UI still runs, then the UI ends, and the
  // context both relied on goes last.
  void TearDown() override {
    context->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  // The id, kind and party are filled in before the manager gets the actor. The tests keep the
  // returned pointer only to change the actor afterwards and never delete it. Each actor joins
  // kParty, the party that Party() announces.
  CActorCl* AddActor(uint64_t id, const std::u16string& name, uint32_t kind, bool bOwn = false) {
    auto* actor = new CActorCl;
    actor->m_byOwn = bOwn ? 1 : 0;
    actor->m_qwUid = id;
    actor->m_dwKind = kind;
    actor->SetName(name);
    actor->m_dwPartyId = kParty;
    EXPECT_TRUE(context->m_pActorManager->Add(actor));
    return actor;
  }
  // The party of the own character and the members after it, in this order.
  void Party(const std::vector<std::pair<uint64_t, std::u16string>>& others) {
    // The count includes the own character, who is added first and is not in the argument. Each
    // message carries the whole party, so a second call that leaves somebody out is how a member
    // leaves.
    zorvtest::PartyStateMessage m(kParty, static_cast<int16_t>(others.size() + 1), kOwnId, u"旅の仲間");
    m.Member(kOwnId, u"旅人", 0, 0);
    for (const auto& [id, name] : others) m.Member(id, name, 0, 0);
    const std::vector<uint8_t> bytes = m.Bytes();
    context->m_pParty->OnPartyData(bytes.data(), bytes.size());
  }
  CGWBattleStatusList& List() { return context->m_pUIManager->GetBattleStatusList(); }
  // A copy of the list's order at this moment. Call it again after an update, since the copy does
  // not follow removals and may then point at a destroyed panel.
  std::vector<CGWBattleStatus*> Panels() { return {List().Panels().begin(), List().Panels().end()}; }
  static int Left(const CGWBase* w) { return w->WindowRect().left; }
  static int Height(const CGWBase* w) { return w->WindowRect().bottom - w->WindowRect().top; }

  CActorCl* own = nullptr;
};

TEST_F(StatusPanels, OneForTheOwnCharacterThenOnePerMemberAlongTheTop) {
  // Only the first mate has an actor; the third member is known from the party message alone and
  // must get a panel all the same.
  AddActor(kMateId, u"相棒", CActorCl::KIND_PC);
  Party({{kMateId, u"相棒"}, {kMateId + 1, u"三人目"}});
  context->m_pUIManager->RebuildBattleStatus();
  const auto panels = Panels();
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(List().Count(), 3u);
  const struct {
    uint64_t id;
    int x;
    uint32_t kind;
    // Slot i starts at 42 + 120 * i, giving 42, 162 and 282. As each panel is 120 wide, they stand
    // side by side without a gap.
    const char16_t* caption;
  } rows[] = {{kOwnId, 42, CGWBattleStatus::kOwn, u"旅人"},
              {kMateId, 162, CGWBattleStatus::kMember, u"相棒"},
              {kMateId + 1, 282, CGWBattleStatus::kMember, u"三人目"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(panels[i]->m_qwActorId, rows[i].id) << i;
    EXPECT_EQ(Left(panels[i]), rows[i].x) << i;
    EXPECT_EQ(panels[i]->WindowRect().top, 0) << i;
    EXPECT_EQ(panels[i]->WindowRect().right - panels[i]->WindowRect().left, 120) << i;
    EXPECT_EQ(Height(panels[i]), 77) << i;
    EXPECT_EQ(panels[i]->m_dwKind, rows[i].kind) << i;
    EXPECT_EQ(panels[i]->Text(), rows[i].caption) << i << ": the member record names a member without actor";
    // Only the bits of the mask have to be set; other style bits may differ.
    EXPECT_EQ(panels[i]->GetStyle() & 0x089041A2u, 0x089041A2u) << i;
  }
}

TEST_F(StatusPanels, AMemberWhoLeavesTakesItsPanelAndTheLaterOnesMoveUp) {
  Party({{kMateId, u"相棒"}, {kMateId + 1, u"三人目"}});
  context->m_pUIManager->RebuildBattleStatus();
  ASSERT_EQ(Panels().size(), 3u);
  // Kept to show below that the same window moves up, rather than a new one being built in its
  // place.
  CGWBattleStatus* third = Panels()[2];
  Party({{kMateId + 1, u"三人目"}});
  // RebuildBattleStatus is not called again: the window update has to notice the missing member,
  // and the pending destruction then removes the panel. Both steps are needed before the panels
  // are read.
  Ui().UpdateWindows();
  Ui().DestroyPendingWindows();
  const auto panels = Panels();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(List().Count(), 2u);
  EXPECT_EQ(panels[1], third);
  // The panel moves from slot 2 to slot 1, so from 282 to 162.
  EXPECT_EQ(Left(third), 162);
}

TEST_F(StatusPanels, WithoutAnOwnActorNothingIsBuilt) {
  // SetUp has already added an own actor, so it has to go first. The fixture's own must not be
  // used after this.
  context->m_pActorManager->DeleteAll();
  context->m_pUIManager->RebuildBattleStatus();
  EXPECT_TRUE(List().Panels().empty());
  EXPECT_EQ(List().Count(), 0u);
}

TEST_F(StatusPanels, APartyNpcPanelIsTallerAndTheFieldsReturnDestroysEveryPanel) {
  AddActor(kNpcId, u"案内人", CActorCl::KIND_NPC);
  Party({{kNpcId, u"案内人"}});
  context->m_pUIManager->RebuildBattleStatus();
  const auto panels = Panels();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[1]->m_dwKind, CGWBattleStatus::kPartyNpc);
  // 16 more than the 77 of the other panels.
  EXPECT_EQ(Height(panels[1]), 93);
  const size_t before = TopLevels().size();
  context->m_pUIManager->ClearBattleStatus();
  EXPECT_TRUE(List().Panels().empty());
  // The two panels, the own one and the NPC's, are gone from the top-level windows right after the
  // clear, with no update in between.
  EXPECT_EQ(TopLevels().size(), before - 2);
}

TEST(StatusPanelTime, UnlimitedOrHoursMinutesSeconds) {
  const struct {
    int32_t ms;
    // -1 stands for no limit. 3725000 ms are 3725 s, that is 3600 + 120 + 5, so 01:02:05.
    // Milliseconds are cut off, not rounded (59999 gives 59 s), and the hours may grow past two
    // digits.
    const char16_t* text;
  } rows[] = {{-1, u"--:--:--"}, {3725000, u"01:02:05"}, {0, u"00:00:00"}, {59999, u"00:00:59"},
              {360000000, u"100:00:00"}};
  for (const auto& row : rows) EXPECT_EQ(CGWBattleStatus::FormatTimeLeft(row.ms), row.text) << row.ms;
}

TEST_F(StatusPanels, AMemberInAnotherBattleIsGreyAndOffersNoTooltip) {
  CActorCl* mate = AddActor(kMateId, u"相棒", CActorCl::KIND_PC);
  Party({{kMateId, u"相棒"}});
  context->m_pUIManager->RebuildBattleStatus();
  // Panel 0 is the own one, so the mate's is at index 1.
  CGWBattleStatus* panel = Panels()[1];
  own->m_qwBattleId = kBattle;
  mate->m_qwBattleId = kBattle + 1;
  // The flag is refreshed by the window update, so each change of battle id needs one before the
  // flag or the tooltip is read.
  Ui().UpdateWindows();
  EXPECT_EQ(panel->m_bySameBattle, 0);
  EXPECT_EQ(panel->OnToolTip(CGWUISystem::kToolTipQuery, 0, panel), GW_RESULT_FAIL);
  mate->m_qwBattleId = kBattle;
  Ui().UpdateWindows();
  EXPECT_EQ(panel->m_bySameBattle, 1);
  EXPECT_EQ(panel->OnToolTip(CGWUISystem::kToolTipQuery, 0, panel), GW_RESULT_HANDLED);
  own->m_qwBattleId = 0;
  // The mate is put in a different battle again so that a fresh comparison would give 0; the flag
  // staying 1 shows that none is made while the own character is out of battle.
  mate->m_qwBattleId = kBattle + 1;
  Ui().UpdateWindows();
  EXPECT_EQ(panel->m_bySameBattle, 1) << "out of battle the flag keeps its value";
}

}  // namespace
