/*
 * Checks the quad tree that finds actors by position, and the actor list functions that pick,
 * order for drawing and cycle targets. The first test builds a bare tree; the others go through a
 * fixture that creates actors in the list and query the tree the list holds, so creation and
 * movement are covered too. One test compares random queries with a linear scan over the manager's
 * actors; the rest place a few actors by hand and spell out the expected result.
 */
#include <gtest/gtest.h>

#include "ActorFieldFixture.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CActorQuadTree.h"
#include "CNpcGateParamCl.h"
#include "t_ActorCreateInfo.h"
#include "t_FieldView.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

// Kind 1 belongs to set 0 and the other kinds to set 1, as Scan below repeats. A mask with neither
// set bit matches no actor.
constexpr uint32_t kBoth = CActorQuadTree::MASK_SET0 | CActorQuadTree::MASK_SET1;

// The margin widens both ends: 4800 with 300 around it runs from -300 to 5100. A fractional
// maximum is rounded up, 900.5 to 901, and an extent of -300 still builds. The expected depths fit
// halving the width until a cell is at most 300: 5400 takes five halvings, 1201 takes three and
// 300 none. 100600 would take nine, but the depth stays at 7.
TEST(ActorQuadTree, BoundsAndDepthFollowTheExtentAndTheMargin) {
  struct Case {
    float w, h;
    float minX, maxX, maxY;
    int depth;
  } cases[] = {
      {4800, 3000, -300, 5100, 3300, 5}, {0, 0, -300, 300, 300, 1},          {-300, -300, -300, 0, 0, 0},
      {600.5f, 10, -300, 901, 310, 3},   {100000, 10, -300, 100300, 310, 7},
  };
  for (const Case& c : cases) {
    CActorQuadTree tree;
    ASSERT_TRUE(tree.Build({0, 0}, {c.w, c.h}, 300.0f));
    EXPECT_EQ(c.minX, tree.GetMin().x);
    EXPECT_EQ(c.maxX, tree.GetMax().x);
    EXPECT_EQ(c.maxY, tree.GetMax().y);
    EXPECT_EQ(c.depth, tree.GetDepth()) << c.w << " x " << c.h;
  }
}

class ActorQuery : public zorvtest::ActorFieldFixture {
 protected:
  // Creates an actor, then places it by world position, since the create info is given no cell
  // here. Returns null when Create does.
  CActorCl* Add(uint64_t uid, uint32_t kind, float x, float y, float radius, bool active) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = kind;
    info.m_dwFloorId = kFloor;
    info.m_fHitRadiusX = info.m_fHitRadiusY = radius;
    info.m_byHitActive = active ? 1 : 0;
    CActorCl* actor = list.Create(info);
    if (actor != nullptr) actor->SetWorldPosSnap({x, y});
    return actor;
  }
  // A few thousand actors of both kinds spread over the floor and a margin
  // beyond it, some without an active hit shape.
  void Populate(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> x(-200.0f, 2750.0f), y(-200.0f, 2100.0f), r(0.0f, 90.0f);
    // Uids run from 1000 without gaps, which the random walk below relies on to find its actors.
    // Every third actor is of kind 1, and every seventh has an inactive hit shape.
    for (int i = 0; i < count; ++i)
      Add(1000 + i, i % 3 == 0 ? 1 : 2, std::round(x(rng)), std::round(y(rng)), r(rng), i % 7 != 0);
  }
  // The brute-force answer over every actor of the manager.
  std::vector<CActorCl*> Scan(uint32_t mask, const qvk::CNVec2& mn, const qvk::CNVec2& mx) const {
    std::vector<CActorCl*> out;
    for (const auto& [uid, a] : manager->GetActors()) {
      if (!(mask & (a->m_dwKind == 1 ? CActorQuadTree::MASK_SET0 : CActorQuadTree::MASK_SET1))) continue;
      // Without MASK_SQUARE an actor is a bare point. With it the actor is a square reaching its
      // hit radius to each side, and a radius of 0 gives the same answer as the point test.
      const float r = (mask & CActorQuadTree::MASK_SQUARE) ? a->GetHitRadius() : 0.0f;
      const float px = a->m_fWorldX, py = a->m_fWorldY;
      // Both forms are half-open: touching the minimum edge counts, touching the maximum edge does
      // not.
      const bool in = (mask & CActorQuadTree::MASK_SQUARE)
                          ? px + r >= mn.x && px - r < mx.x && py + r >= mn.y && py - r < mx.y
                          : mn.x <= px && px < mx.x && mn.y <= py && py < mx.y;
      if (in) out.push_back(a);
    }
    return out;
  }
  // Drops the order, which QueryRect is not held to here. It would also hide an actor reported
  // twice, so the sizes are compared separately.
  static std::set<CActorCl*> AsSet(const std::vector<CActorCl*>& v) { return {v.begin(), v.end()}; }
};

