// One rectangle cut from an image of a bank, drawn unscaled with its bottom
// centre on a position of the battle screen.
#pragma once

#include <d3d9.h>

#include <cstdint>

class CImageBankHandle;
class CImageBankMap;
struct t_BtlScreenMap;

class CImageMark {
 public:
  CImageMark() = default;
  ~CImageMark();
  CImageMark(const CImageMark&) = delete;
  CImageMark& operator=(const CImageMark&) = delete;

  // Opens the bank at once and keeps the image index and the rectangle
  // (0, 0, 32, 32 when none is given); false only without a bank map.
  bool Set(CImageBankMap* pBankMap, const char* pszBank, int32_t nImage, const RECT* pRect);
  // Bottom centre at the position, moved down by the offset before scaling.
  void Draw(IDirect3DDevice9* pDevice, const t_BtlScreenMap& map, const float pos[2], int32_t nOffsetY);

  const RECT& GetRect() const { return m_Rect; }

 private:
  CImageBankHandle* m_pBank = nullptr;
  int32_t m_nImage = -1;
  RECT m_Rect{0, 0, 32, 32};
};
