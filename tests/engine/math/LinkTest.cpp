#include "Sys_CNLink.h"

#include <gtest/gtest.h>

namespace {

// A circular list over the root's sentinel: sentinel <-> n[0] <-> ... <-> sentinel.
void Chain(CNLinkRoot& root, CNLink* nodes, int count) {
  CNLink* prev = &root.m_Sentinel;
  for (int i = 0; i < count; ++i) {
    prev->m_pNext = &nodes[i];
    nodes[i].m_pPrev = prev;
    prev = &nodes[i];
  }
  prev->m_pNext = &root.m_Sentinel;
  root.m_Sentinel.m_pPrev = prev;
}

TEST(Link, UnlinkJoinsTheNeighboursAndClearsTheNode) {
  CNLinkRoot root;
  CNLink nodes[3];
  Chain(root, nodes, 3);
  nodes[1].Unlink();
  EXPECT_EQ(nodes[0].m_pNext, &nodes[2]);
  EXPECT_EQ(nodes[2].m_pPrev, &nodes[0]);
  EXPECT_EQ(nodes[1].m_pPrev, nullptr);
  EXPECT_EQ(nodes[1].m_pNext, nullptr);

  // a node at the end of an open chain has only one neighbour
  CNLink a, b;
  a.m_pNext = &b;
  b.m_pPrev = &a;
  b.Unlink();
  EXPECT_EQ(a.m_pNext, nullptr);
  b.Unlink();  // a lone node stays as it is
  EXPECT_EQ(b.m_pPrev, nullptr);
}

TEST(Link, UnlinkAllEmptiesTheRootAndClearsEveryNode) {
  CNLinkRoot root;
  CNLink nodes[4];
  Chain(root, nodes, 4);
  CNLink* sentinel = root.UnlinkAll();
  EXPECT_EQ(sentinel, &root.m_Sentinel);
  EXPECT_EQ(root.GetFirst(), &root.m_Sentinel);
  for (CNLink& node : nodes) {
    EXPECT_EQ(node.m_pPrev, nullptr);
    EXPECT_EQ(node.m_pNext, nullptr);
  }
  // an empty root and a root never linked
  EXPECT_EQ(root.UnlinkAll(), &root.m_Sentinel);
  CNLinkRoot fresh;
  EXPECT_EQ(fresh.UnlinkAll(), &fresh.m_Sentinel);
}

}  // namespace
