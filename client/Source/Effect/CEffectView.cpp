/*
 * Sets a view's starting matrices and works out the clip rectangle and billboard matrix, using
 * only the values passed in.
 */
#include "CEffectView.h"

#include "EffectMath.h"

#include <Sys_CNEtc.h>
#include <d3dx9math.h>

#include <cmath>

namespace {

constexpr int32_t kDefaultClip[4] = {-1200, -900, 1200, 900};

}  // namespace

CEffectView::CEffectView() {
  D3DXMATRIX proj;
  D3DXMatrixOrthoLH(&proj, 800.0f, 600.0f, 1.0f, 10000.0f);
  m_matProj = proj;
  qvk::NMatIdentity(&m_matView);
  qvk::NMatIdentity(&m_matScreen);
  qvk::NMatIdentity(&m_matBillboard);
}

void CEffectView::SetZoom(float fZoom) {
  // NaN fails every comparison, so it is tested separately and gets the default rectangle as well.
  if (fZoom >= 1.0f || std::isnan(fZoom)) {
    for (int i = 0; i < 4; ++i) m_rcClip[i] = kDefaultClip[i];
    return;
  }
  // Zoom 0.5 gives r = 2 and the clip -2400, -1800, 2400, 1800.
  const float r = 1.0f / fZoom;
  for (int i = 0; i < 4; ++i) m_rcClip[i] = EffectTruncInt(static_cast<float>(kDefaultClip[i]) * r);
}

void CEffectView::MakeBillboard(D3DMATRIX* pOut, const D3DMATRIX& v) {
  qvk::NMatSet(pOut, v._11, v._21, v._31, 0.0f, v._12, v._22, v._32, 0.0f, v._13, v._23, v._33, 0.0f, v._14,
               v._24, v._34, v._44);
}
