// The elements that draw through the game's own drawing objects: the copy
// of a linked character in the pose the character has now, its afterimages
// in the poses of earlier steps, and a sprite animation under the
// element's world matrix.
#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CEffectObj.h"
#include "CEffectParam_SprAnim.h"
#include "CEffectParam_System.h"
#include "CEffectPosParam.h"
#include "CEffectView.h"
#include "EffectDraw.h"
#include "EffectElementCommon.h"
#include "CSprAnim.h"
#include "EffectDrawHandlers.h"
#include "EffectParamAccess.h"
#include "EffectRender.h"
#include "t_FieldView.h"

#include <algorithm>

namespace {

constexpr uint32_t kIgnoreBaseHeight = 0x10;

// Where and how one character image is drawn: local offset T over base
// position L, the height of the base, the x/y scale and the colours.
struct t_CharaPlace {
  qvk::CNVec3 t;
  qvk::CNVec3 l;
  float fHeight;
  float sx, sy;
  uint32_t dwDiffuse, dwSpecular;
};

// The 2D point of a local offset T over a base position L.
qvk::CNVec2 CharaPoint(const CEffectView& view, qvk::CNVec3 t, qvk::CNVec3 l, uint32_t dwFlags, float fHeight) {
  if (view.m_bClip != 0) return {t.x + l.x, -(t.y + l.z)};
  if ((dwFlags & kIgnoreBaseHeight) != 0) l.y = 0.0f;
  t += l;
  return {t.x, 0.5f * fHeight - t.y};
}

// The copy drawn at T over L in the view's kind of scene with the colours;
// -1 when the view has no record of its kind (nothing drawn, states untouched).
int32_t DrawCharaCopy(IDirect3DDevice9* pDevice, const CEffectView& view, const CEffectParam_System& param,
                      CCharaDrawCl& copy, const t_CharaPlace& place) {
  const qvk::CNVec2 at = CharaPoint(view, place.t, place.l, param.m_dwFlags, place.fHeight);
  int32_t nResult = 0;
  if (view.m_bClip != 0) {
    if (view.m_pFieldView == nullptr) return -1;
    const t_FieldView& field = *view.m_pFieldView;
    EffectSetDrawStates(pDevice, param.m_nBlend, param.m_dwFlags);
    nResult = copy.DrawFieldScaled(pDevice, field, at, POINT{0, 0}, place.sx, place.sy, place.dwDiffuse,
                                   place.dwSpecular, false);
  } else {
    if (view.m_pBtlViewParam == nullptr) return -1;
    const t_BtlViewParam& battle = *static_cast<const t_BtlViewParam*>(view.m_pBtlViewParam);
    EffectSetDrawStates(pDevice, param.m_nBlend, param.m_dwFlags);
    nResult = copy.DrawScreen(pDevice, battle, at, place.sx, place.sy, place.dwDiffuse, place.dwSpecular);
  }
  EffectResetDrawStates(pDevice, param.m_dwFlags);
  return nResult;
}

// The system parameter of a visible character element with its copy made
// from a linked character; null otherwise. Not counted: the element keeps
// its parameters for the whole draw.
CEffectParam_System* CharaParam(const CEffectView& view, const CEffectObj& obj) {
  CEffectParam_System* param = EffectParamOf<CEffectParam_System>(obj);
  if (param == nullptr || !EffectIsVisible(view, obj, *param)) return nullptr;
  param->RefreshCharaCopy();
  if (param->m_pCharaSrc == nullptr || param->m_pCharaCopy == nullptr) return nullptr;
  return param;
}

}  // namespace

int32_t EffectDrawSystem25(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectParam_System* param = CharaParam(*pView, *pObj);
  if (param == nullptr || (param->m_dwColor0 >> 24) == 0) return 0;
  const CCharaDrawCl* pSrc = param->m_pCharaSrc;
  CCharaDrawCl& copy = *param->m_pCharaCopy;
  copy.SetMotion(pSrc->GetMotion(), true);
  copy.SetMotionDir(pSrc->GetMotion(), pSrc->GetDir(), false);
  copy.SyncTime(pSrc);
  const t_CharaPlace place{param->m_vPos,       param->m_vBasePos,  param->m_fCharaHeight, param->m_vScale.x,
                           param->m_vScale.y,   param->m_dwColor0,  param->m_dwColor2};
  return std::max(0, DrawCharaCopy(pDevice, *pView, *param, copy, place));
}

int32_t EffectDrawSystem26(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  CEffectParam_System* param = CharaParam(*pView, *pObj);
  if (param == nullptr || ((param->m_dwColor0 | param->m_dwColor1) >> 24) == 0) return 0;
  const int32_t nRing = static_cast<int32_t>(param->m_vecRing.size());
  const int32_t nImages = param->m_nAfterImages;
  if (nRing <= 0 || nImages <= 0) return 0;
  CCharaDrawCl& copy = *param->m_pCharaCopy;
  const int32_t e = EffectAge(pObj->m_nFrame, param->m_nDelay);
  int32_t k = 0;
  for (int32_t j = 0; j < nImages; ++j) {
    const int64_t step = int64_t{e} - k - 1;
    if (step <= 0 || step < param->m_nRingFrame - nRing + 1) break;
    const t_EffectAfterimageRecord& q = *param->RingRecord(static_cast<int32_t>(step));
    if (q.m_nMotion == 0) break;
    copy.SetMotion(q.m_nMotion, true);
    copy.SetMotionDir(q.m_nMotion, q.m_nDir, false);
    copy.GetAnim().SetTimes(q.m_nAnimTime, q.m_nAnimTotal);
    const float fHeight = pObj->m_refPos ? pObj->m_refPos->GetHeight() : 0.0f;
    const t_CharaPlace place{q.m_vPos,
                             q.m_vBasePos,
                             fHeight,
                             q.m_vScale.x,
                             q.m_vScale.y,
                             EffectBandColour(param->m_dwColor0, param->m_dwColor1, nImages, j),
                             EffectBandColour(param->m_dwColor2, param->m_dwColor3, nImages, j)};
    DrawCharaCopy(pDevice, *pView, *param, copy, place);
    k += std::max(param->m_nAfterImageStep, 0);
    if (k >= nRing) break;
  }
  return 0;
}

int32_t EffectDrawSprAnim28(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  const CEffectParam_SprAnim* param = EffectParamOf<CEffectParam_SprAnim>(*pObj);
  if (param == nullptr || param->m_pSprAnim == nullptr || !EffectIsVisible(view, *pObj, *param)) return 0;
  if (!param->m_pSprAnim->WasReady() || param->m_bAnimStarted == 0) return 0;
  D3DMATRIX world;
  EffectMakeWorldMatrix(&world, *pObj, *param, view);
  pDevice->SetTransform(D3DTS_WORLD, &world);
  EffectSetDrawStates(pDevice, param->m_nBlend, param->m_dwFlags);
  const float pos[3] = {0.0f, 0.0f, 0.0f};
  const float scale[2] = {param->m_vScale.x, param->m_vScale.y};
  // In the world, under the element's matrix: a screen draw would ignore it.
  const int32_t nResult = param->m_pSprAnim->DrawAlt(pDevice, pos, scale, param->m_dwColor0, param->m_dwColor2, 0);
  EffectResetDrawStates(pDevice, param->m_dwFlags);
  return nResult;
}
