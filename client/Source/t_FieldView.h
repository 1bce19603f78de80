// What the drawings on a floor read of the field's view: which cells are on
// screen, how a field position becomes a screen position, and the depth of a
// screen row. The floor's field view (CFieldView) is one and fills it when
// its camera moves.
#pragma once

#include <cmath>
#include <cstdint>

struct t_FieldView {
  int32_t m_nCellWidth = 0;
  int32_t m_nCellHeight = 0;
  // Visible cells: left and top inside, right and bottom outside.
  int32_t m_nVisibleLeft = 0;
  int32_t m_nVisibleTop = 0;
  int32_t m_nVisibleRight = 0;
  int32_t m_nVisibleBottom = 0;
  float m_fScrollX = 0.0f;
  float m_fScrollY = 0.0f;
  float m_fZoom = 1.0f;
  int32_t m_nOriginX = 0;
  int32_t m_nOriginY = 0;
  float m_fDepthSlope = 0.0f;
  float m_fDepthBase = 0.0f;
  float m_fHeightDepth = 0.0f;

  // The cell of the field position (truncated towards zero) lies in the visible range.
  bool IsVisible(float x, float y) const {
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0) return false;
    const float cx = std::trunc(x / m_nCellWidth), cy = std::trunc(y / m_nCellHeight);
    return cx >= m_nVisibleLeft && cx < m_nVisibleRight && cy >= m_nVisibleTop && cy < m_nVisibleBottom;
  }
  float ScreenX(float x) const { return (x - m_fScrollX) * m_fZoom + m_nOriginX; }
  float ScreenY(float y) const { return (y - m_fScrollY) * m_fZoom + m_nOriginY; }
  // The depth of a screen row, h steps of the height term up.
  float DepthAt(float sy, float h) const {
    return (sy - m_nOriginY) * m_fDepthSlope + h * m_fHeightDepth + m_fDepthBase;
  }
};
