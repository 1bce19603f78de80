/*
 * Checks how CQuadTreeNode splits an area, files items by their boxes, keeps its empty flags and
 * answers area queries. Items are CQuadCellLink objects owned by the tests; the tree links them
 * into node lists and records the node in m_pNode. Insert picks the node by descending from the
 * root, while Link puts an item straight into the node it is called on. Because the items are
 * locals and the root belongs to the fixture, a test has to unlink them or clear the tree before
 * they go out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CQuadTreeNode.h"

namespace {

using qvk::CNVec2;

// A root over 0..800 x 0..600 with two levels of children.
class QuadTree : public ::testing::Test {
 protected:
  // The last two arguments are the root's depth, 0, and the max depth, 1. Nodes at depths 0 and 1
  // split, so the leaves lie at depth 2.
  void SetUp() override { ASSERT_TRUE(root.Build(nullptr, {0, 0}, {800, 600}, 0, 1)); }

  // The node an item went to, by its path of quadrants from the root.
  CQuadTreeNode* At(std::vector<int> path) {
    // Quadrants count left to right, then top to bottom: 0 is top left, 1 top right, 2 bottom
    // left, 3 bottom right.
    CQuadTreeNode* node = &root;
    for (int q : path) node = node->m_apChildren[q].get();
    return node;
  }

  CQuadTreeNode root;
};

TEST_F(QuadTree, BuildSplitsIntoQuadrantsDownToTheDepth) {
  EXPECT_TRUE(root.m_bHasChildren);
  EXPECT_FLOAT_EQ(400, root.m_fCenterX);
  EXPECT_FLOAT_EQ(300, root.m_fCenterY);
  const CQuadTreeNode* q3 = At({3});
  EXPECT_FLOAT_EQ(400, q3->m_fLeft);
  EXPECT_FLOAT_EQ(300, q3->m_fTop);
  EXPECT_FLOAT_EQ(800, q3->m_fRight);
  EXPECT_FLOAT_EQ(600, q3->m_fBottom);
  EXPECT_EQ(&root, q3->m_pParent);
  // Quadrant 1 is 400..800 x 0..300 with its centre at (600, 150), so its bottom left quarter is
  // 400..600 x 150..300.
  const CQuadTreeNode* leaf = At({1, 2});
  EXPECT_EQ(2u, leaf->m_uDepth);
  EXPECT_FALSE(leaf->m_bHasChildren) << "depth 2 exceeds the max depth 1";
  EXPECT_TRUE(leaf->m_bBuilt);
  EXPECT_FLOAT_EQ(400, leaf->m_fLeft);
  EXPECT_FLOAT_EQ(150, leaf->m_fTop);
  EXPECT_FLOAT_EQ(600, leaf->m_fRight);
  EXPECT_FLOAT_EQ(300, leaf->m_fBottom);
}

TEST_F(QuadTree, InsertPutsAnItemIntoTheDeepestNodeThatHoldsItsBox) {
  // Quadrant 3 has its centre at (600, 450). A box ending at y 449 still fits its upper left
  // quarter, but one ending at 450 touches the centre line and stays in quadrant 3 itself.
  struct Case {
    const char* what;
    CNVec2 anchor, boxMin, boxMax;
    std::vector<int> node;
  } cases[] = {
      {"right of the centre and below it", {500, 400}, {450, 350}, {550, 449}, {3, 0}},
      {"across a centre line of quadrant 3", {500, 400}, {450, 350}, {550, 450}, {3}},
      {"straddling the root's centre", {400, 300}, {390, 290}, {410, 310}, {}},
      {"straddling the centre of quadrant 0", {200, 150}, {190, 140}, {210, 160}, {0}},
      {"left and top", {10, 10}, {0, 0}, {20, 20}, {0, 0}},
      {"a box max on the centre line counts as right of it", {420, 10}, {400, 0}, {420, 20}, {1, 0}},
  };
  for (const Case& c : cases) {
    CQuadCellLink item;
    ASSERT_TRUE(root.Insert(&item, c.anchor, c.boxMin, c.boxMax)) << c.what;
    EXPECT_EQ(At(c.node), item.m_pNode) << c.what;
    EXPECT_FALSE(item.m_pNode->NeedsMove(c.anchor, c.boxMin, c.boxMax)) << c.what;
    // A node also reports a move when one of its children could hold the box, so the root says no
    // only for the item that belongs in the root.
    EXPECT_EQ(!c.node.empty(), root.NeedsMove(c.anchor, c.boxMin, c.boxMax)) << c.what;
    root.Unlink(&item);
  }
  CQuadCellLink outside;
  // The right edge is exclusive for the anchor and for the box alike, and a refused item stays
  // unlinked.
  EXPECT_FALSE(root.Insert(&outside, {800, 10}, {790, 0}, {810, 20}))
      << "an anchor on the right edge is outside";
  EXPECT_FALSE(root.Insert(&outside, {790, 10}, {780, 0}, {800, 20})) << "a box that reaches the right edge";
  EXPECT_FALSE(outside.IsLinked());
  EXPECT_TRUE(root.NeedsMove({900, 10}, {890, 0}, {910, 20}));
}

TEST_F(QuadTree, LinkAndUnlinkKeepTheEmptyFlagsUpToTheRoot) {
  EXPECT_TRUE(root.m_bEmpty);
  CQuadCellLink a, b;
  // A node's empty flag covers its whole subtree, so one item in {2, 1} clears the flags of {2,
  // 1}, {2} and the root but not of the sibling {2, 0}.
  ASSERT_TRUE(At({2, 1})->Link(&a));
  EXPECT_FALSE(At({2, 1})->Link(&a)) << "linked twice";
  EXPECT_FALSE(root.Link(nullptr));
  EXPECT_FALSE(At({2, 1})->m_bEmpty);
  EXPECT_FALSE(At({2})->m_bEmpty);
  EXPECT_FALSE(root.m_bEmpty);
  EXPECT_TRUE(At({2, 0})->m_bEmpty);
  ASSERT_TRUE(At({2})->Link(&b));
  // Unlink may be called on the root for an item that lies deeper, and it resets m_pNode, which
  // Clear does not.
  EXPECT_TRUE(root.Unlink(&a));
  EXPECT_EQ(nullptr, a.m_pNode);
  EXPECT_TRUE(At({2, 1})->m_bEmpty);
  EXPECT_FALSE(At({2})->m_bEmpty) << "it still holds b";
  EXPECT_TRUE(root.Unlink(&b));
  EXPECT_TRUE(At({2})->m_bEmpty);
  EXPECT_TRUE(root.m_bEmpty) << "the only items gone: empty up to the root";
  EXPECT_TRUE(root.Unlink(&b)) << "an unlinked item: true, no change";
  EXPECT_FALSE(root.Unlink(nullptr));
}

struct Seen {
  std::vector<CQuadCellLink*> items;
  // Far more than the items of any test here, so by default the query is never stopped.
  size_t stopAt = 1000;
};

// Records the item first and then answers whether to go on; with stopAt 1 the first item is kept
// and ends the query. The context must point to a Seen.
bool Collect(CQuadCellLink* item, void* context, uintptr_t, const CNVec2&, const CNVec2&) {
  auto* seen = static_cast<Seen*>(context);
  seen->items.push_back(item);
  return seen->items.size() < seen->stopAt;
}

TEST_F(QuadTree, QueryCallsBackForTheItemsOfOverlappingNodes) {
  CQuadCellLink inQ0(nullptr), inQ3(nullptr), inRoot(nullptr), second(nullptr);
  root.Insert(&inQ0, {100, 100}, {90, 90}, {110, 110});
  root.Insert(&inQ3, {700, 500}, {690, 490}, {710, 510});
  root.Insert(&inRoot, {400, 300}, {390, 290}, {410, 310});
  root.Insert(&second, {120, 100}, {110, 90}, {130, 110});
  Seen seen;
  QuadQueryStatsBegin();
  // The query selects by node, not by item box: inRoot spans 390..410 x 290..310, outside the area
  // asked for, yet is reported because its node, the root, overlaps it.
  EXPECT_TRUE(root.Query(0, {0, 0}, {300, 200}, Collect, &seen));
  QuadQueryStatsEnd();
  EXPECT_EQ((std::vector<CQuadCellLink*>{&inQ0, &second, &inRoot}), seen.items)
      << "children first in quadrant order, then the node's own list; quadrant 3 not reached";
  EXPECT_EQ(3u, GetQuadQueryStats().m_dwItemsTested);
  EXPECT_GE(GetQuadQueryStats().m_dwNodesVisited, 3u);
  Seen first;
  first.stopAt = 1;
  EXPECT_FALSE(root.Query(0, {0, 0}, {800, 600}, Collect, &first));
  EXPECT_EQ(1u, first.items.size()) << "a false answer ends the whole query";
  // Touching the left and top edges counts as overlap, touching the right edge does not.
  EXPECT_TRUE(root.Overlaps({-10, -10}, {0, 0}));
  EXPECT_FALSE(root.Overlaps({800, 0}, {900, 10}));
  root.Clear();  // the items go before the tree
}

TEST_F(QuadTree, ClearUnlinksEverythingAndDropsTheChildren) {
  CQuadCellLink item;
  root.Insert(&item, {100, 100}, {90, 90}, {110, 110});
  // Taken before Clear, which destroys the children; afterwards the pointer may be compared but
  // not followed.
  CQuadTreeNode* node = item.m_pNode;
  root.Clear();
  EXPECT_FALSE(item.IsLinked());
  EXPECT_EQ(node, item.m_pNode) << "the item keeps its node field";
  EXPECT_FALSE(root.m_bHasChildren);
  EXPECT_FALSE(root.m_bBuilt);
  EXPECT_TRUE(root.m_bEmpty);
  EXPECT_EQ(nullptr, root.m_apChildren[0]);
  // Max depth 0 still splits the root, since only a depth above the maximum stops the splitting.
  EXPECT_TRUE(root.Build(nullptr, {0, 0}, {100, 100}, 0, 0)) << "built again";
  EXPECT_TRUE(root.m_bHasChildren);
}

}  // namespace
