// The cell sheet of one texture: lists of source rectangles that sprite
// nodes and the result display take their images from.
#pragma once

#include "Ui/CGWDrawContext.h"

#include <cstdint>
#include <vector>

class CGWTexture;

class CSprite2DList {
 public:
  struct t_Cell {
    int16_t x, y, w, h;
  };

  CSprite2DList(int32_t nImageWidth, int32_t nImageHeight)
      : m_nImageWidth(nImageWidth), m_nImageHeight(nImageHeight) {}

  // count cells of w x h from (x0, y0) into list n, left to right, wrapping
  // to the next row at the sheet's width.
  void AddCells(int32_t n, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t count);
  // Null for a list or cell that is not there.
  const t_Cell* GetCell(int32_t nList, int32_t nCell) const;
  // The cell at its own size at the point (truncated toward zero).
  void DrawCell(CGWDrawContext* ctx, int32_t nList, int32_t nCell, CGWTexture* pTexture, float x,
                float y) const;
  void DrawCellStretched(CGWDrawContext* ctx, int32_t nList, int32_t nCell, CGWTexture* pTexture, float x,
                         float y, float w, float h) const;

  int32_t GetImageWidth() const { return m_nImageWidth; }
  int32_t GetImageHeight() const { return m_nImageHeight; }

 private:
  std::vector<std::vector<t_Cell>> m_Lists;
  int32_t m_nImageWidth;
  int32_t m_nImageHeight;
};
