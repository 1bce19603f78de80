// Sounds at actors: an actor that arrives with its arrival or badge signal
// sounds at its own place, and the character state message's sounds reach
// the field actor they name. The listener stands 50 units left of the
// actor, so a sound at the actor is heard whole on the right. The message's
// UI sound plays the effect the UI system registered under its id.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CCharaStateHooks.h"
#include "CPlayStateHooksCl.h"
#include "CGameContextCl.h"
#include "FieldSoundFixture.h"
#include "Ui/CGWUISystem.h"
#include "t_ActorCreateInfo.h"

namespace {

using fieldsoundtest::FieldSoundFixture;

constexpr POINT kCell{10, 20};
constexpr int kArrival = 131, kBadge = 224, kHealing = 38;

class ActorSound : public FieldSoundFixture {
 protected:
  void SetUp() override {
    FieldSoundFixture::SetUp();
    if (HasFatalFailure()) return;
    for (int row : {kArrival, kBadge, kHealing}) WriteTone(row);
    game->SetMasterVolume(100);
    const qvk::CNVec2 at = map->LatticeToWorld(kCell);
    const qvk::CNVec3 listener(at.x - 50.0f, at.y, 0.0f);
    sound.m_pSeManager->SetListener(&listener, 0.0f);
  }
  CActorCl* Arrive(uint64_t uid, uint32_t kind, uint32_t stateWord, uint32_t flagB, uint32_t badge) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = kind;
    info.m_dwStateWord = stateWord;
    info.m_dwFlagB = flagB;
    info.m_dwBadgeKind = badge;
    info.m_dwFloorId = kFloor;
    info.m_nCellX = kCell.x;
    info.m_nCellY = kCell.y;
    return list.Create(info);
  }
  // The right channel of the next mix frame.
  int HeardOnTheRight() {
    SoundFrame();
    return Mix().second;
  }
  // Every effect stops, as switching effects off does.
  void Silence() {
    game->SetSeEnable(false);
    game->SetSeEnable(true);
  }
};

TEST_F(ActorSound, AnArrivingActorsSignalsSoundAtItsPlace) {
  const struct {
    const char* what;
    uint32_t kind, stateWord, flagB, badge;
    int row;  // 0: silent
  } cases[] = {
      {"a player arriving", 1, 0x100, 0, 1, kArrival},
      {"an NPC arriving with flag B bit 5", 2, 0x100, 0x20, 1, kArrival},
      {"an NPC arriving without it", 2, 0x100, 0, 1, 0},
      {"a badge of kind 3", 2, 0, 0x1002, 3, kBadge},
      {"a badge of kind 5", 2, 0, 0x1002, 5, 0},
      {"a badge without flag B bit 12", 2, 0, 0x2, 3, 0},
      {"a badge on a player", 1, 0, 0x1002, 3, 0},
  };
  uint64_t uid = 0x700;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Arrive(++uid, c.kind, c.stateWord, c.flagB, c.badge), nullptr);
    EXPECT_NEAR(HeardOnTheRight(), c.row == 0 ? 0 : LevelOf(c.row), 2);
    Silence();
  }
}

TEST_F(ActorSound, TheStateMessagesSoundsPlayAtTheFieldActorTheyName) {
  CActorCl* actor = Arrive(0x700, 2, 0, 0, 1);
  ASSERT_NE(actor, nullptr);
  CPlayStateHooksCl hooks;
  hooks.PlaySoundAt(t_CharaRef{nullptr, actor}, kHealing);
  EXPECT_NEAR(HeardOnTheRight(), LevelOf(kHealing), 2);
  Silence();
  hooks.PlaySoundAt(t_CharaRef{}, kHealing);
  EXPECT_EQ(HeardOnTheRight(), 0) << "nobody to sound at";
  game->SetSeEnable(false);
  hooks.PlaySoundAt(t_CharaRef{nullptr, actor}, kHealing);
  EXPECT_EQ(HeardOnTheRight(), 0) << "effects switched off";
}

TEST_F(ActorSound, TheStateMessagesUiSoundPlaysTheRegisteredEffect) {
  constexpr int kFailedCooking = 5, kRow = 143;
  CGWUISystem* ui = context->m_pUISystem;
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->RegisterUISound(kFailedCooking, 0, kRow));
  // Plays are numbered in turn: the UI sound takes the number after this one.
  const uint32_t before = game->PlaySe(kArrival);
  ASSERT_NE(before, 0u);
  CPlayStateHooksCl hooks;
  hooks.PlayUiSound(kFailedCooking);
  const qvk::CNSeInfo2* slot = sound.m_pSeManager->FindSlotOf(before + 1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->m_dwTable, 0u);
  EXPECT_EQ(slot->m_nIndex, kRow);
}

}  // namespace
