// The notification strip of the battle status panels: each panel holds one,
// created hidden 50 pixels down its client area; the own panel shows it and
// grows by a row while notices are pending, the strip then at y 42 (58 under
// a row of status icons); a member's panel keeps it hidden.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWBattleStatus.h"
#include "CGWBattleStatusList.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CInfoIconList.h"
#include "PartyMessages.h"
#include "PlayContextFixture.h"
#include "Social/CPartyManagerCl.h"

#include <vector>

namespace {

constexpr uint64_t kOwnId = 0xC000000100000001ull;
constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint32_t kParty = 12;

class PanelStrip : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  // The order matters: the actors and the play windows are there before the party message arrives,
  // and the rebuild then makes one panel for each of the two members. The own character is first
  // in the message and its panel is first in the list.
  void SetUp() override {
    PlayContextFixture::SetUp();
    AddActor(kOwnId, u"旅人", true);
    AddActor(kMateId, u"相棒", false);
    ASSERT_TRUE(context->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(context->m_pUIManager->InitPlayMain());
    zorvtest::PartyStateMessage m(kParty, 2, kOwnId, u"旅の仲間");
    m.Member(kOwnId, u"旅人", 0, 0);
    m.Member(kMateId, u"相棒", 0, 0);
    const std::vector<uint8_t> bytes = m.Bytes();
    context->m_pParty->OnPartyData(bytes.data(), bytes.size());
    context->m_pUIManager->RebuildBattleStatus();
    const auto& panels = context->m_pUIManager->GetBattleStatusList().Panels();
    ASSERT_EQ(panels.size(), 2u);
    ownPanel = panels.front();
    matePanel = panels.back();
  }
  // The windows go first, while the context that holds their manager still exists; the context
  // itself goes last.
  void TearDown() override {
    context->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  void AddActor(uint64_t id, const std::u16string& name, bool bOwn) {
    auto* actor = new CActorCl;
    actor->m_byOwn = bOwn ? 1 : 0;
    actor->m_qwUid = id;
    actor->m_dwKind = CActorCl::KIND_PC;
    actor->SetName(name);
    actor->m_dwPartyId = kParty;
    EXPECT_TRUE(context->m_pActorManager->Add(actor));
  }
  static int Height(const CGWBase& w) { return w.WindowRect().bottom - w.WindowRect().top; }
  // The strip's top against its panel's client area.
  static int StripY(const CGWBattleStatus& panel) {
    // Both rectangles are in screen coordinates, so the difference does not depend on where the
    // panel stands.
    return panel.m_InfoIcon.WindowRect().top - panel.ClientRectScreen().top;
  }

  CGWBattleStatus* ownPanel = nullptr;
  CGWBattleStatus* matePanel = nullptr;
};

TEST_F(PanelStrip, TheOwnPanelShowsItsStripAndGrowsWhileNoticesWait) {
  CInfoIconList& notices = *context->m_pUIManager->GetInfoIconMan();
  EXPECT_FALSE(ownPanel->m_InfoIcon.IsWindowVisible(false)) << "created hidden";
  EXPECT_EQ(StripY(*ownPanel), 50);
  EXPECT_EQ(ownPanel->m_InfoIcon.WindowRect().right - ownPanel->m_InfoIcon.WindowRect().left, 120);

  // The test calls the update itself. With no notice pending it shows the strip but leaves the
  // height and the strip's place alone.
  ownPanel->OnUpdate();
  EXPECT_TRUE(ownPanel->m_InfoIcon.IsWindowVisible(false));
  EXPECT_EQ(Height(*ownPanel), 77) << "no notice";
  EXPECT_EQ(StripY(*ownPanel), 50);

  // One pending notice adds a row of 16 pixels, 77 + 16 = 93, and the strip moves up from 50 to
  // 42.
  notices.Add(CInfoIconList::kLevelUp);
  ownPanel->OnUpdate();
  EXPECT_EQ(Height(*ownPanel), 77 + 16);
  EXPECT_EQ(StripY(*ownPanel), 42);

  // The icon count is set directly, without any buffs behind it. Two icons share one row of 16, so
  // the strip moves down to 42 + 16 = 58 and the height becomes 109.
  ownPanel->m_nIconsShown = 2;
  ownPanel->OnUpdate();
  EXPECT_EQ(Height(*ownPanel), 77 + 16 + 16) << "a row of status icons and the notices";
  EXPECT_EQ(StripY(*ownPanel), 58);

  // The notice is still pending here, so a height of 77 shows that a member's panel ignores it,
  // not that the list is empty.
  matePanel->OnUpdate();
  EXPECT_FALSE(matePanel->m_InfoIcon.IsWindowVisible(false)) << "a member's panel keeps it hidden";
  EXPECT_EQ(Height(*matePanel), 77);
}

}  // namespace
