// The play session's floor check and battle ids.
#include "CPlaySessionCl.h"

#include <gtest/gtest.h>

namespace {

// Follows a session through a floor change and a battle start. CheckFloorPair stores the first
// valid pair as the next floor and then accepts only that pair, until ClearFloorCheck or
// CommitFloor ends the check; CommitFloor makes the pair current and drops both battles.
// SetNextBattle and StartNextBattle move a battle from next to current in the same two steps.
TEST(PlaySession, EveryZoneChangeOfOneMoveMustNameTheSameFloor) {
  CPlaySessionCl session;
  EXPECT_FALSE(session.CheckFloorPair(0, 5));
  EXPECT_FALSE(session.CheckFloorPair(3, 0));
  EXPECT_EQ(session.m_dwNextFloorSet, 0u) << "a refused pair sets nothing";
  EXPECT_TRUE(session.CheckFloorPair(3, 5));
  EXPECT_TRUE(session.CheckFloorPair(3, 5));
  EXPECT_FALSE(session.CheckFloorPair(4, 5));
  EXPECT_FALSE(session.CheckFloorPair(3, 6));
  session.ClearFloorCheck();
  EXPECT_TRUE(session.CheckFloorPair(4, 6));
  // Gives the session a current and a next battle, so that the checks after CommitFloor show both
  // being dropped.
  session.m_qwBattleId = 9;
  session.SetNextBattle(10, 77);
  session.CommitFloor();
  EXPECT_EQ(session.m_dwFloorId, 4u);
  EXPECT_EQ(session.m_dwFloorKey, 6u);
  EXPECT_EQ(session.m_dwNextFloorSet, 0u);
  EXPECT_FALSE(session.HasBattle());
  EXPECT_FALSE(session.HasNextBattle());
  EXPECT_EQ(session.m_dwBattleStartNo, 0u);
}

// A battle is known by its id and start number together, so 41 and 42 under one id are different
// battles. Id 0 means no battle and is refused.
TEST(PlaySession, ABattleStartSeenTwiceIsRecognised) {
  CPlaySessionCl session;
  EXPECT_FALSE(session.SetNextBattle(0, 1));
  EXPECT_FALSE(session.HasNextBattle());
  ASSERT_TRUE(session.SetNextBattle(0x1234567890ull, 41));
  EXPECT_TRUE(session.IsBattle(0x1234567890ull, 41));
  EXPECT_FALSE(session.IsBattle(0x1234567890ull, 42));
  EXPECT_FALSE(session.IsBattle(0x1234567891ull, 41));
  session.StartNextBattle();
  EXPECT_TRUE(session.HasBattle());
  EXPECT_FALSE(session.HasNextBattle());
  EXPECT_TRUE(session.IsBattle(0x1234567890ull, 41)) << "the current battle counts too";
  session.ClearBattle();
  EXPECT_FALSE(session.HasBattle());
}

TEST(PlaySession, ClearForgetsEverythingWithTheSelectionData) {
  CPlaySessionCl session;
  session.m_qwCharaId = 8;
  session.CheckFloorPair(1, 2);
  session.CommitFloor();
  session.m_SelectData.assign(100, 1);
  session.Clear();
  EXPECT_EQ(session.m_qwCharaId, 0u);
  EXPECT_EQ(session.m_dwFloorId, 0u);
  EXPECT_TRUE(session.m_SelectData.empty());
  // Clearing a vector normally keeps its storage; a capacity of 0 shows that the memory was given
  // back as well.
  EXPECT_EQ(session.m_SelectData.capacity(), 0u);
}

}  // namespace
