// The field view the character-drawing tests draw through: 64 x 32 cells,
// 40 x 60 of them visible, scrolled to (100, 40), so that world (x, y) is
// screen (x - 100, y - 40), in front of the cleared depth.
#pragma once

#include "t_FieldView.h"

namespace charadrawtest {

inline t_FieldView TestFieldView() {
  t_FieldView view;
  view.m_nCellWidth = 64;
  view.m_nCellHeight = 32;
  view.m_nVisibleRight = 40;
  view.m_nVisibleBottom = 60;
  view.m_fScrollX = 100.0f;
  view.m_fScrollY = 40.0f;
  view.m_fDepthBase = 0.5f;
  return view;
}

}  // namespace charadrawtest
