// The target marker: a 24 x 30 piece of a bank image that bobs up and down
// above the actor the own character has targeted. Stepped every frame of
// play whether or not a target exists, so the bounce runs on between
// targets. Main thread only.
#pragma once

#include <d3d9.h>

#include <cstdint>

class CImageBankHandle;
class CImageBankMap;

class CBlinkCounter {
 public:
  CBlinkCounter() = default;
  // Drops the bank reference.
  ~CBlinkCounter();
  CBlinkCounter(const CBlinkCounter&) = delete;
  CBlinkCounter& operator=(const CBlinkCounter&) = delete;

  // Opens the bank (shared) and keeps the image index while a bank is held,
  // -1 otherwise. False only without a bank map; a failed open is true and
  // the marker never draws.
  bool Init(CImageBankMap* pBankMap, const char* pszBank, int32_t nImage);
  // One frame: the bounce moves a step every sixth frame between 0 and 5.
  void Step();
  // The image's top-left corner 12 pixels left of and 30 pixels above the
  // point, lowered by the bounce times the factor; nothing without a bank,
  // an image or its texture.
  void Draw(IDirect3DDevice9* pDevice, const float point[2], float fFactor);

  int32_t GetBounce() const { return m_nBounce; }
  int32_t GetImage() const { return m_nImage; }
  CImageBankHandle* GetBank() const { return m_pBank; }

 private:
  CImageBankHandle* m_pBank = nullptr;
  int32_t m_nImage = -1;
  int32_t m_SrcRect[4] = {0, 0, 0, 0};
  int32_t m_nBounce = 0;
  int32_t m_nFrame = 0;
  int32_t m_nDirection = 1;
};
