// An image strip of a battle background: sky, mountains, trees or leaves
// standing on the horizon, repeated sideways, moving with parallax, perhaps
// scrolling and animated.
#pragma once

#include "CBtlBgObj.h"

class CBtlBgObj_NormalBG : public CBtlBgObj {
 public:
  using CBtlBgObj::CBtlBgObj;

  // Loaded once the bank has read its table; false until then.
  bool Load() override;
  void Draw(IDirect3DDevice9* pDevice, const t_BtlBgRender& render) override;

  // Where the copies of one draw go; advances the animation and the scroll.
  struct t_Placement {
    int32_t nCopies = 0;  // 0: nothing drawn
    int32_t nTileWidth = 0;
    int32_t nFrame = 0;
    float fX = 0.0f;  // the first copy's top left
    float fY = 0.0f;
    float fZ = 0.0f;
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
  };
  t_Placement Place(const t_BtlBgRender& render);

  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  float m_fOffsetX = 0.0f;  // pixels
  float m_fOffsetY = 0.0f;
  float m_fDepth = 0.0f;
  uint32_t m_dwBlend = 0;  // blend preset
  float m_fParallax = 0.0f;
  int32_t m_iFrameWidth = 0;
  int32_t m_iFrameCount = 1;      // 1: the whole rectangle
  float m_fFrameDuration = 0.0f;  // draws per animation frame
  float m_fHorizonDepth = 0.0f;   // horizon depth factor
  bool m_bNoTiling = false;       // drawn once
  float m_fScrollSpeed = 0.0f;    // tiles per frame
  uint32_t m_dwAddressU = 1;      // texture address modes (1 wrap)
  uint32_t m_dwAddressV = 1;
  float m_fFramePos = 0.0f;
  float m_fScrollPos = 0.0f;  // 0-1 of a tile
};