TEST_F(ActorQuery, RectanglesNearestAndCirclesMatchABruteForceScan) {
  std::mt19937 rng(45);
  Populate(rng, 3000);
  CActorQuadTree& tree = *list.GetQuadTree();
  std::uniform_real_distribution<float> px(-300.0f, 2800.0f), py(-300.0f, 2200.0f), ext(0.0f, 700.0f);
  // Each mask gets 40 of the 200 rounds. The last one, 0, must find nothing.
  const uint32_t masks[] = {kBoth, kBoth | CActorQuadTree::MASK_SQUARE, CActorQuadTree::MASK_SET0,
                            CActorQuadTree::MASK_SET1 | CActorQuadTree::MASK_SQUARE, 0};
  for (int round = 0; round < 200; ++round) {
    // Every few rounds some actors walk, so that links move between cells.
    for (int k = 0; k < 40; ++k) {
      CActorCl* a = manager->Find(1000 + static_cast<uint64_t>(rng() % 3000));
      // The remainder is turned into an int before 40 is subtracted, because unsigned arithmetic
      // would wrap below zero. Each step is thus a whole number from -40 to 40.
      a->SetWorldPosSnap({a->m_fWorldX + static_cast<float>(static_cast<int>(rng() % 81) - 40),
                          a->m_fWorldY + static_cast<float>(static_cast<int>(rng() % 81) - 40)});
    }
    const uint32_t mask = masks[round % 5];
    const qvk::CNVec2 mn{px(rng), py(rng)};
    const qvk::CNVec2 mx{mn.x + ext(rng), mn.y + ext(rng)};
    std::vector<CActorCl*> found;
    tree.QueryRect(mask, mn, mn, mx, found);
    const std::vector<CActorCl*> expected = Scan(mask, mn, mx);
    EXPECT_EQ(expected.size(), found.size()) << "round " << round;
    EXPECT_EQ(AsSet(expected), AsSet(found)) << "round " << round;

    const qvk::CNVec2 p{px(rng), py(rng)};
    CActorQuadTree::Ranked nearest;
    // At most ten actors are wanted. Membership follows the rectangle and mask as before, but the
    // ranking is by distance from p, which may lie outside the rectangle.
    tree.QueryRectNearest(mask, p, mn, mx, nearest, 10);
    std::vector<float> distances;
    for (CActorCl* a : expected) {
      const float dx = a->m_fWorldX - p.x, dy = a->m_fWorldY - p.y;
      // Measured to the actor's position, not to the edge of its square, even when the mask has
      // MASK_SQUARE.
      distances.push_back(dx * dx + dy * dy);
    }
    std::sort(distances.begin(), distances.end());
    distances.resize(std::min<size_t>(distances.size(), 10));
    // Fatal, because the loop below indexes both lists by the same position. Distances are
    // compared instead of actors, as two actors equally far away may come in either order.
    ASSERT_EQ(distances.size(), nearest.size()) << "round " << round;
    for (size_t i = 0; i < nearest.size(); ++i)
      EXPECT_EQ(distances[i], nearest[i].second) << "squared, nearest first";

    const float radius = ext(rng) / 2;
    CActorQuadTree::Ranked circle;
    // A limit of 0 means no limit: the result must hold as many actors as the scan counts.
    tree.QueryCircleNearest(mask, p, radius, circle, 0);
    size_t inCircle = 0;
    for (const auto& [uid, a] : manager->GetActors()) {
      if (!(mask & (a->m_dwKind == 1 ? CActorQuadTree::MASK_SET0 : CActorQuadTree::MASK_SET1))) continue;
      const float r = (mask & CActorQuadTree::MASK_SQUARE) ? a->GetHitRadius() : 0.0f;
      // The circle includes its edge, unlike the rectangle's maximum side. With MASK_SQUARE the
      // actor's hit radius is added to the reach.
      if (std::hypot(a->m_fWorldX - p.x, a->m_fWorldY - p.y) <= radius + r) ++inCircle;
    }
    EXPECT_EQ(inCircle, circle.size()) << "round " << round;
    EXPECT_TRUE(std::is_sorted(circle.begin(), circle.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; }));
  }
}

