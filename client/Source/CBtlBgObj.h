// One object of a battle background layout: a picture from the layout's
// bank, cut by its source rectangle, drawn by the battle scene's two
// background passes with the frame's projection and the background's two
// colours.
#pragma once

#include "Battle/CBtlView.h"

#include <cstdint>

class CImageBankHandle;
struct IDirect3DDevice9;

// What a background object is drawn with: the frame's projection, the tint
// and the added colour.
struct t_BtlBgRender {
  t_BtlViewParam View;
  uint32_t dwTint = 0xFFFFFFFF;
  uint32_t dwAdd = 0;
};

class CBtlBgObj {
 public:
  // Takes a use of the bank (may be null).
  CBtlBgObj(CImageBankHandle* pBank, int32_t iImage, int32_t iWidth, int32_t iHeight);
  virtual ~CBtlBgObj();
  CBtlBgObj(const CBtlBgObj&) = delete;
  CBtlBgObj& operator=(const CBtlBgObj&) = delete;

  // Release, then true.
  virtual bool Load();
  // Clears the loaded flag.
  virtual void Release();
  // Not loaded: loads and draws nothing this time.
  virtual void Draw(IDirect3DDevice9* pDevice, const t_BtlBgRender& render) = 0;

  bool IsLoaded() const { return m_bLoaded; }
  bool IsVisible() const { return m_bVisible; }
  CImageBankHandle* GetBank() const { return m_pBank; }
  int32_t GetImage() const { return m_iImage; }
  int32_t GetSrcLeft() const { return m_iSrcLeft; }
  int32_t GetSrcTop() const { return m_iSrcTop; }
  int32_t GetSrcRight() const { return m_iSrcRight; }
  int32_t GetSrcBottom() const { return m_iSrcBottom; }

 protected:
  // True when the bank has read its table.
  bool IsBankReady() const;

  bool m_bLoaded = false;
  bool m_bVisible = true;
  int32_t m_iSrcLeft = 0;
  int32_t m_iSrcTop = 0;
  int32_t m_iSrcRight;
  int32_t m_iSrcBottom;
  CImageBankHandle* m_pBank;
  int32_t m_iImage;
};
