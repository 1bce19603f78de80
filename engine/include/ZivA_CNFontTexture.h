// One texture page of a font: slots for glyphs and the list of free ones.
// Pages of image fonts are static: their glyphs are never rendered or freed.
#pragma once

#include <win32.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace qvk {

class CNDxStdTexture;

struct t_FontTexInfo {
  uint16_t m_wCode;  // 0 until measured
  RECT m_rcCell;     // the slot's area on the page
  RECT m_rcGlyph;    // the glyph, from the cell's top-left corner
  float m_fTu0;
  float m_fTv0;
  float m_fTu1;
  float m_fTv1;
  uint32_t m_dwStamp;
};

class CNFontTexture {
 public:
  explicit CNFontTexture(bool bStatic) : m_bStatic(bStatic) {}
  // Releases the texture; a dynamic page reports one still held elsewhere.
  ~CNFontTexture();
  CNFontTexture(const CNFontTexture&) = delete;
  CNFontTexture& operator=(const CNFontTexture&) = delete;

  // Takes one reference on the texture.
  void SetTexture(CNDxStdTexture* pTexture);
  // Zeroed slots, none free (image fonts fill them in).
  void MakeSlots(size_t count) { m_Slots.assign(count, t_FontTexInfo{}); }
  // Slots of the cell size laid out in rows, all free.
  void LayOutCells(int nCellWidth, int nCellHeight);
  // Sets the slot's glyph rectangle and its texture coordinates.
  void SetGlyph(t_FontTexInfo& slot, uint16_t code, const RECT& rcGlyph) const;
  t_FontTexInfo* TakeSlot();
  void FreeSlot(t_FontTexInfo* pFontTexInfo);

  bool IsStatic() const { return m_bStatic; }
  bool HasFreeSlot() const { return !m_FreeSlots.empty(); }
  CNDxStdTexture* GetTexture() const { return m_pTexture; }
  std::vector<t_FontTexInfo>& Slots() { return m_Slots; }

 private:
  bool m_bStatic;
  CNDxStdTexture* m_pTexture = nullptr;
  std::vector<t_FontTexInfo> m_Slots;
  std::list<t_FontTexInfo*> m_FreeSlots;
};

}  // namespace qvk