TEST_F(ActorQuery, PointTestsIncludeTheMinimumAndExcludeTheMaximum) {
  CActorCl* a = Add(1, 2, 500.0f, 400.0f, 20.0f, false);
  std::vector<CActorCl*> out;
  list.GetQuadTree()->QueryRect(kBoth, {}, {500.0f, 300.0f}, {600.0f, 500.0f}, out);
  EXPECT_EQ(std::vector<CActorCl*>{a}, out) << "on the minimum x";
  out.clear();
  list.GetQuadTree()->QueryRect(kBoth, {}, {400.0f, 300.0f}, {500.0f, 500.0f}, out);
  EXPECT_TRUE(out.empty()) << "on the maximum x";
  out.clear();
  // An active shape of radius 20 at x 500 would reach down to 480 and overlap this rectangle,
  // which ends at 499.
  list.GetQuadTree()->QueryRect(kBoth | CActorQuadTree::MASK_SQUARE, {}, {400.0f, 300.0f}, {499.0f, 500.0f},
                                out);
  EXPECT_TRUE(out.empty()) << "an inactive hit shape has no square";
  // Now the position itself lies inside, so the actor is found as a point, and the query must see
  // the move at once.
  a->SetWorldPos({480.0f, 400.0f});
  out.clear();
  list.GetQuadTree()->QueryRect(kBoth | CActorQuadTree::MASK_SQUARE, {}, {400.0f, 300.0f}, {499.0f, 500.0f},
                                out);
  EXPECT_EQ(std::vector<CActorCl*>{a}, out);
}

TEST_F(ActorQuery, PickingPutsTheTargetFirstAndSkipsTheOwnActor) {
  CActorCl* own = MakeOwn(20, 40);
  const qvk::CNVec2 p = own->GetWorldPos();
  // Server flag bit 1 lets the hit shape decide the pick. Bit 0, set further down on one actor,
  // keeps it from being targeted.
  own->m_dwServerFlags |= 2;
  CActorCl* near = Add(2, 1, p.x + 5, p.y, 30.0f, true);
  CActorCl* far = Add(3, 2, p.x + 20, p.y, 30.0f, true);
  CActorCl* untargetable = Add(4, 2, p.x + 1, p.y, 30.0f, true);
  CActorCl* spriteOnly = Add(5, 2, p.x + 2, p.y, 30.0f, true);
  for (CActorCl* a : {near, far, untargetable}) a->m_dwServerFlags |= 2;
  untargetable->m_dwServerFlags |= 1;
  // With bit 1 clear a pick needs a sprite, and none is created for this actor, so it stays out of
  // the results although it is only 2 units away.
  spriteOnly->m_dwServerFlags = 0;
  const t_FieldView view;
  std::vector<CActorCl*> out;
  ASSERT_TRUE(list.PickAt(out, p, view, false, true, false));
  EXPECT_EQ((std::vector<CActorCl*>{near, far}), out) << "nearest first";
  own->m_qwTargetUid = 3;
  // The second flag now lets the own actor in. By distance the order would be own, near, far at 0,
  // 5 and 20 units, but far is the target and moves to the front. The vector is not cleared
  // between calls, so PickAt must replace its content.
  list.PickAt(out, p, view, false, false, false);
  EXPECT_EQ((std::vector<CActorCl*>{far, own, near}), out) << "the target in front";
  list.PickAt(out, p, view, false, true, true);
  EXPECT_EQ((std::vector<CActorCl*>{near}), out) << "players only";
  untargetable->m_dwServerFlags = 2;
  // far still leads as the target from 20 units away; the other two follow by distance, 1 and then
  // 5.
  list.PickAt(out, p, view, true, true, false);
  EXPECT_EQ((std::vector<CActorCl*>{far, untargetable, near}), out) << "no targeting check";
  EXPECT_FALSE(list.PickAt(out, {p.x + 500, p.y}, view, false, true, false));
}

