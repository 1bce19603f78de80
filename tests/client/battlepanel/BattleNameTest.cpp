// The names the battle scene queues over its combatants: white, at most 32
// characters, 36 above the label height (negative is up), mapped through
// the battle view; only for those flagged, never in a screen shot. And the
// own combatant's flags of the frame, which take it among the drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlView.h"
#include "Battle/DrawBattleActorMarks.h"
#include "Battle/DrawBattleScene.h"
#include "CTextEntryList.h"

namespace {

t_BtlActorCreateInfo Info(uint64_t uid, int32_t x, int32_t y, bool bOwn = false) {
  t_BtlActorCreateInfo info;
  info.qwUid = uid;
  info.dwKind = bOwn ? 1 : 2;
  info.anPos[0] = x;
  info.anPos[1] = y;
  info.bOwn = bOwn;
  return info;
}

// Two pixels a unit; the battle origin at (10 + 100, 20 + 300) on screen.
t_BtlViewParam View() {
  t_BtlViewParam view;
  view.nLeft = 10;
  view.nTop = 20;
  view.fOriginX = 100.0f;
  view.fOriginY = 300.0f;
  view.fPixelsPerUnit = 2.0f;
  view.fOriginDepth = 0.25f;
  return view;
}

class BattleNames : public ::testing::Test {
 protected:
  void SetUp() override {
    named = actors.Create(Info(2, 50, -10));
    named->m_Name = u"Goblin";
    plain = actors.Create(Info(3, 80, 0));
    plain->m_Name = u"Slime";
  }
  std::vector<t_BtlDrawEntry> Order() const { return {{named, kBtlDrawName}, {plain, kBtlDrawGauge1}}; }

  CBtlActorManagerCl actors;
  CBtlActorCl* named = nullptr;
  CBtlActorCl* plain = nullptr;
  CTextEntryList labels;
};

TEST_F(BattleNames, OnlyTheFlaggedAreNamedWhiteAboveTheirLabelHeight) {
  QueueBattleNames(labels, View(), Order(), false);
  ASSERT_EQ(labels.GetEntries().size(), 1u) << "the unflagged combatant has no name";
  const t_TextEntry& e = labels.GetEntries()[0];
  EXPECT_EQ(e.strText, u"Goblin");
  EXPECT_EQ(e.dwColor, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(e.x, 10 + 50 * 2 + 100);
  // Feet at -10, label height -64, 36 more: -110 units, twice in pixels.
  EXPECT_FLOAT_EQ(e.y, 20 + (-10 - 64 - 36) * 2 + 300);
  EXPECT_FLOAT_EQ(e.fDepth, 0.25f);
  EXPECT_EQ(e.dwFontId, CTextEntryList::kFixedFont);
}

TEST_F(BattleNames, ALowerLabelHeightMovesTheNameAndLongNamesAreCut) {
  named->m_fLabelHeight = -20.0f;
  named->m_Name = std::u16string(40, u'x');
  QueueBattleNames(labels, View(), Order(), false);
  ASSERT_EQ(labels.GetEntries().size(), 1u);
  EXPECT_EQ(labels.GetEntries()[0].strText, std::u16string(32, u'x'));
  EXPECT_FLOAT_EQ(labels.GetEntries()[0].y, 20 + (-10 - 20 - 36) * 2 + 300);
}

TEST_F(BattleNames, AScreenShotHasNoNames) {
  QueueBattleNames(labels, View(), Order(), true);
  EXPECT_TRUE(labels.GetEntries().empty());
}

TEST_F(BattleNames, TheScreenMapPlacesAsTheView) {
  const t_BtlScreenMap map = BtlScreenMapOf(View());
  const qvk::CNVec2 at = BtlViewToScreen(View(), 37.0f, -41.0f);
  EXPECT_FLOAT_EQ(map.ScreenX(37.0f), at.x);
  EXPECT_FLOAT_EQ(map.ScreenY(-41.0f), at.y);
}

// The own combatant shows both gauges, its name only with names on, and is
// flagged as pointed when under the pointer.
TEST_F(BattleNames, TheOwnCombatantsFlags) {
  CBtlActorCl* own = actors.Create(Info(1, 300, 0, true));
  const struct {
    bool bPointed, bNamesOn;
    uint32_t dwFlags;
  } cases[] = {{false, false, 0xC0}, {false, true, 0xC8}, {true, false, 0xD8}};
  for (const auto& c : cases) {
    std::vector<CBtlActorCl*> pointed;
    if (c.bPointed) pointed.push_back(own);
    EXPECT_EQ(BattleActorFlags(*own, own, pointed, c.bNamesOn), c.dwFlags) << c.bPointed << c.bNamesOn;
  }
}

}  // namespace
