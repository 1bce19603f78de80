// Picking actors that have no hit test of their own (server flags bit 1
// clear): their 2D sprite's hit boxes, placed at the actor's screen position
// in the field view and scaled by the actor's scale, must hold the mouse's
// screen point.
#include <gtest/gtest.h>

#include "ActorFieldFixture.h"
#include "AnmdWriter.h"
#include "CActorCl.h"
#include "CCharaResManager.h"
#include "CCharaSprAnim.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "DataImageWriter.h"
#include "Gam_CNFileSys.h"
#include "t_ActorCreateInfo.h"
#include "t_FieldView.h"

namespace {

using namespace zorvtest;

constexpr int kSet = 40;

class SpritePick : public ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    if (HasFatalFailure()) return;
    CCharaResManager* sets = gi.m_pStaticData->GetCharaResManager();
    ASSERT_NE(nullptr, sets);
    sets->RegisterMotionName(1, "F_WAIT");
    sets->RegisterDirName(0, "D");
    // Standing, facing down: one hit box of kind 1 from 10 left of the
    // feet to 10 right and 40 up.
    folder.Write("data/chr/npc/npc.atd", BuildAtdt({{"F_WAIT", "", 0, {{"D", "", "d.amd"}}}}));
    folder.Write("data/chr/npc/npc.cpd", BuildCpdt({}));
    folder.Write("data/chr/npc/d.amd",
                 BuildAnmdImage({{0, 0, {AnmdHitPart(1, -10, -40, 20, 40)}}}, {{10, {{10, {{0, 0}}}}}}));
    ASSERT_TRUE(sets->CreateSet(kSet, "chr/npc/", "npc.atd", "npc.cpd", nullptr));
    own = MakeOwn(4, 4);
    ASSERT_NE(nullptr, own);
    view.m_nCellWidth = 64;
    view.m_nCellHeight = 32;
    view.m_fScrollX = 100.0f;
    view.m_fScrollY = 50.0f;
  }
  // An NPC standing at world (500, 300), drawn at screen (400, 250); with
  // its sprite loaded when asked.
  CActorCl* Npc(uint64_t uid, bool withSprite) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = 2;
    info.m_dwFloorId = kFloor;
    info.m_nMotion = 1;
    info.m_adwCharaKind[2] = kSet;
    CActorCl* actor = list.Create(info);
    if (actor == nullptr) return nullptr;
    actor->SetWorldPosSnap({500.0f, 300.0f});
    if (withSprite) {
      actor->CreateSprite();
      EXPECT_NE(nullptr, actor->GetSprite());
      gi.m_pFileSys->WaitAll(true);
      if (actor->GetSprite() != nullptr) actor->GetSprite()->Update(0.0f);
    }
    return actor;
  }
  // Whether a pick at the world point under the screen point finds the actor.
  bool PickedAt(float sx, float sy, const CActorCl* actor) {
    std::vector<CActorCl*> out;
    list.PickAt(out, {sx + view.m_fScrollX, sy + view.m_fScrollY}, view, true, true, false);
    return std::find(out.begin(), out.end(), actor) != out.end();
  }

  CActorCl* own = nullptr;
  t_FieldView view;
};

TEST_F(SpritePick, TheSpritesHitBoxAtTheActorsScreenPositionAndScale) {
  CActorCl* npc = Npc(0x500, true);
  ASSERT_NE(nullptr, npc);
  struct Case {
    const char* name;
    float scale, sx, sy;
    bool picked;
  } cases[] = {
      {"inside", 1.0f, 400, 230, true},
      {"on the left edge", 1.0f, 390, 230, true},
      {"on the right edge", 1.0f, 410, 230, false},
      {"on the bottom edge", 1.0f, 400, 250, false},
      {"above the box", 1.0f, 400, 205, false},
      {"right of it at scale 1", 1.0f, 415, 230, false},
      {"inside at scale 2", 2.0f, 415, 230, true},
      {"above at scale 1, inside at 2", 2.0f, 400, 175, true},
  };
  for (const Case& c : cases) {
    npc->m_fScale = c.scale;
    EXPECT_EQ(c.picked, PickedAt(c.sx, c.sy, npc)) << c.name;
  }
  // The view's scroll places the box: the same world point scrolled away.
  npc->m_fScale = 1.0f;
  view.m_fScrollX += 30.0f;
  EXPECT_TRUE(PickedAt(370, 230, npc));
  EXPECT_FALSE(PickedAt(400 + 15, 230, npc));
}

TEST_F(SpritePick, WithoutASpriteOrWithItsOwnHitTestTheSpriteDoesNotCount) {
  CActorCl* bare = Npc(0x501, false);
  ASSERT_NE(nullptr, bare);
  EXPECT_FALSE(PickedAt(400, 230, bare)) << "no sprite";
  CActorCl* npc = Npc(0x502, true);
  ASSERT_NE(nullptr, npc);
  ASSERT_TRUE(PickedAt(400, 230, npc));
  // With server flags bit 1 the hit shape (an ellipse of 32 x 16 around the
  // feet) decides alone.
  npc->m_dwServerFlags |= 2;
  EXPECT_FALSE(PickedAt(400, 215, npc)) << "in the sprite's box, outside the hit shape";
  EXPECT_TRUE(PickedAt(425, 250, npc)) << "outside the box, in the hit shape";
}

}  // namespace
