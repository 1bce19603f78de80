// Screen sprite trees and their move events: what each event writes frame
// by frame at the result display's step of 1/60, how their end actions kill
// nodes or finish the tree, where a scaled node lands, and how clones and
// moved nodes keep their place.
#include <gtest/gtest.h>

#include "Battle/CSMECallFunc.h"
#include "Battle/CSMEvtT.h"
#include "Battle/CSprite2DList.h"
#include "Battle/CSprite2DRoot.h"

#include <cmath>
#include <vector>

namespace {

// An event's first update stands at elapsed time 0, so its end falls one update after its length
// in steps: 0.25 s is 15 steps and ends on the 16th update, 1 s is 60 steps and ends on the 61st.
constexpr float kStep = 1.0f / 60.0f;

using AlphaEvent = CSMEvtLinearT<SetAlpha, float>;
using MoveEvent = CSMEvtAccelT<SetPos, qvk::CNVec3>;
using Spiral = CSMEvtScrewT<SetPos, qvk::CNVec3>;

// A node with a 40 x 20 source rectangle and no texture (nothing to draw).
CSprite2D* Node(CSprite2DRoot& tree, CSprite2D* parent = nullptr) {
  // Without a parent the node goes in at the top of the tree. The tree keeps it, so tests use the
  // raw pointer without deleting it, and only while the node is still listed.
  CSprite2D* node = tree.Create(parent, nullptr, nullptr);
  node->m_anSrc[2] = 40;
  node->m_anSrc[3] = 20;
  return node;
}

TEST(SpriteMoveEvents, ALinearFadeWritesItsStartFirstAndItsEndOnTheSixteenthUpdate) {
  CSprite2DRoot tree;
  CSprite2D* node = Node(tree);
  node->AddEvent(new AlphaEvent(0.0f, 1.0f, 0.25f));
  // Update i + 1 writes the value for i elapsed steps: the first gives 0, the fourth 3/15 = 0.2.
  for (int i = 0; i < 15; ++i) {
    tree.Update(kStep);
    EXPECT_NEAR(node->m_afColor[3], float(i) / 15.0f, 1e-5f) << "update " << i + 1;
    EXPECT_EQ(node->m_Events.size(), 1u);
  }
  // Fifteen steps have now elapsed, so this update writes the end value and sets the finished
  // flag. Removal waits for the next update, which is why the event can still be read here.
  tree.Update(kStep);
  EXPECT_FLOAT_EQ(node->m_afColor[3], 1.0f);
  EXPECT_EQ(node->m_Events.front()->m_byFinished, 1);
  tree.Update(kStep);
  EXPECT_TRUE(node->m_Events.empty()) << "a finished event goes at the next update";
  EXPECT_FALSE(node->m_bDead);
}

TEST(SpriteMoveEvents, AnAcceleratedMoveStartsFourPixelsLeftAndEndsOnTheSixtyFirstUpdate) {
  CSprite2DRoot tree;
  CSprite2D* node = Node(tree);
  auto* move =
      new MoveEvent(qvk::CNVec3(100, 50, 0), qvk::CNVec3(-200, 0, 0), qvk::CNVec3(-2400, 0, 0), 1.0f);
  move->m_byKillNode = 1;
  node->AddEvent(move);
  tree.Update(kStep);
  EXPECT_NEAR(node->m_vLocal.x, 96.0f, 1e-4f) << "velocity -240 after the first step, times 1/60";
  EXPECT_FLOAT_EQ(node->m_vLocal.y, 50.0f);
  int updates = 1;
  // The position below has to come from the update that killed the node, so the loop stops at the
  // flag; the cap of 100 ends it if the node never dies.
  while (!node->m_bDead && updates < 100) {
    tree.Update(kStep);
    ++updates;
  }
  // The last update still moves the node, so 61 velocities add up: -200 * 61 - 40 * 1891 = -87840,
  // which over 60 is -1464, and x ends near -1364.
  EXPECT_EQ(updates, 61);
  // v_n = -200 - 40n, x_n = 100 + sum of v_k / 60.
  EXPECT_NEAR(node->m_vLocal.x, 100.0f + (-200.0f * 61.0f - 40.0f * 61.0f * 62.0f / 2.0f) / 60.0f, 0.05f);
}

TEST(SpriteMoveEvents, ASpiralWithoutSpeedsStaysOnItsPointOfTheCircle) {
  CSprite2DRoot tree;
  CSprite2D* node = Node(tree);
  // The first value is the radius and the fourth the angle in radians. With the other four at 0
  // each update gives the same point, about (14.39, 22.40, 3).
  node->AddEvent(new Spiral(qvk::CNVec3(10, 20, 3), {5.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f}, 1.0f));
  for (int i = 0; i < 3; ++i) {
    tree.Update(kStep);
    EXPECT_FLOAT_EQ(node->m_vLocal.x, 10.0f + std::cos(0.5f) * 5.0f);
    EXPECT_FLOAT_EQ(node->m_vLocal.y, 20.0f + std::sin(0.5f) * 5.0f);
    EXPECT_FLOAT_EQ(node->m_vLocal.z, 3.0f);
  }
}

TEST(SpriteMoveEvents, BothEndFlagsFinishTheTreeAndLeaveTheNodeAlive) {
  CSprite2DRoot tree;
  CSprite2D* node = Node(tree);
  auto* fade = new AlphaEvent(1.0f, 0.0f, kStep);
  // The fade lasts one step, so the second update ends it. With both flags set, finishing the tree
  // takes the place of killing the node.
  fade->m_byKillNode = fade->m_byFinishTree = 1;
  node->AddEvent(fade);
  tree.Update(kStep);
  tree.Update(kStep);
  EXPECT_TRUE(tree.IsFinished());
  EXPECT_FALSE(node->m_bDead);
}

TEST(SpriteMoveEvents, AKilledNodeLeavesItsParentOnTheParentsNextUpdateWithItsEvents) {
  CSprite2DRoot tree;
  CSprite2D* parent = Node(tree);
  CSprite2D* node = Node(tree, parent);
  // This grandchild and the ten-second fade below are still in use when the node dies, so its
  // removal has to cope with both.
  Node(tree, node);
  auto* fade = new AlphaEvent(1.0f, 0.0f, kStep);
  fade->m_byKillNode = 1;
  node->AddEvent(fade);
  node->AddEvent(new AlphaEvent(0.0f, 1.0f, 10.0f));
  tree.Update(kStep);
  tree.Update(kStep);
  EXPECT_TRUE(node->m_bDead) << "killed during its own update";
  EXPECT_EQ(parent->m_Children.size(), 1u) << "still listed until the parent's next update";
  EXPECT_FALSE(tree.IsFinished());
  tree.Update(kStep);
  EXPECT_TRUE(parent->m_Children.empty());
}

// Events write in the order they were added, so the later of two fades on the same alpha wins: the
// second update writes 0, then 0.5. The first event is finished by then but listed until the third
// update.
TEST(SpriteMoveEvents, AFinishedEventGoesBeforeTheEventsAfterItRun) {
  CSprite2DRoot tree;
  CSprite2D* node = Node(tree);
  node->AddEvent(new AlphaEvent(0.0f, 0.0f, kStep));
  node->AddEvent(new AlphaEvent(0.5f, 0.5f, 10.0f));
  tree.Update(kStep);
  tree.Update(kStep);
  EXPECT_EQ(node->m_Events.size(), 2u);
  EXPECT_FLOAT_EQ(node->m_afColor[3], 0.5f) << "the later event still writes after the first";
  tree.Update(kStep);
  EXPECT_EQ(node->m_Events.size(), 1u);
}

TEST(SpriteMoveEvents, AMoveCarriesTheWholeSubtreeInTheSameUpdate) {
  CSprite2DRoot tree;
  CSprite2D* parent = Node(tree);
  CSprite2D* child = Node(tree, parent);
  child->m_vLocal = qvk::CNVec3(5, 6, 0);
  parent->AddEvent(
      new CSMEvtLinearT<SetPos, qvk::CNVec3>(qvk::CNVec3(100, 200, 0), qvk::CNVec3(0, 0, 0), 1.0f));
  // The move writes its start (100, 200) here. The child's world place has to be worked out after
  // that; taken earlier, it would miss the parent's move and stay at (5, 6).
  tree.Update(kStep);
  EXPECT_FLOAT_EQ(child->m_vWorld.x, 105.0f);
  EXPECT_FLOAT_EQ(child->m_vWorld.y, 206.0f);
}

struct CallLog {
  std::vector<int> phases;
};

// The event carries the log's address as an integer, so the log has to stay alive while the tree
// updates. Phase 0 is the start call, 1 an interval call and 2 the end call.
void Record(CSMECallFunc* /*event*/, int32_t phase, uintptr_t log, uintptr_t /*second*/) {
  reinterpret_cast<CallLog*>(log)->phases.push_back(phase);
}

TEST(SpriteMoveEvents, CallEventsCallAtStartIntervalsAndEnd) {
  struct Case {
    const char* name;
    float interval, repeat, duration, step;
    int updates;
    std::vector<int> phases;
  };
  // A negative interval is due on each update, a zero interval brings no interval calls, and a
  // negative duration brings no end call. A zero repeat stops after one interval call. The start
  // and the first interval call can share an update, so three updates give 0, 1, 1, 1.
  const Case cases[] = {
      {"every update once", -1.0f, 0.0f, -1.0f, kStep, 3, {0, 1}},
      {"every update repeated", -1.0f, 1.0f, -1.0f, kStep, 3, {0, 1, 1, 1}},
      {"two intervals in one long update", 0.1f, 1.0f, -1.0f, 0.25f, 1, {0, 1, 1}},
      {"an end after its duration", 0.0f, 0.0f, 0.5f, 0.25f, 3, {0, 2}},
  };
  for (const Case& c : cases) {
    CSprite2DRoot tree;
    CSprite2D* node = Node(tree);
    CallLog log;
    auto* call = new CSMECallFunc(Record, uintptr_t(&log), 0, c.duration);
    call->m_fInterval = c.interval;
    call->m_fRepeat = c.repeat;
    node->AddEvent(call);
    for (int i = 0; i < c.updates; ++i) tree.Update(c.step);
    EXPECT_EQ(log.phases, c.phases) << c.name;
    // Picks out the third case: 0.25 holds two intervals of 0.1, and the remaining 0.05 is carried
    // over.
    if (c.step == 0.25f && c.interval == 0.1f) {
      EXPECT_NEAR(call->m_fAccumulator, 0.05f, 1e-6f);
    }
  }
}

TEST(SpriteTree, AnUnscaledNodeDrawsAtItsTruncatedPlaceAndAnyOtherScaleStretches) {
  CSprite2DRoot tree;
  CSprite2D* node = Node(tree);
  // No update runs in this test, so the world place that GetDrawRect reads is set by hand.
  node->m_vWorld = node->m_vLocal = qvk::CNVec3(10.7f, -3.9f, 0.0f);
  CSprite2D::t_DrawRect rect = node->GetDrawRect();
  EXPECT_FALSE(rect.bStretched);
  EXPECT_EQ(rect.x, 10.0f);
  EXPECT_EQ(rect.y, -3.0f) << "toward zero";
  EXPECT_EQ(rect.w, 40.0f);
  node->m_fScaleY = 1.0001f;
  EXPECT_TRUE(node->GetDrawRect().bStretched);
}

TEST(SpriteTree, ScalingAboutAZeroPivotScalesTowardTheParentsPlace) {
  CSprite2DRoot tree;
  CSprite2D* parent = Node(tree);
  parent->m_vLocal = qvk::CNVec3(100, 100, 0);
  CSprite2D* node = Node(tree, parent);
  node->m_vLocal = qvk::CNVec3(10, 20, 0);
  // The update fills in the world places, (110, 120) for the node. GetDrawRect reads the scale set
  // afterwards directly, so no second update is needed.
  tree.Update(kStep);
  node->m_fScaleX = node->m_fScaleY = 2.0f;
  CSprite2D::t_DrawRect rect = node->GetDrawRect();
  EXPECT_FLOAT_EQ(rect.x, 120.0f);
  EXPECT_FLOAT_EQ(rect.y, 140.0f);
  EXPECT_FLOAT_EQ(rect.w, 80.0f);
  EXPECT_FLOAT_EQ(rect.h, 40.0f);
  // The pivot counts from the parent's place, not the node's, so the corner lands at (90, 110).
  node->SetPivot(30.0f, 30.0f);  // P = (130, 130)
  rect = node->GetDrawRect();
  EXPECT_FLOAT_EQ(rect.x, 130.0f + (110.0f - 130.0f) * 2.0f);
  EXPECT_FLOAT_EQ(rect.y, 130.0f + (120.0f - 130.0f) * 2.0f);
}

TEST(SpriteTree, ACloneDrawsUnderItsSourceWithoutChildrenOrEvents) {
  CSprite2DRoot tree;
  CSprite2D* parent = Node(tree);
  CSprite2D* first = Node(tree, parent);
  CSprite2D* source = Node(tree, parent);
  Node(tree, source);
  source->AddEvent(new AlphaEvent(0.0f, 1.0f, 1.0f));
  source->m_fScaleX = 3.0f;
  source->m_afColor[1] = 0.25f;
  CSprite2D* clone = source->Clone();
  std::vector<CSprite2D*> order;
  for (const auto& child : parent->m_Children) order.push_back(child.get());
  // The clone goes directly before its source, not at the end of the list; earlier children are
  // drawn first and so lie underneath.
  EXPECT_EQ(order, (std::vector<CSprite2D*>{first, clone, source}));
  EXPECT_TRUE(clone->m_Children.empty());
  EXPECT_TRUE(clone->m_Events.empty());
  EXPECT_EQ(clone->m_fScaleX, 3.0f);
  EXPECT_EQ(clone->m_afColor[1], 0.25f);
  EXPECT_EQ(clone->m_anSrc[2], 40);
}

TEST(SpriteTree, AMovedNodeKeepsItsPlaceAndItsScalingPointOnScreen) {
  CSprite2DRoot tree;
  CSprite2D* a = Node(tree);
  a->m_vLocal = qvk::CNVec3(100, 50, 0);
  CSprite2D* b = Node(tree);
  b->m_vLocal = qvk::CNVec3(-20, 10, 0);
  CSprite2D* node = Node(tree, a);
  node->m_vLocal = qvk::CNVec3(5, 5, 0);
  tree.Update(kStep);
  node->SetPivot(8.0f, 4.0f);  // scaling point (108, 54)
  node->m_fScaleX = node->m_fScaleY = 2.0f;
  const CSprite2D::t_DrawRect before = node->GetDrawRect();
  // The node stands at (105, 55), so under b at (-20, 10) its local place becomes (125, 45). The
  // pivot has to be converted too, from (8, 4) to (128, 44), or the scaled corner would leave
  // (102, 56).
  tree.Reparent(node, b, nullptr);
  EXPECT_EQ(node->m_pParent, b);
  EXPECT_FLOAT_EQ(node->m_vWorld.x, 105.0f);
  EXPECT_FLOAT_EQ(node->m_vLocal.x, 125.0f);
  EXPECT_FLOAT_EQ(node->m_vLocal.y, 45.0f);
  const CSprite2D::t_DrawRect after = node->GetDrawRect();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_FLOAT_EQ(after.w, before.w);
  EXPECT_TRUE(a->m_Children.empty());
}

TEST(SpriteCellSheet, CellsRunAlongARowAndWrapAtTheSheetsWidth) {
  CSprite2DList sheet(512, 512);
  sheet.AddCells(2, 0, 80, 48, 40, 9);
  for (int i = 0; i < 9; ++i) {
    ASSERT_NE(sheet.GetCell(2, i), nullptr);
    EXPECT_EQ(sheet.GetCell(2, i)->x, 48 * i);
    EXPECT_EQ(sheet.GetCell(2, i)->y, 80);
  }
  EXPECT_EQ(sheet.GetCell(0, 0), nullptr) << "the lists before are there but empty";
  // The wrap depends on where the next cell would start, not on whether a cell fits: the second
  // stays at 464 although it ends at 528, and the third goes to x 0, one cell height down.
  sheet.AddCells(3, 400, 0, 64, 32, 3);
  EXPECT_EQ(sheet.GetCell(3, 1)->x, 464);
  EXPECT_EQ(sheet.GetCell(3, 2)->x, 0) << "464 + 64 reaches the width";
  EXPECT_EQ(sheet.GetCell(3, 2)->y, 32);
  EXPECT_EQ(sheet.GetCell(3, 3), nullptr);
}

}  // namespace
