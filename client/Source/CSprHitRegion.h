// One region a sprite-animation frame covers: a rectangle or, under a
// rotation, a quadrilateral, of kind 1 or 2 (authored hit boxes) or 4 (an
// image).
#pragma once

#include "RectF.h"

#include <Sys_CNVec.h>

#include <array>
#include <cstdint>

enum : uint32_t { SPRHIT_SHAPE_NONE = 0, SPRHIT_SHAPE_RECT = 1, SPRHIT_SHAPE_QUAD = 2 };

class CSprHitRegion {
 public:
  using t_Quad = std::array<qvk::CNVec2, 4>;

  CSprHitRegion(uint16_t nKind, const t_RectF& rect)
      : m_dwShape(SPRHIT_SHAPE_RECT), m_nKind(nKind), m_Rect(rect) {}
  CSprHitRegion(uint16_t nKind, const t_Quad& quad)
      : m_dwShape(SPRHIT_SHAPE_QUAD), m_nKind(nKind), m_Quad(quad) {}

  uint32_t GetShapeType() const { return m_dwShape; }
  uint16_t GetKind() const { return m_nKind; }
  // The rectangle of a rectangle region, else null.
  const t_RectF* GetRect() const { return m_dwShape == SPRHIT_SHAPE_RECT ? &m_Rect : nullptr; }
  const t_Quad& GetQuad() const { return m_Quad; }
  // The quadrilateral's bounding box (the rectangle itself for rectangles).
  t_RectF GetBounds() const;
  void FreeShape() { m_dwShape = SPRHIT_SHAPE_NONE; }
  // A quadrilateral becomes the rectangle of its bounding box; rectangles
  // are normalised.
  void MakeRect();
  bool Contains(float x, float y) const;

  static bool RectContains(const t_RectF& rect, float x, float y) {
    return rect.left <= x && x < rect.left + rect.width && rect.top <= y && y < rect.top + rect.height;
  }

 private:
  uint32_t m_dwShape;
  uint16_t m_nKind;
  t_RectF m_Rect;
  t_Quad m_Quad{};
};
