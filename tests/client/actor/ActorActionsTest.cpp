// Smaller actions of an actor: a carry pair sitting down, the hit test
// against a shape, the timed value running down in the movement step, the
// mover's direction as the move state and the look holder that others keep.
#include <gtest/gtest.h>

#include "ActorCreate.h"
#include "ActorFieldFixture.h"
#include "CActorCl.h"
#include "CCharaDrawCl.h"
#include "CValueRange.h"
#include "t_ActorCreateInfo.h"

namespace {

using zorvtest::ActorFieldFixture;

constexpr uint64_t kCarrier = 0x500, kCarried = 0x600;

// Each test begins with an own actor at (20, 40) in motion 1. The other actors go straight into
// the list, without a message from the server.
class ActorActions : public ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    if (!HasFatalFailure()) own = MakeOwn(20, 40);
  }
  // With hitActive false the actor keeps the same place and radius, so only the flag can account
  // for a miss.
  CActorCl* MakeActor(uint64_t uid, int32_t x, int32_t y, bool hitActive = true) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = 1;
    info.m_dwFloorId = kFloor;
    info.m_nCellX = x;
    info.m_nCellY = y;
    info.m_nMotion = 1;
    info.m_fHitRadiusX = info.m_fHitRadiusY = 20.0f;
    info.m_byHitActive = hitActive ? 1 : 0;
    return list.Create(info);
  }
  // A carry pair apart from each other: the carrier faces direction 3.
  void MakePair() {
    // The two cells differ in both x and y, so equal positions later can only come from the
    // sitting down.
    carrier = MakeActor(kCarrier, 10, 10);
    carried = MakeActor(kCarried, 16, 20);
    // Both hold the same two uids, which lets either one look up its partner in the list.
    for (CActorCl* actor : {carrier, carried}) actor->SetCarry(1, kCarrier, kCarried);
    carrier->SetDir(3, true);
    // A non-zero argument on both, so that reading 0 afterwards proves it was cleared.
    carrier->SetMotionArg(2, 9, true);
    carried->SetMotionArg(2, 9, true);
  }

  CActorCl* own = nullptr;
  CActorCl* carrier = nullptr;
  CActorCl* carried = nullptr;
};

TEST_F(ActorActions, ACarryPairSitsDownFromEitherSide) {
  for (bool fromCarried : {true, false}) {
    SCOPED_TRACE(fromCarried ? "from the carried one" : "from the carrier");
    MakePair();
    (fromCarried ? carried : carrier)->SitOnCarrier();
    EXPECT_EQ(14, carrier->m_nMotion);
    EXPECT_EQ(0, carrier->m_ushMotionArg) << "the argument is cleared";
    EXPECT_EQ(15, carried->m_nMotion);
    EXPECT_EQ(0, carried->m_ushMotionArg);
    EXPECT_EQ(carrier->m_fWorldX, carried->m_fWorldX);
    EXPECT_EQ(carrier->m_fWorldY, carried->m_fWorldY);
    EXPECT_EQ(carrier->m_nCellX, carried->m_nCellX) << "placed with its cell";
    EXPECT_EQ(carrier->m_nCellY, carried->m_nCellY);
    EXPECT_EQ(3, carried->GetDir()) << "turned the carrier's way";
    // The next pass makes actors with the same uids again, so this pass has to take its own two
    // out first.
    RemoveActorCl(kCarrier, nullptr, 0);
    RemoveActorCl(kCarried, nullptr, 0);
  }
}

TEST_F(ActorActions, ALockedCarriedActorKeepsItsDirectionAndABrokenPairDoesNothing) {
  MakePair();
  // 6 differs from the carrier's 3, so a turn would show.
  carried->SetDir(6, true);
  // This bit holds the direction only: the motion still changes to 15.
  carried->m_dwStateWord |= 0x10000;
  carried->SitOnCarrier();
  EXPECT_EQ(6, carried->GetDir());
  EXPECT_EQ(15, carried->m_nMotion);

  // The carried actor still holds the carrier's uid, but the lookup now finds nobody, so it has to
  // stay in motion 2 instead of going to 15.
  RemoveActorCl(kCarrier, nullptr, 0);
  carried->SetMotionArg(2, 9, true);
  carried->SitOnCarrier();
  EXPECT_EQ(2, carried->m_nMotion) << "no carrier in the list";
  own->SitOnCarrier();
  EXPECT_EQ(1, own->m_nMotion) << "no pair at all";
}

