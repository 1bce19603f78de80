/*
 * Steps a small field of actors through frames and checks what is left behind: fades, removals,
 * motions, footprints, walks and gates. The cases create NPCs through the actor list, set fields
 * directly, then either run frames or call a single accessor by hand. Accessors sit in numbered
 * slots of an actor and list.Update runs them in a fixed order, so a case that swaps one empties
 * the slot first. The own actor made in SetUp is the point distances are measured from. A derived
 * fixture adds route searches for walks of the own actor.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "ActorFieldFixture.h"
#include "ActorMotions.h"
#include "CActorAccessorCl.h"
#include "CActorAccessorCl_Emote.h"
#include "CActorAccessorCl_HitActionOwnPC.h"
#include "CActorAccessorCl_NpcDropedItemAction.h"
#include "CActorCl.h"
#include "CActorExtParamCl_Shop.h"
#include "CActorManagerCl.h"
#include "CNpcDisasterObjParamCl.h"
#include "CNpcDropedItemParamCl.h"
#include "CNpcGateParamCl.h"
#include "CRouteMover.h"
#include "t_ActorCreateInfo.h"

#include <cmath>

namespace {

// Adds the own actor at lattice point (20, 40) to the field the base fixture sets up. The cases
// choose their coordinates around that point.
class ActorUpdate : public zorvtest::ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the own actor would be made on a field that is half set up.
    if (!HasFatalFailure()) own = MakeOwn(20, 40);
  }
  // An NPC at a lattice point, fully faded in.
  CActorCl* Npc(uint64_t uid, int32_t x, int32_t y, uint32_t serverFlags = 0) {
    // Goes through list.Create, which gives null for a uid already in use, so each NPC alive at
    // the same time needs its own uid.
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = 2;
    info.m_dwServerFlags = serverFlags;
    info.m_dwFloorId = kFloor;
    info.m_nCellX = x;
    info.m_nCellY = y;
    info.m_nMotion = 1;
    return list.Create(info);
  }
  CActorCl* own = nullptr;
};

// Counts its runs and remembers the order of all runs.
class Recorder : public CActorAccessorCl {
 public:
  // The log belongs to the test and is shared by several recorders, which is what makes the order
  // across actors visible. It has to outlive them.
  Recorder(std::vector<std::string>* pLog, std::string name) : m_pLog(pLog), m_Name(std::move(name)) {}
  // The argument is read as a single byte, as the animation passes hand one over: 1 in the first
  // pass gives "name:1", 0 in the second gives "name:0". The result 7 is an arbitrary mark by
  // which RunAccessor can be seen to pass it on.
  int32_t Update(CActorCl*, void* pArg) override {
    m_pLog->push_back(m_Name + (pArg != nullptr ? ":" + std::to_string(*static_cast<uint8_t*>(pArg)) : ""));
    return 7;
  }
  std::vector<std::string>* m_pLog;
  std::string m_Name;
};

TEST_F(ActorUpdate, AccessorSlotsKeepTheirOwnerAndRunInTheFrameOrder) {
  CActorCl* npc = Npc(0x10, 10, 20);
  ASSERT_NE(nullptr, npc);
  std::vector<std::string> log;
  auto* taken = new Recorder(&log, "x");
  // A refused accessor stays with the caller. The same object is handed in again below, once the
  // slot has been emptied.
  EXPECT_FALSE(npc->SetAccessor(CActorCl::SLOT_MOVE, taken)) << "a taken slot";
  EXPECT_FALSE(npc->SetAccessor(9, nullptr));
  npc->RemoveAccessor(CActorCl::SLOT_MOVE);
  EXPECT_TRUE(npc->SetAccessor(CActorCl::SLOT_MOVE, taken));
  EXPECT_EQ(nullptr, npc->GetAccessor(40)) << "beyond the end";
  // Slot 12 accepts an accessor and runs on request, but the frame does not run it: "far" is
  // missing from the expected order below.
  EXPECT_TRUE(npc->SetAccessor(12, new Recorder(&log, "far")));
  EXPECT_EQ(7, npc->RunAccessor(12, nullptr));
  log.clear();
  // A created actor already has accessors in these slots, and SetAccessor refuses a taken slot.
  // Its result is not checked here, so a forgotten removal would show as a missing log entry.
  npc->RemoveAccessor(CActorCl::SLOT_ANIMATION);
  npc->SetAccessor(CActorCl::SLOT_ANIMATION, new Recorder(&log, "npc-anim"));
  own->RemoveAccessor(CActorCl::SLOT_ANIMATION);
  own->SetAccessor(CActorCl::SLOT_ANIMATION, new Recorder(&log, "own-anim"));
  own->RemoveAccessor(CActorCl::SLOT_INPUT);
  own->SetAccessor(CActorCl::SLOT_INPUT, new Recorder(&log, "input"));
  own->RemoveAccessor(CActorCl::SLOT_MOVE);
  own->SetAccessor(CActorCl::SLOT_MOVE, new Recorder(&log, "own-move"));
  list.Update();
  // The NPC's uid 0x10 sorts before the own actor's, so "x" comes before "own-move". The first
  // animation pass finishes for both actors before the second starts.
  const std::vector<std::string> expected{"input",      "x",          "own-move",  "npc-anim:1",
                                          "own-anim:1", "npc-anim:0", "own-anim:0"};
  EXPECT_EQ(expected, log) << "input first, then movement in uid order, then two animation passes";

  log.clear();
  npc->StartRemoval(1, false);
  list.Update();
  EXPECT_EQ(nullptr, Find(0x10));
  EXPECT_EQ((std::vector<std::string>{"input", "own-move", "own-anim:1", "own-anim:0"}), log)
      << "an actor whose countdown is 1 goes without running its accessors";
}

TEST_F(ActorUpdate, FarOrSilentActorsFadeOutForDistance) {
  const qvk::CNVec2 o = own->GetWorldPos();
  // The rows follow two rules. Outside the near box, more than 10,000 ms of silence fades an actor
  // at 1/60 a step, walking or not. Inside it takes more than 30,000 ms and a standing actor, at
  // 1/30 a step. Server flag value 4 exempts an actor from fading even at 3000 units and 60,000
  // ms. The limits themselves do not fade.
  struct Case {
    const char* what;
    float dx, dy;
    uint32_t silentMs;
    bool moving;
    uint32_t serverFlags;
    bool fades;
    float step;
  } cases[] = {
      {"1601 right, silent 10,001 ms", 1601.0f, 0.0f, 10001, false, 0, true, 1.0f / 60},
      {"1601 right, silent 10,000 ms", 1601.0f, 0.0f, 10000, false, 0, false, 0},
      {"1201 below, silent 10,001 ms", 0.0f, 1201.0f, 10001, false, 0, true, 1.0f / 60},
      // The near box reaches 1600 across and 1200 down: its edge is inside.
      {"1600 right, silent 10,001 ms", 1600.0f, 0.0f, 10001, false, 0, false, 0},
      {"1600 right, 1200 below, silent 10,001 ms", 1600.0f, 1200.0f, 10001, false, 0, false, 0},
      {"1601 right, silent 10,001 ms, walking", 1601.0f, 0.0f, 10001, true, 0, true, 1.0f / 60},
      {"100 away, silent 30,001 ms, standing", 100.0f, 0.0f, 30001, false, 0, true, 1.0f / 30},
      {"100 away, silent 30,001 ms, walking", 100.0f, 0.0f, 30001, true, 0, false, 0},
      {"100 away, silent 30,000 ms", 100.0f, 0.0f, 30000, false, 0, false, 0},
      {"far, server flag bit 2", 3000.0f, 0.0f, 60000, false, 4, false, 0},
  };
  uint64_t uid = 0x20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CActorCl* npc = Npc(++uid, 10, 20, c.serverFlags);
    ASSERT_NE(nullptr, npc);
    // Offsets are in world units from the own actor, so the lattice point given to Npc does not
    // matter here.
    npc->SetWorldPosSnap({o.x + c.dx, o.y + c.dy});
    npc->SetFade(1.0f, 1.0f, 0.0f);
    // The 16 ms stand for the frame run below. With them the silence at the check is exactly
    // silentMs, which is what separates the rows for 10,000 and 10,001.
    npc->SetHeardTime(3, timeGetTime() + 16 - c.silentMs);
    if (c.moving) {
      CWorldPath path;
      // A goal 600 units away keeps the actor walking throughout the single frame.
      path.m_Points = {npc->GetWorldPos(), {npc->m_fWorldX + 600.0f, npc->m_fWorldY}};
      path.m_Start = path.m_Points.front();
      path.m_Goal = path.m_Points.back();
      path.ComputeLength();
      npc->GetMover()->SetPath(path);
    }
    Frames(1);
    EXPECT_EQ(c.fades, (npc->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) != 0);
    EXPECT_EQ(c.fades ? 1 : 0, npc->m_byDistanceHidden);
    if (!c.fades) continue;
    EXPECT_EQ(0.0f, npc->m_fFadeTarget);
    EXPECT_FLOAT_EQ(c.step, npc->m_fFadeStep);
    // One frame takes two steps: with 1/60 the fade goes from 1 to about 0.967, with 1/30 to about
    // 0.933.
    EXPECT_FLOAT_EQ(1.0f - 2 * c.step, npc->m_fFade) << "both animation passes step the fade";
    manager->RemoveAndDelete(uid);
  }
}

TEST_F(ActorUpdate, AFadeOfStepOneHundredTwentiethEndsInSixtyFrames) {
  CActorCl* npc = Npc(0x30, 20, 38);
  npc->SetFade(0.0f, 1.0f, 1.0f / 120.0f);
  // Two steps a frame make 118 steps in 59 frames, about 0.983. The 60th frame brings the count to
  // 120.
  Frames(59);
  EXPECT_LT(npc->m_fFade, 1.0f);
  Frames(1);
  // The comparison is exact although 1/120 has no exact float form: the fade has to settle on its
  // target, not merely come close.
  EXPECT_EQ(1.0f, npc->m_fFade);
  npc->m_dwDispFlags |= CActorCl::DISP_DISTANCE_HIDDEN;
  Frames(1);
  EXPECT_EQ(0.0f, npc->m_fFadeTarget) << "a hidden actor's target turns to 0";
}

TEST_F(ActorUpdate, RestartFadeInAndDisasterCleanUp) {
  CActorCl* shown = Npc(0x40, 10, 20);
  shown->SetFade(0.5f, 1.0f, 0.1f);
  CActorCl* hidden = Npc(0x41, 12, 20);
  hidden->SetFade(0.5f, 1.0f, 0.1f);
  // The flag is set by hand, with no distance involved. RestartFadeIn must leave such an actor's
  // fade at 0.5, while the shown one starts again from 0 at 1/120 a step.
  hidden->m_dwDispFlags |= CActorCl::DISP_DISTANCE_HIDDEN;
  list.RestartFadeIn();
  EXPECT_EQ(0.0f, shown->m_fFade);
  EXPECT_FLOAT_EQ(1.0f / 120.0f, shown->m_fFadeStep);
  EXPECT_EQ(0.5f, hidden->m_fFade);

  for (uint32_t word : {1u, 2u, 1u}) {
    // Static, so that it keeps counting between the passes of the loop: the words 1, 2, 1 go to
    // uids 0x51, 0x52 and 0x53.
    static uint64_t uid = 0x50;
    CActorCl* obj = Npc(++uid, 14, 20);
    auto* ext = new CNpcDisasterObjParamCl(obj);
    ext->m_dwDisasterWord = word;
    obj->SetExtParam(ext);
  }
  CActorCl* shop = Npc(0x60, 16, 20);
  shop->SetExtParam(new CActorExtParamCl_Shop(shop));
  // Changing the disaster to 1 removes the object whose word is 2 and keeps the two with word 1.
  // The shop stays because its extension is of another kind.
  floor->SetDisaster(1);
  EXPECT_NE(nullptr, Find(0x51));
  EXPECT_EQ(nullptr, Find(0x52));
  EXPECT_NE(nullptr, Find(0x53));
  EXPECT_NE(nullptr, Find(0x60));
}

TEST_F(ActorUpdate, ADroppedItemRemovesItselfAfterItsLifetime) {
  for (uint32_t lifetime : {0u, 1000u}) {
    CActorCl* item = Npc(0x70 + lifetime, 10, 20);
    auto* ext = new CNpcDropedItemParamCl(item);
    // The end of life is creation time plus lifetime. With lifetime 0 the first run happens
    // exactly at the end, with 1000 well before it, and neither starts the removal.
    ext->m_dwCreated = timeGetTime();
    ext->m_dwLifetime = lifetime;
    item->SetExtParam(ext);
    item->RemoveAccessor(CActorCl::SLOT_MOVE);
    item->SetAccessor(CActorCl::SLOT_MOVE, new CActorAccessorCl_NpcDropedItemAction);
    EXPECT_EQ(0, item->RunAccessor(CActorCl::SLOT_MOVE, nullptr));
    EXPECT_EQ(0, item->m_nRemoveCount) << "equal to the end is not past it";
    // One millisecond past the end: 1001 for a lifetime of 1000. The accessor then sets a
    // countdown of 1, and the next list.Update takes the item away.
    layer::AdvanceTestClock(lifetime + 1);
    item->RunAccessor(CActorCl::SLOT_MOVE, nullptr);
    EXPECT_EQ(1, item->m_nRemoveCount);
    list.Update();
    EXPECT_EQ(nullptr, Find(0x70 + lifetime));
  }
  CActorCl* plain = Npc(0x80, 10, 20);
  CActorAccessorCl_NpcDropedItemAction action;
  EXPECT_EQ(-1, action.Update(plain, nullptr)) << "no dropped-item extension";
}

TEST_F(ActorUpdate, TheOwnActorIsInsideAGateByItsSizeClassAndParity) {
  CActorCl* gateActor = Npc(0x90, 20, 20);
  auto* gate = new CNpcGateParamCl(gateActor);
  gateActor->SetExtParam(gate);
  CActorAccessorCl_HitActionOwnPC hit;
  // For size 3 the rows fit |dx| + |dy| of at most 2 from the gate at (20, 20): (19, 21) gives 2
  // and is inside, (18, 18) gives 4 and is outside. Size 1 takes the gate's own point, and size 4
  // still takes (16, 20), four away. Sizes 0 and -5 hold nothing, not even that point.
  struct Case {
    int32_t sizeClass;
    int32_t x, y;
    int32_t result;
  } cases[] = {
      {1, 20, 20, 1}, {1, 22, 20, 0}, {3, 18, 20, 1}, {3, 22, 20, 1}, {3, 16, 20, 0},
      {3, 19, 21, 1}, {3, 17, 19, 0}, {3, 20, 18, 1}, {3, 18, 18, 0}, {3, 20, 22, 1},
      {3, 21, 23, 0}, {4, 16, 20, 1}, {4, 17, 17, 0}, {0, 20, 20, 0}, {-5, 20, 20, 0},
  };
  for (const Case& c : cases) {
    gate->m_nSizeClass = c.sizeClass;
    own->SetCellPos(POINT{c.x, c.y});
    // The cell was set by hand, so the actor is brought back in step with it before the gate check
    // reads its place.
    own->StopAndResync();
    EXPECT_EQ(c.result, hit.Update(own, gateActor)) << "size " << c.sizeClass << " at " << c.x << "," << c.y;
  }
  // The result -1 means the question does not apply, as with a wrong actor or no target. The
  // result 0 is a real answer: not inside, or the target is no gate.
  EXPECT_EQ(-1, hit.Update(gateActor, own)) << "not the own actor";
  EXPECT_EQ(-1, hit.Update(own, nullptr));
  EXPECT_EQ(0, hit.Update(own, Npc(0x91, 2, 2))) << "not a gate";
}

TEST_F(ActorUpdate, EmotesSetTheirMotionOnlyWhileStanding) {
  CActorCl* npc = Npc(0xA0, 10, 20);
  // Passed as an untyped pointer, so the order and sizes of these fields must match what the emote
  // accessor reads: a 32-bit index, then a 16-bit argument.
  struct Arg {
    int32_t index;
    uint16_t arg;
  };
  // Indexed by emote number. The 0 at index 11 stands for no motion, so that emote leaves the
  // actor in motion 3.
  const int32_t motions[14] = {1, 25, 13, 9, 10, 11, 4, 5, 16, 22, 24, 0, 14, 15};
  for (int32_t i = 0; i < 14; ++i) {
    // Forced back to 3 before each emote, since otherwise an emote that did nothing could pass on
    // the motion left by the one before.
    npc->SetMotionArg(3, 0, true);
    Arg arg{i, static_cast<uint16_t>(i + 1)};
    npc->RunAccessor(CActorCl::SLOT_EMOTE, &arg);
    EXPECT_EQ(i == 11 ? 3 : motions[i], npc->m_nMotion) << "emote " << i;
  }
  npc->SetMotionArg(3, 0, true);
  // Index 14 is one past the last emote and must change nothing.
  Arg outside{14, 1};
  npc->RunAccessor(CActorCl::SLOT_EMOTE, &outside);
  EXPECT_EQ(3, npc->m_nMotion);
}

TEST(ActorMotions, MotionSelectionFollowsCarryNodeSpeedAndLook) {
  // The carry role wins over the rest: role 1 gives 14 even while moving, role 2 gives 15 even
  // while down. Node 1 then gives 17 moving and 18 standing, node 2 gives 19 and 20. Otherwise a
  // moving actor goes by speed mode: 1 gives 2, 2 gives 3, 3 gives 24 and 5 gives 38, while modes
  // 4 and 9 give 1. Keep holds motion 24 in mode 1 but does not hold motion 1.
  struct Case {
    uint32_t node;
    int32_t role, motion;
    bool down, moving;
    int32_t speedMode;
    bool keep;
    uint32_t look;
    int32_t result;
  } cases[] = {
      {0, 1, 2, false, true, 1, false, 0, 14},      {0, 2, 2, true, false, 1, false, 0, 15},
      {1, 0, 2, false, true, 1, false, 0, 17},      {2, 0, 2, false, true, 1, false, 0, 19},
      {0, 0, 24, false, true, 1, true, 0, 24},      {0, 0, 24, false, true, 1, false, 0, 2},
      {0, 0, 1, false, true, 2, true, 0, 3},        {0, 0, 1, false, true, 3, false, 0, 24},
      {0, 0, 1, false, true, 4, false, 0, 1},       {0, 0, 1, false, true, 5, false, 0, 38},
      {0, 0, 1, false, true, 9, false, 0, 1},       {0, 0, 2, true, false, 1, false, 0, 7},
      {1, 0, 2, false, false, 1, false, 0, 18},     {2, 0, 2, false, false, 1, false, 0, 20},
      {0, 0, 22, false, false, 1, false, 1203, 1},  {0, 0, 3, false, false, 1, false, 1203, 3},
      {0, 0, 38, false, false, 1, false, 1216, 33}, {0, 0, 22, false, false, 1, false, 1216, 1},
      {0, 0, 24, false, false, 1, false, 77, 1},    {0, 0, 5, false, false, 1, false, 77, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result,
              SelectMoveMotion(c.node, c.role, c.motion, c.down, c.moving, c.speedMode, c.keep, c.look))
        << "node " << c.node << " role " << c.role << " motion " << c.motion << " speed " << c.speedMode;
  // Look 1216 has an idle motion of its own, 35. With look 1, motion 38 is kept while 25 falls
  // back to 1.
  EXPECT_EQ(35, SelectIdleMotion(1, 1216));
  EXPECT_EQ(1, SelectIdleMotion(1, 1));
  EXPECT_EQ(38, SelectIdleMotion(38, 1));
  EXPECT_EQ(1, SelectIdleMotion(25, 1));
}

TEST_F(ActorUpdate, AWalkerShowsItsSpeedModeAndLeavesFootprints) {
  CActorCl* npc = Npc(0xB0, 4, 20);
  npc->m_nSpeedMode = 5;
  npc->m_fMoveSpeed = 1.0f;
  CWorldPath path;
  // The walk runs 26 columns along one row, 32 units each, which makes the 832 units used below.
  path.m_Points = {npc->GetWorldPos(), map->LatticeToWorld(POINT{30, 20})};
  path.m_Start = path.m_Points.front();
  path.m_Goal = path.m_Points.back();
  path.ComputeLength();
  npc->GetMover()->SetPath(path);
  // Both requests wait for the end of the walk: in the first frame the actor shows 38 from speed
  // mode 5, and direction 6 and motion 9 appear on arrival.
  npc->SetPendingAction(6);
  npc->SetPendingAction2(9, 3);
  Frames(1);
  EXPECT_EQ(38, npc->m_nMotion);
  // The first print is laid in the first walking frame, before the actor has covered any spacing.
  EXPECT_EQ(1u, npc->m_Footprints.size());
  Frames(400);
  EXPECT_FALSE(npc->IsMoving());
  EXPECT_EQ(map->LatticeToWorld(POINT{30, 20}).x, npc->m_fWorldX);
  EXPECT_EQ(6, npc->GetDir()) << "the pending direction on arrival";
  EXPECT_EQ(9, npc->m_nMotion) << "the pending motion on arrival";
  ASSERT_GE(npc->m_Footprints.size(), 8u) << "832 units walked";
  for (size_t i = 1; i < npc->m_Footprints.size(); ++i) {
    const qvk::CNVec2 a = map->LatticeToWorld(npc->m_Footprints[i - 1].m_Cell);
    const qvk::CNVec2 b = map->LatticeToWorld(npc->m_Footprints[i].m_Cell);
    EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 72.0f) << "print " << i;
    // A print keeps the motion of the moment it was laid, though the actor itself is in motion 9
    // by now.
    EXPECT_EQ(38, npc->m_Footprints[i].m_nMotion);
  }
  EXPECT_LE(npc->m_Footprints.size(), 17u);

  CActorCl* runner = Npc(0xB1, 4, 30);
  runner->m_nSpeedMode = 3;
  // The path object is used again without a new ComputeLength. This works because the second walk
  // is as long as the first, 26 columns along one row.
  path.m_Points = {runner->GetWorldPos(), map->LatticeToWorld(POINT{30, 30})};
  path.m_Start = path.m_Points.front();
  path.m_Goal = path.m_Points.back();
  runner->GetMover()->SetPath(path);
  Frames(100);
  EXPECT_TRUE(runner->m_Footprints.empty()) << "speed mode 3 leaves no prints";
}

TEST_F(ActorUpdate, AnchorsFollowMotionAndDirectionForPlayersAndPartyNpcs) {
  CActorCl* npc = Npc(0xC0, 10, 20);
  npc->m_nMotion = 5;
  npc->SetDir(3, true);
  EXPECT_EQ(0, npc->GetBalloonAnchor().x);
  EXPECT_EQ(-88, npc->GetBalloonAnchor().y) << "an NPC without a party keeps the head height";
  // Any non-zero party switches the NPC from the fixed head height to the anchors by motion and
  // direction.
  npc->m_dwPartyId = 1;
  // In motion 5 the balloon moves with the direction, (24, -32) for 3 and (-24, -56) for 6, while
  // the name stays at (0, -53). In motion 14 both move. Motion 2 has the plain height of -88.
  struct Case {
    int32_t motion, dir;
    POINT balloon, name;
  } cases[] = {
      {5, 3, {24, -32}, {0, -53}},  {5, 6, {-24, -56}, {0, -53}},    {4, 0, {0, -64}, {0, -61}},
      {7, 5, {-16, -50}, {0, -53}}, {14, 2, {-10, -80}, {-10, -75}}, {14, 5, {8, -82}, {8, -79}},
      {15, 1, {0, -94}, {0, -91}},  {2, 1, {0, -88}, {0, -85}},
  };
  for (const Case& c : cases) {
    npc->m_nMotion = c.motion;
    npc->SetDir(c.dir, true);
    EXPECT_EQ(c.balloon.x, npc->GetBalloonAnchor().x) << c.motion << "/" << c.dir;
    EXPECT_EQ(c.balloon.y, npc->GetBalloonAnchor().y) << c.motion << "/" << c.dir;
    EXPECT_EQ(c.name.x, npc->GetNameAnchor().x) << c.motion << "/" << c.dir;
    EXPECT_EQ(c.name.y, npc->GetNameAnchor().y) << c.motion << "/" << c.dir;
  }
}

TEST_F(ActorUpdate, StampsGaugesSpeedsAndMotionArguments) {
  CActorCl* npc = Npc(0xD0, 10, 20);
  npc->SetHeardTime(2, 5);
  EXPECT_EQ(5u, npc->GetHeardTime(2));
  // Stamp 5 follows a write to stamp 2.
  EXPECT_EQ(5u, npc->GetHeardTime(5));
  // Index 7 writes all six stamps, 0 to 5, at once. Index 6 is not a stamp and reads as 0.
  npc->SetHeardTime(7, 9);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(9u, npc->GetHeardTime(i));
  EXPECT_EQ(0u, npc->GetHeardTime(6));
  npc->SetAskedTime(5, 3);
  EXPECT_EQ(0u, npc->GetAskedTime(4));

  npc->SetGaugeMax(50);
  npc->SetGaugeValue(80);
  EXPECT_EQ(50, npc->GetStatus().m_nGaugeA);
  npc->SetGaugeValue(0);
  // The shown gauge trails the real one. Its step is the maximum divided by 200 but at least 1: 50
  // / 200 cuts to 0, so one unit is taken.
  npc->m_nShownGaugeA = 50;
  npc->StepShownGauges();
  EXPECT_EQ(49, npc->m_nShownGaugeA) << "at least one unit a frame";
  // The maximum has to be raised first, because a value is cut to the current maximum and 4000
  // would become 50.
  npc->SetGaugeMax(4000);
  npc->SetGaugeValue(4000);
  npc->m_nShownGaugeA = 0;
  npc->StepShownGauges();
  EXPECT_EQ(20, npc->m_nShownGaugeA) << "a two-hundredth of the maximum";

  // The figures fit 1 + speed / 400 for a positive speed, which stops growing at 100, and 1 +
  // speed / 100 for a negative one, times 1.5 in modes 2 and 3. So 100 in mode 3 gives 1.25 x 1.5
  // = 1.875, and 300 gives no more than 1.25.
  struct Case {
    int32_t speed, mode;
    float result;
  } speeds[] = {{0, 1, 1.0f},    {0, 2, 1.5f},    {40, 1, 1.1f}, {100, 3, 1.875f},
                {300, 1, 1.25f}, {-100, 1, 0.0f}, {-50, 1, 0.5f}};
  for (const Case& c : speeds) {
    npc->GetStatus().m_nSpeed = c.speed;
    EXPECT_FLOAT_EQ(c.result, npc->GetMoveSpeed(c.mode)) << c.speed << " in mode " << c.mode;
  }
  npc->SetCarry(1, 0xD0, 0x1);
  // The last row left the speed at -50, which would halve the result and hide the carrier rule.
  npc->GetStatus().m_nSpeed = 0;
  EXPECT_FLOAT_EQ(1.0f, npc->GetMoveSpeed(2)) << "a carrier walks";

  npc->SetMotionArg(4, 7, true);
  // Argument 7 is already held, so the call is taken for a repeat and dropped, motion included.
  // With 8 the next call goes through.
  npc->SetMotionArg(9, 7, false);
  EXPECT_EQ(4, npc->m_nMotion) << "same non-zero argument, no force";
  npc->SetMotionArg(9, 8, false);
  EXPECT_EQ(9, npc->m_nMotion);
  npc->SetMotion(9, true);
  EXPECT_EQ(8, npc->m_ushMotionArg) << "the same motion keeps its argument";
  npc->SetMotionClear(10);
  EXPECT_EQ(0, npc->m_ushMotionArg);

  EXPECT_TRUE(npc->SetLabel(1, u"Abc"));
  // Labels are compared without regard to case, so this counts as no change and gives false. Index
  // 3 holds no label at all.
  EXPECT_FALSE(npc->SetLabel(1, u"aBC"));
  EXPECT_FALSE(npc->SetLabel(3, u"x"));
  EXPECT_EQ(u"", npc->GetLabel(3));
}

TEST_F(ActorUpdate, TheManagerRefusesATakenUidAndFindsByName) {
  CActorCl* first = Npc(0xE0, 10, 20);
  first->SetName(u"Alpha");
  EXPECT_EQ(nullptr, Npc(0xE0, 12, 20));
  EXPECT_EQ(first, Find(0xE0));
  EXPECT_EQ(first, list.FindByName(u"ALPHA", false));
  // Flag value 8 hides the actor from a search that asks for visibility, until the own actor has
  // value 4 in m_dwFlagD.
  first->m_dwServerFlags |= 8;
  EXPECT_EQ(nullptr, list.FindByName(u"alpha", true));
  own->m_dwFlagD |= 4;
  EXPECT_EQ(first, list.FindByName(u"alpha", true));
  EXPECT_EQ(nullptr, list.FindByName(u"", false));
  // Names are cut to 31 characters.
  first->SetName(std::u16string(40, u'n'));
  EXPECT_EQ(31u, first->GetNameString().size());
  // Removing the own actor must also clear the manager's separate pointer to it. The fixture's own
  // must not be used after this.
  manager->RemoveAndDelete(kOwnUid);
  EXPECT_EQ(nullptr, manager->GetOwnActor());
  EXPECT_EQ(nullptr, list.Find(kOwnUid));
}

}  // namespace

namespace {

// Adds walks of the own actor along a route found by the search, where the base cases lay a
// straight path by hand.
class OwnWalk : public ActorUpdate {
 protected:
  void WalkTo(int32_t x, int32_t y) {
    CWorldPath path;
    // ASSERT needs a function returning void, and on failure it leaves this helper alone: the
    // calling test runs on with the actor standing still.
    ASSERT_TRUE(own->SearchWorldPath(own->GetCellPos(), POINT{x, y}, 0x10, &path));
    own->GetMover()->SetPath(path);
  }
};

TEST_F(OwnWalk, TheOwnActorWalksItsRouteAndStopsOnAGate) {
  own->SetCellPos(POINT{4, 40});
  own->StopAndResync();
  WalkTo(30, 40);
  Frames(1);
  EXPECT_EQ(2, own->m_nMotion) << "walking";
  Frames(300);
  EXPECT_FALSE(own->IsMoving());
  EXPECT_EQ(map->LatticeToWorld(POINT{30, 40}).x, own->m_fWorldX);
  EXPECT_EQ(1, own->m_nMotion) << "standing again";

  // The gate is created after the first walk, because that walk also crosses (20, 40) and would
  // have ended there.
  CActorCl* gateActor = Npc(0x90, 20, 40);
  auto* gate = new CNpcGateParamCl(gateActor);
  gate->m_nSizeClass = 1;
  gateActor->SetExtParam(gate);
  WalkTo(4, 40);
  Frames(300);
  EXPECT_FALSE(own->IsMoving());
  const float gateX = gateActor->m_fWorldX;
  // On the gate's lattice point the walk ends at the next one ahead (64 units on), not at the goal.
  EXPECT_EQ(gateX - 64.0f, own->m_fWorldX);
  CActorAccessorCl* move = own->GetAccessor(CActorCl::SLOT_MOVE);
  EXPECT_EQ(-1, move->Update(gateActor, nullptr)) << "not the own actor";
}

TEST_F(OwnWalk, CarryAndDownDecideTheOwnActorsMotion) {
  CActorCl* partner = Npc(0x91, 20, 38);
  // A pair shows 14 for the carrier and 15 for the carried, provided the partner is visible
  // enough: at fade 0.4 the pair counts for nothing. Then being down gives 7, and a leftover 14 or
  // 15 falls back to 1.
  struct Case {
    const char* what;
    uint64_t carrier, carried;
    bool down;
    float partnerFade;
    int32_t motion, result;
  } cases[] = {
      {"carrying", kOwnUid, 0x91, false, 1.0f, 1, 14},
      {"carrying a faded partner", kOwnUid, 0x91, false, 0.4f, 14, 1},
      {"carried", 0x91, kOwnUid, false, 1.0f, 1, 15},
      {"carried by a faded partner while down", 0x91, kOwnUid, true, 0.4f, 15, 7},
      {"no pair, down, in motion 14", 0, 0, true, 1.0f, 14, 7},
      {"no pair, in motion 15", 0, 0, false, 1.0f, 15, 1},
      {"down", 0, 0, true, 1.0f, 2, 7},
  };
  for (const Case& c : cases) {
    // Both actors get the same pair, so that neither contradicts the other. Zeros clear what the
    // row before left.
    own->SetCarry(c.carrier != 0 ? 1 : 0, c.carrier, c.carried);
    partner->SetCarry(c.carrier != 0 ? 1 : 0, c.carrier, c.carried);
    own->SetDown(c.down);
    partner->SetFade(c.partnerFade, c.partnerFade, 0.0f);
    own->SetMotionClear(c.motion);
    // Runs the one accessor without a frame, so the fades set above are not stepped before they
    // are read.
    own->RunAccessor(CActorCl::SLOT_MOVE, nullptr);
    EXPECT_EQ(c.result, own->m_nMotion) << c.what;
  }
}

}  // namespace
