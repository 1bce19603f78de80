/*
 * Holds lists of source rectangles cut from one sheet and draws a chosen one through a texture.
 * Both draw calls look the cell up through GetCell, so a wrong list or cell number draws nothing.
 */
#include "Battle/CSprite2DList.h"

#include "Ui/CGWTexture.h"

void CSprite2DList::AddCells(int32_t n, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t count) {
  if (n < 0) return;
  while (m_Lists.size() <= size_t(n)) m_Lists.emplace_back();
  int32_t x = x0, y = y0;
  for (int32_t i = 0; i < count; ++i) {
    m_Lists[size_t(n)].push_back({int16_t(x), int16_t(y), int16_t(w), int16_t(h)});
    // Wrapping returns to x 0, not to x0: on a sheet 256 wide, 64-wide cells from x0 128 lie at
    // 128, 192 and then 0 one row down.
    x += w;
    if (x >= m_nImageWidth) {
      x = 0;
      y += h;
    }
  }
}

const CSprite2DList::t_Cell* CSprite2DList::GetCell(int32_t nList, int32_t nCell) const {
  if (nList < 0 || size_t(nList) >= m_Lists.size()) return nullptr;
  const std::vector<t_Cell>& list = m_Lists[size_t(nList)];
  return nCell >= 0 && size_t(nCell) < list.size() ? &list[size_t(nCell)] : nullptr;
}

void CSprite2DList::DrawCell(CGWDrawContext* ctx, int32_t nList, int32_t nCell, CGWTexture* pTexture, float x,
                             float y) const {
  const t_Cell* pCell = GetCell(nList, nCell);
  if (pCell == nullptr) return;
  DrawCellStretched(ctx, nList, nCell, pTexture, x, y, pCell->w, pCell->h);
}

void CSprite2DList::DrawCellStretched(CGWDrawContext* ctx, int32_t nList, int32_t nCell, CGWTexture* pTexture,
                                      float x, float y, float w, float h) const {
  const t_Cell* pCell = GetCell(nList, nCell);
  if (pCell == nullptr || pTexture == nullptr) return;
  const LONG left = LONG(x), top = LONG(y);
  // Position and size are truncated separately, so the drawn size does not vary with the fraction
  // of x or y.
  const RECT dst{left, top, left + LONG(w), top + LONG(h)};
  const RECT src{pCell->x, pCell->y, pCell->x + pCell->w, pCell->y + pCell->h};
  pTexture->Draw(ctx, &dst, nullptr, &src);
}