TEST_F(ActorActions, TheHitShapeMeetsAShapeOnlyWhenBothAreActive) {
  // Circles of radius 20 at the same point, one of them inactive.
  CActorCl* const active = MakeActor(0x700, 10, 10);
  CActorCl* const inactive = MakeActor(0x800, 10, 10, false);
  struct Case {
    float dx;
    bool shapeActive, actorActive, hits;
  } cases[] = {
      {29.0f, true, true, true},    // 20 + 10 > 29
      {31.0f, true, true, false},   // beyond both radii
      {0.0f, false, true, false},   // an inactive shape is nowhere
      {0.0f, true, false, false},   // an inactive actor neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    const CActorCl* actor = c.actorActive ? active : inactive;
    CValueRange shape;
    // This gives the shape its 10 of the sum 20 + 10 = 30: a distance of 29 meets, one of 31 does
    // not.
    shape.Set(10.0f, 10.0f);
    // The shape is moved along x alone, so the distance between the centres is exactly dx.
    shape.m_fCentreX = actor->m_fWorldX + c.dx;
    shape.m_fCentreY = actor->m_fWorldY;
    shape.m_bValid = c.shapeActive;
    EXPECT_EQ(c.hits, actor->HitsShape(shape, 0.0f));
  }
}

TEST_F(ActorActions, TheTimedValueRunsDownOneAFrameAndEndsTheOwnTimedMotion) {
  CActorCl* other = MakeActor(0x700, 10, 10);
  // Two frames take 2.5 to 0.5. A third whole step would give -0.5, so this start value shows the
  // stop at 0.
  other->m_fTimedValue = 2.5f;
  own->m_fTimedValue = 3.0f;
  // Motion 69 lasts as long as the own timed value: 3.0 leaves 1.0 after two frames and nothing
  // after the third, and by the fourth the actor is back in motion 1.
  own->SetMotionClear(69);
  Frames(2);
  EXPECT_FLOAT_EQ(0.5f, other->m_fTimedValue);
  EXPECT_FLOAT_EQ(1.0f, own->m_fTimedValue);
  EXPECT_EQ(69, own->m_nMotion) << "held while time is left";
  Frames(1);
  EXPECT_FLOAT_EQ(0.0f, other->m_fTimedValue) << "never below 0";
  Frames(1);
  EXPECT_EQ(1, own->m_nMotion) << "the timed motion ends with its time";
}

TEST_F(ActorActions, TheMoveStateIsTheMoversDirection) {
  for (int32_t dir : {0, 5, 7}) {
    own->SetDir(dir, true);
    EXPECT_EQ(static_cast<uint32_t>(dir), own->GetMoveState());
  }
}

TEST_F(ActorActions, AKeptLookHolderSeesTheLookGoAndOutlivesTheActor) {
  CActorCl* actor = MakeActor(0x700, 10, 10);
  // The test's unique_ptr owns the look; the actor is only handed the raw pointer.
  auto look = std::make_unique<CCharaDrawCl>();
  actor->SetLookHolderTarget(look.get());
  qvk::TNsync_ref_object<CCharaDrawCl>* kept = actor->GetLookHolder();
  ASSERT_NE(kept, nullptr);
  // This reference keeps the first holder alive when the actor takes a new one and when the actor
  // is removed, so it can still be read at the end. The Release on the last line gives it back.
  kept->AddRef();  // an effect keeps the look
  EXPECT_EQ(look.get(), kept->GetObject());

  actor->CreateLookHolder(look.get());
  EXPECT_NE(kept, actor->GetLookHolder()) << "a new holder replaces the actor's";
  EXPECT_EQ(look.get(), actor->GetLookHolder()->GetObject());

  actor->DeleteLook();
  EXPECT_TRUE(actor->GetLookHolder()->IsEmpty()) << "the actor's holder lets go of a deleted look";
  RemoveActorCl(0x700, nullptr, 0);
  EXPECT_EQ(look.get(), kept->GetObject()) << "the replaced holder lives on with its user";
  kept->Release();
}

}  // namespace