TEST_F(ActorQuery, TheDrawListSortsByDepthWithCarryPairsAndGatesFirst) {
  CActorCl* own = MakeOwn(20, 40);
  const qvk::CNVec2 p = own->GetWorldPos();
  CActorCl* behind = Add(2, 2, p.x, p.y - 50, 10, true);
  CActorCl* front = Add(3, 2, p.x, p.y + 50, 10, true);
  CActorCl* target = Add(4, 2, p.x - 10, p.y - 80, 10, true);
  CActorCl* carrier = Add(5, 1, p.x + 40, p.y + 20, 10, true);
  CActorCl* carried = Add(6, 1, p.x + 40, p.y + 20, 10, true);
  CActorCl* gate1 = Add(7, 2, p.x - 30, p.y + 90, 10, true);
  CActorCl* gate2 = Add(8, 2, p.x + 30, p.y - 90, 10, true);
  CActorCl* unseen = Add(9, 2, p.x, p.y, 10, true);
  unseen->m_dwDispFlags |= CActorCl::DISP_NOT_DRAWN;
  // The gate parameter is what marks these two as gates. They stand at y + 90 and y - 90, yet both
  // must come ahead of everything else.
  for (CActorCl* g : {gate1, gate2}) g->SetExtParam(new CNpcGateParamCl(g));
  // Both partners get the same pair of uids, carrier 5 and carried 6, and each finds its role by
  // its own uid.
  carrier->SetCarry(1, 5, 6);
  carried->SetCarry(1, 5, 6);
  own->m_qwTargetUid = 4;
  for (int dir : {4, 0}) {
    carrier->SetDir(dir, true);
    carried->SetDir(dir, true);
    std::vector<CActorCl*> out;
    list.CollectDrawList(out, p, {p.x - 400, p.y - 300}, {p.x + 400, p.y + 300});
    // After the gates the order is by rising y: -80, -50, 0, the pair at 20, then 50. The actor
    // flagged as not drawn is absent.
    std::vector<CActorCl*> expected{gate1, gate2, target, behind, own, carrier, carried, front};
    // The pair shares one position, so depth cannot order it; the facing does. Facing 4 lists the
    // carrier first, facing 0 the carried actor.
    if (dir == 0) std::swap(expected[5], expected[6]);
    EXPECT_EQ(expected, out) << "carrier facing " << dir;
  }
  EXPECT_TRUE(CActorListCl::DrawsBefore(behind, front));
  EXPECT_FALSE(CActorListCl::DrawsBefore(front, behind));
  // An actor never draws before itself, as a comparator for std::sort must guarantee.
  EXPECT_FALSE(CActorListCl::DrawsBefore(behind, behind));
}

TEST_F(ActorQuery, TargetCyclingRunsThroughTheViewNearestFirstAndWraps) {
  CActorCl* own = MakeOwn(20, 40);
  const qvk::CNVec2 p = own->GetWorldPos();
  // Without a candidate the current uid comes back unchanged, even though no actor has it.
  EXPECT_EQ(0x55u, list.NextTargetInView(0x55, false, 800, 600)) << "nobody else in view";
  Add(2, 2, p.x + 100, p.y, 10, true);
  Add(3, 2, p.x + 200, p.y, 10, true);
  Add(4, 2, p.x - 300, p.y, 10, true)->m_dwServerFlags |= 1;
  // A view 800 wide reaches 400 to each side, so 500 is outside. That leaves uids 2 and 3, at 100
  // and 200 units, as the whole cycle.
  Add(5, 2, p.x + 500, p.y, 10, true);
  EXPECT_EQ(2u, list.NextTargetInView(0, false, 800, 600));
  EXPECT_EQ(3u, list.NextTargetInView(2, false, 800, 600));
  EXPECT_EQ(2u, list.NextTargetInView(3, false, 800, 600)) << "4 cannot be targeted, 5 is out of view";
  EXPECT_EQ(3u, list.NextTargetInView(0, true, 800, 600)) << "backwards from the far end";
  EXPECT_EQ(2u, list.NextTargetInView(3, true, 800, 600));
  EXPECT_EQ(2u, list.NextTargetInView(0x99, false, 800, 600)) << "an unknown current uid";
}

}  // namespace
