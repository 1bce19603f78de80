// One numbered image of an image source: a rectangle of a texture file and how it is drawn.
#pragma once

#include <win32.h>

#include <cstdint>

class CGWTexture;

struct CGWImageInfo {
  uint32_t m_nID = 0;
  char m_szFile[260] = {};  // empty: no picture
  RECT m_rcSrc{};
  uint32_t m_dwColor = 0xFFFFFFFF;
  uint32_t m_dwColor2 = 0;
  uint32_t m_dwColorKey = 0;
  float m_fScale = 0.0f;  // 0: the whole texture; else the source rectangle
  uint32_t m_nBlend = 0;
  bool m_bSmoothAlpha = false;
  bool m_bFlag1 = false;
  bool m_bFlag2 = false;
  bool m_bFlag4 = false;
  bool m_bFlag8 = false;
  // The texture of m_szFile once found, so that a draw looks it up by name
  // once; the image source forgets it when the file or its textures change.
  mutable CGWTexture* m_pTexture = nullptr;

  // The image's own size: its source rectangle.
  SIZE SourceSize() const { return {m_rcSrc.right - m_rcSrc.left, m_rcSrc.bottom - m_rcSrc.top}; }
};
