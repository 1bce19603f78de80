// How a sprite-move event writes its value into a node.
#pragma once

#include "Battle/CSprite2D.h"

struct SetAlpha {
  static void Set(CSprite2D& node, float v) { node.m_afColor[3] = v; }
};

struct SetScale {
  static void Set(CSprite2D& node, float v) { node.m_fScaleX = node.m_fScaleY = v; }
};

struct SetPos {
  static void Set(CSprite2D& node, const qvk::CNVec3& v) { node.m_vLocal = v; }
};

// The node first, then each child's subtree in order.
template <class Setter, class T>
struct SetRecursive {
  static void Set(CSprite2D& node, const T& v) {
    Setter::Set(node, v);
    for (const std::unique_ptr<CSprite2D>& pChild : node.m_Children) Set(*pChild, v);
  }
};
