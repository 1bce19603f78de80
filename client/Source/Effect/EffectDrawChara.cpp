// The elements that draw through the game's own drawing objects: the copy
// of a linked character in the pose the character has now, and a sprite
// animation under the element's world matrix.
#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CEffectObj.h"
#include "CEffectParam_SprAnim.h"
#include "CEffectParam_System.h"
#include "CEffectView.h"
#include "CSprAnim.h"
#include "EffectDrawHandlers.h"
#include "EffectParamAccess.h"
#include "EffectRender.h"
#include "t_FieldView.h"

namespace {

constexpr uint32_t kIgnoreBaseHeight = 0x10;

// The 2D point of a local offset T over a base position L.
qvk::CNVec2 CharaPoint(const CEffectView& view, qvk::CNVec3 t, qvk::CNVec3 l, uint32_t dwFlags, float fHeight) {
  if (view.m_bClip != 0) return {t.x + l.x, -(t.y + l.z)};
  if ((dwFlags & kIgnoreBaseHeight) != 0) l.y = 0.0f;
  t += l;
  return {t.x, 0.5f * fHeight - t.y};
}

}  // namespace

int32_t EffectDrawSystem25(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  const auto param = EffectGetSystemParam(*pObj);
  if (!param || !EffectIsVisible(view, *pObj, *param)) return 0;
  param->RefreshCharaCopy();
  const CCharaDrawCl* pSrc = param->m_pCharaSrc;
  CCharaDrawCl* pCopy = param->m_pCharaCopy.get();
  if (pSrc == nullptr || pCopy == nullptr || (param->m_dwColor0 >> 24) == 0) return 0;
  pCopy->SetMotion(pSrc->GetMotion(), true);
  pCopy->SetMotionDir(pSrc->GetMotion(), pSrc->GetDir(), false);
  pCopy->SyncTime(pSrc);
  const qvk::CNVec2 at =
      CharaPoint(view, param->m_vPos, param->m_vBasePos, param->m_dwFlags, param->m_fCharaHeight);
  const float sx = param->m_vScale.x, sy = param->m_vScale.y;
  int32_t nResult = 0;
  if (view.m_bClip != 0) {
    if (view.m_pFieldView == nullptr) return 0;
    const t_FieldView field = *view.m_pFieldView;
    EffectSetDrawStates(pDevice, param->m_nBlend, param->m_dwFlags);
    nResult = pCopy->DrawFieldScaled(pDevice, field, at, POINT{0, 0}, sx, sy, param->m_dwColor0, param->m_dwColor2,
                                     false);
  } else {
    if (view.m_pBtlViewParam == nullptr) return 0;
    const t_BtlViewParam battle = *static_cast<const t_BtlViewParam*>(view.m_pBtlViewParam);
    EffectSetDrawStates(pDevice, param->m_nBlend, param->m_dwFlags);
    nResult = pCopy->DrawScreen(pDevice, battle, at, sx, sy, param->m_dwColor0, param->m_dwColor2);
  }
  EffectResetDrawStates(pDevice, param->m_dwFlags);
  return nResult;
}

int32_t EffectDrawSprAnim28(IDirect3DDevice9* pDevice, const CEffectView* pView, CEffectObj* pObj) {
  const CEffectView& view = *pView;
  const auto param = EffectGetSprAnimParam(*pObj);
  if (!param || param->m_pSprAnim == nullptr || !EffectIsVisible(view, *pObj, *param)) return 0;
  if (!param->m_pSprAnim->WasReady() || param->m_bAnimStarted == 0) return 0;
  D3DMATRIX world;
  EffectMakeWorldMatrix(&world, *pObj, *param, view);
  pDevice->SetTransform(D3DTS_WORLD, &world);
  EffectSetDrawStates(pDevice, param->m_nBlend, param->m_dwFlags);
  const float pos[3] = {0.0f, 0.0f, 0.0f};
  const float scale[2] = {param->m_vScale.x, param->m_vScale.y};
  const int32_t nResult = param->m_pSprAnim->Draw(pDevice, pos, scale, param->m_dwColor0, param->m_dwColor2, 0);
  EffectResetDrawStates(pDevice, param->m_dwFlags);
  return nResult;
}
