// The view of one effect draw pass: matrices, viewport, the field's camera
// and clip rectangle or the battle's projection record. Owners fill theirs
// every frame; the effect system copies it whole at each draw pass.
#pragma once

#include <d3d9types.h>

#include <cstdint>

struct t_FieldView;

class CEffectView {
 public:
  CEffectView();

  // The clip rectangle for a zoom: the default at 1.0 and above, widened
  // by 1 / zoom below it.
  void SetZoom(float fZoom);
  // The camera-facing matrix of a view matrix: its rotation transposed,
  // its translation dropped.
  static void MakeBillboard(D3DMATRIX* pOut, const D3DMATRIX& view);

  uint8_t m_bClip = 0;  // field mode: clip and shift by the camera
  D3DMATRIX m_matProj;
  D3DMATRIX m_matView;
  D3DMATRIX m_matScreen;
  D3DMATRIX m_matBillboard;
  int32_t m_rcViewport[4] = {0, 0, 800, 600};  // x, y, width, height
  const void* m_pBtlViewParam = nullptr;       // the battle's projection record, not owned
  const t_FieldView* m_pFieldView = nullptr;   // not owned
  float m_fCamX = 0.0f;
  float m_fCamDepth = 0.0f;
  int32_t m_rcClip[4] = {-1200, -900, 1200, 900};  // left, top, right, bottom
};

using CEffectViewBlock = CEffectView;
