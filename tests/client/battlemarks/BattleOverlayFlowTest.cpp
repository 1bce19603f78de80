// What the running client shows over a battle: the own fighter's battle
// cursor follows its status bit 0x400.
#include <gtest/gtest.h>

#include "../dispatch/BattleStartFixture.h"
#include "Battle/BattleHud.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"

namespace {

constexpr uint64_t kBattle = 0xB000000003ull;
constexpr uint64_t kMonster = 0x5000000003ull;

class BattleOverlayFlow : public dispatchtest::BattleStartFixture {
 protected:
  BattleOverlayFlow() : BattleStartFixture(kBattle, kMonster) {}
};

TEST_F(BattleOverlayFlow, TheCursorShowsWhileTheOwnStatusHasBit10) {
  CBtlActorCl* own = Battle()->GetActors()->GetOwn();
  ASSERT_NE(own, nullptr);
  Part().m_Cursor.SetVisible(true);
  own->GetStatus().m_dwFlags = 0x3FF;
  DrawBattleCursor(nullptr, *Battle());
  EXPECT_FALSE(Part().m_Cursor.IsVisible()) << "every other bit";
  own->GetStatus().m_dwFlags = 0x400;
  DrawBattleCursor(nullptr, *Battle());
  EXPECT_TRUE(Part().m_Cursor.IsVisible());
}

}  // namespace
