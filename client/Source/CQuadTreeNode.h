// One node of the field's quad tree of actors: a rectangle of the floor in
// world units split into four quadrants down to a given depth, with the list
// of the items whose box lies wholly inside it but in none of its quadrants.
// Empty flags let queries skip subtrees without items. Main thread only.
#pragma once

#include "CQuadCellLink.h"

#include <Sys_CNLink.h>
#include <Sys_CNVec.h>

#include <cstdint>
#include <memory>

class CQuadTreeNode {
 public:
  // Called for every item of the query; false ends the query.
  typedef bool (*QueryFunc)(CQuadCellLink* pItem, void* pContext, uintptr_t uUser, const qvk::CNVec2& boxMin,
                            const qvk::CNVec2& boxMax);

  CQuadTreeNode() = default;
  ~CQuadTreeNode();
  CQuadTreeNode(const CQuadTreeNode&) = delete;
  CQuadTreeNode& operator=(const CQuadTreeNode&) = delete;

  // Covers the rectangle and, above the max depth, builds the four children
  // below it; false when a node cannot be made.
  bool Build(CQuadTreeNode* pParent, const qvk::CNVec2& topLeft, const qvk::CNVec2& bottomRight,
             uint32_t uDepth, uint32_t uMaxDepth);
  // Unlinks every item and deletes every child; the node is empty, not built.
  void Clear();
  // Links an unlinked item into this node's list (false for null or linked).
  bool Link(CQuadCellLink* pItem);
  // Takes an item out of its list (false for null; true for an unlinked one).
  bool Unlink(CQuadCellLink* pItem);
  // Puts the item into the deepest node that holds its whole box; false when
  // the anchor or the box lies outside this node.
  bool Insert(CQuadCellLink* pItem, const qvk::CNVec2& anchor, const qvk::CNVec2& boxMin,
              const qvk::CNVec2& boxMax);
  // False exactly when Insert would put the item into this node (a move
  // into a node two or more levels down counts too).
  bool NeedsMove(const qvk::CNVec2& anchor, const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const;
  // Calls pfnCallback for every item of every non-empty node that overlaps
  // the box; false as soon as a callback answers false.
  bool Query(uintptr_t uUser, const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax, QueryFunc pfnCallback,
             void* pContext);
  bool Overlaps(const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const;

  float m_fLeft = 0.0f;
  float m_fTop = 0.0f;
  float m_fRight = 0.0f;
  float m_fBottom = 0.0f;
  float m_fCenterX = 0.0f;
  float m_fCenterY = 0.0f;
  CQuadTreeNode* m_pParent = nullptr;
  // Quadrants 0 (left, top), 1 (right, top), 2 (left, bottom), 3 (right, bottom).
  std::unique_ptr<CQuadTreeNode> m_apChildren[4];
  CNLinkRoot m_Items;
  uint32_t m_uDepth = 0;
  bool m_bHasChildren = false;
  bool m_bBuilt = false;
  bool m_bEmpty = true;  // no item here or in any node below

 private:
  bool Contains(const qvk::CNVec2& point) const;
  bool HoldsBox(const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const;
  // The quadrant that holds the whole box, or -1.
  int QuadrantOf(const qvk::CNVec2& boxMin, const qvk::CNVec2& boxMax) const;
  void UpdateEmpty();
};

// The cost of the last query of the actor index, for diagnostics.
struct t_QuadQueryStats {
  uint32_t m_dwStart = 0;
  uint32_t m_dwEnd = 0;
  uint32_t m_dwNodesVisited = 0;
  uint32_t m_dwItemsTested = 0;
};

const t_QuadQueryStats& GetQuadQueryStats();
// Clears the end time and both counters and stamps the start time.
void QuadQueryStatsBegin();
void QuadQueryStatsEnd();

using CQuadTree = CQuadTreeNode;
