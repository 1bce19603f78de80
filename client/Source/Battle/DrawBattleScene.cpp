/*
 * Draws one frame of a battle on the Direct3D 9 device. DrawBattleScene checks that everything it
 * needs exists, sets the viewport and base states and hands over to DrawBattleView, which
 * interleaves effect layers, background, combatants and overlays back to front. Each combatant is
 * reduced to flags once per frame by BattleActorFlags; the resulting list fixes the drawing order
 * and is used again for shadows, names and the later HUD. The steps share the device's render
 * states and transforms, so a step that changes them has to be followed by one that sets what
 * comes next. A pending screenshot request is passed down as bShot and also keeps the windows from
 * being drawn.
 */
#include "Battle/DrawBattleScene.h"

#include "Battle/BattleDrawHooks.h"
#include "Battle/DrawBattleActorHud.h"
#include "Battle/DrawBattleActorMarks.h"
#include "Battle/DrawBattleOverlays.h"
#include "Battle/BattleLookup.h"
#include "Battle/BtlBgDraw.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlDamageFont.h"
#include "BtlBgLayout.h"
#include "CCharaDrawCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CScreenShotState.h"
#include "CStatusDraw.h"
#include "CTextEntryList.h"
#include "CViewportGuard.h"
#include "DrawFieldScene.h"
#include "Effect/CEffectManagerCl.h"
#include "ModeHelpers.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"
#include "ViewMatrix.h"

#include <DX9_CNZSortDrawList.h>
#include <Dx8_CNKeyMapManager.h>
#include <DX9_NDxStateCache.h>

#include <algorithm>

namespace {

// Times within one pulse in milliseconds: dark up to 332, rising up to 498, falling up to 664.
// Both ramps last 166 ms, and the factors in BattlePointerGrey are fitted to that length, so a
// change here needs new factors there.
constexpr uint32_t kPulsePeriod = 664;
constexpr uint32_t kPulseDark = 332;
constexpr uint32_t kPulsePeak = 498;
// Alpha test references. Effects and shadows use the low one so that faint pixels count too;
// bodies use the middle of the 0 to 255 range. Code that switches between the two has to set its
// own value first.
constexpr DWORD kEffectAlphaRef = 8;
constexpr DWORD kBodyAlphaRef = 0x80;
constexpr D3DCOLOR kOutlineColour = 0x80000000;
constexpr D3DCOLOR kOutlineColour2 = 0x00FF0000;
constexpr uint32_t kOutlineFlags = 0x400000;

void SetTransforms(IDirect3DDevice9* pDevice, const D3DMATRIX& world, const D3DMATRIX& view,
                   const D3DMATRIX& proj) {
  pDevice->SetTransform(D3DTS_WORLD, &world);
  pDevice->SetTransform(D3DTS_VIEW, &view);
  pDevice->SetTransform(D3DTS_PROJECTION, &proj);
}

void SetBattleTransforms(IDirect3DDevice9* pDevice, const t_BtlViewParam& v) {
  SetTransforms(pDevice, v.matWorld, v.matView, v.matProj);
}

// Effect layers first to last under the effect view's transforms.
void DrawEffectLayers(IDirect3DDevice9* pDevice, const CEffectView& view, ZSortDrawListPool* pLayers,
                      size_t nFirst, size_t nLast) {
  // Without a pool nothing on the device is touched, neither transforms nor states.
  if (pLayers == nullptr) return;
  SetTransforms(pDevice, view.m_matScreen, view.m_matView, view.m_matProj);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kEffectAlphaRef);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, TRUE);
  // nLast is included, and the size check lets a pool with fewer layers pass: a call for 4 to 7 on
  // a pool of 6 draws 4 and 5.
  for (size_t i = nFirst; i <= nLast && i < pLayers->size(); ++i) {
    if ((*pLayers)[i] == nullptr) continue;
    (*pLayers)[i]->Sort();
    (*pLayers)[i]->Draw(reinterpret_cast<uintptr_t>(pDevice));
  }
}

// Copies the battle's matrices into the effect view and lets the effect manager fill its sorted
// layers from it. It has to run before the first DrawEffectLayers of the frame, which reads the
// matrices from that same view. A null result means there is no effect manager; the layer calls
// then do nothing.
ZSortDrawListPool* PrepareBattleEffects(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pEffectManager == nullptr) return nullptr;
  CEffectView& view = battle.GetEffectView();
  const t_BtlViewParam& v = battle.GetViewParam();
  view.m_matProj = v.matProj;
  view.m_matView = v.matView;
  // m_matScreen carries the battle's world matrix here; DrawEffectLayers sets it as the world
  // transform.
  view.m_matScreen = v.matWorld;
  CEffectView::MakeBillboard(&view.m_matBillboard, v.matView);
  return pContext->m_pEffectManager->DrawSorted(pDevice, &view);
}

// Draws one combatant, with the target's outline pass before the body so that the body lies over
// it. The caller turns that pass off for the own combatant. Entries without a model are passed
// over before any state changes.
void DrawBody(IDirect3DDevice9* pDevice, const t_BtlViewParam& view, const t_BtlDrawEntry& entry,
              D3DCOLOR grey, bool bHighlightTarget) {
  CCharaDrawCl* pModel = entry.pActor->m_pModel.get();
  if (pModel == nullptr) return;
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  // With this comparison the depth test passes for each pixel, so a body drawn later covers the
  // earlier ones and the order of the list decides the overlap. The depth test still has to be
  // enabled, since Direct3D writes no depth while it is off.
  qvk::NDxSetRenderState(pDevice, D3DRS_ZFUNC, D3DCMP_ALWAYS);
  const qvk::CNVec2 pos(entry.pActor->m_fX, entry.pActor->m_fY);
  // The target also carries kBtlDrawPointed, so it pulses in the same grey as a combatant under
  // the pointer.
  const D3DCOLOR colour2 = (entry.dwFlags & kBtlDrawPointed) != 0 ? grey : pModel->m_dwColour2;
  if ((entry.dwFlags & kBtlDrawTarget) != 0 && bHighlightTarget)
    pModel->DrawBattleScaled(pDevice, view, pos, 1.0f, 1.0f, kOutlineColour, kOutlineColour2, kOutlineFlags);
  pModel->DrawBattle(pDevice, view, pos, pModel->m_dwColour, colour2);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kBodyAlphaRef);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
}

// The combatants' shadows, bodies and names; the drawing order, the own
// combatant last, for what is drawn over them later.
std::vector<t_BtlDrawEntry> DrawCombatants(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle,
                                           const CMyCharaDataCl& own, bool bShot) {
  CBtlActorManagerCl* pActors = battle.GetActors();
  if (pActors == nullptr) return {};
  std::vector<CBtlActorCl*> all;
  pActors->CopyActors(all);
  const qvk::CNKeyMapManager* pInput = g_pGameInterface != nullptr ? g_pGameInterface->m_pKeyMapMan : nullptr;
  std::vector<CBtlActorCl*> pointed;
  // The pointer is looked up only while the key map has a state; otherwise the pointed list stays
  // empty and only the target can be highlighted.
  if (pInput != nullptr && pInput->GetKeyMapStateID() >= 0) {
    const qvk::NMouseState& mouse = pInput->GetCurrentState().m_MouseState;
    pActors->Pick(pointed, battle.ScreenToField(mouse.x, mouse.y), true);
  }
  const bool bNamesOn = own.m_byBattleShowAll != 0;
  std::vector<t_BtlDrawEntry> order = OrderBattleActors(all, pActors->GetOwn(), pointed, bNamesOn);
  // OrderBattleActors leaves the own combatant out, so it is flagged and appended here and covers
  // the others where bodies overlap.
  if (CBtlActorCl* pOwn = pActors->GetOwn()) order.push_back({pOwn, BattleActorFlags(*pOwn, pOwn, pointed, bNamesOn)});
  // Taken once per frame, so all highlighted bodies share the same phase of the pulse.
  const D3DCOLOR grey = BattlePointerGrey(timeGetTime());
  const t_BtlViewParam& view = battle.GetViewParam();
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kEffectAlphaRef);
  DrawBattleShadows(pDevice, own.m_pShadows, order);
  SetBattleTransforms(pDevice, view);
  // The shadows were drawn with the low alpha reference and the bodies need the higher one.
  // DrawBody sets it again only after its own drawing, so the first body depends on this line.
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kBodyAlphaRef);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  for (const t_BtlDrawEntry& entry : order) DrawBody(pDevice, view, entry, grey, entry.pActor != pActors->GetOwn());
  // Names are collected first and drawn after the last body, so a body drawn later cannot cover an
  // earlier combatant's name.
  CTextEntryList names;
  QueueBattleNames(names, view, order, bShot);
  // DrawBody leaves the depth test off; the names are drawn with it on.
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  names.Draw(pDevice);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kEffectAlphaRef);
  return order;
}

// Draws everything inside the battle's own viewport. The effect pool is prepared once and spent in
// three parts: layers 0 and 1 behind the background, 2 and 3 between background and combatants, 4
// to 7 over the front pass.
void DrawBattleView(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, const CMyCharaDataCl& own, bool bShot) {
  const t_BtlViewParam& v = battle.GetViewParam();
  CViewportGuard guard(pDevice, true);
  const D3DVIEWPORT9 viewport{static_cast<DWORD>(v.nLeft), static_cast<DWORD>(v.nTop),
                              static_cast<DWORD>(v.nWidth), static_cast<DWORD>(v.nHeight), 0.0f, 1.0f};
  pDevice->SetViewport(&viewport);
  ZSortDrawListPool* pEffects = PrepareBattleEffects(pDevice, battle);
  const CEffectView& effectView = battle.GetEffectView();
  t_BtlBgLayout* pLayout = battle.GetBackground().get();
  DrawEffectLayers(pDevice, effectView, pEffects, 0, 1);
  // The effect layers draw with the device in hand, so the battle's transforms are set anew before
  // the background relies on them. The same holds after layers 2 and 3.
  SetBattleTransforms(pDevice, v);
  CBtlBgDrawBack(pDevice, battle.GetRender(), pLayout);
  DrawEffectLayers(pDevice, effectView, pEffects, 2, 3);
  SetBattleTransforms(pDevice, v);
  DrawBattleOwnMarker(pDevice, battle, own);
  const std::vector<t_BtlDrawEntry> order = DrawCombatants(pDevice, battle, own, bShot);
  CBtlBgDrawFront(pDevice, battle.GetRender(), pLayout);
  RunBattleDrawHooks(EBattleDrawPlace::kForeground, pDevice, battle, bShot);
  DrawEffectLayers(pDevice, effectView, pEffects, 4, 7);
  // From here on the overlays are placed without device transforms: the matrices become identity,
  // and the marker, damage numbers and HUD receive the view parameters as an argument instead.
  SetFieldOverheadStates(pDevice);
  SetIdentityTransforms(pDevice);
  if (const CBtlActorCl* pOwn = battle.GetActors() != nullptr ? battle.GetActors()->GetOwn() : nullptr)
    if (const CBtlActorCl* pTarget = pOwn->GetTargetActor()) DrawBtlTargetMarker(pDevice, v, *pTarget, own.m_pTargetMarker);
  if (CBtlDamageFont* pFont = battle.GetDamageFont()) pFont->Draw(pDevice, v);
  RunBattleDrawHooks(EBattleDrawPlace::kHud, pDevice, battle, bShot);
  const CGameContextCl* pContext = GetGameContext();
  DrawBattleTimerDial(pDevice, battle, pContext != nullptr ? pContext->m_pStatusDraw : nullptr);
  DrawBattleNotices(pDevice, battle);
  if (pContext != nullptr)
    DrawBattleActorHud(pDevice, g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr,
                       pContext->m_pUISystem != nullptr ? pContext->m_pUISystem->GetImageSrc() : nullptr,
                       pContext->m_pEmotionIcons, v, order, bShot);
  DrawBattleBalloons(pDevice, battle, bShot);
}

}  // namespace

// Builds the flags by adding up independent reasons. With names off, a party member gets 0xC0
// (both gauges), a combatant under the pointer 0x58 and a target of another party 0x78; with names
// on, everyone starts at 0xC8. A null pOwn only drops the party and target reasons. The target
// test compares addresses, so actor has to be the manager's object and not a copy.
uint32_t BattleActorFlags(const CBtlActorCl& actor, const CBtlActorCl* pOwn, const std::vector<CBtlActorCl*>& pointed,
                          bool bNamesOn) {
  uint32_t dwFlags = bNamesOn ? static_cast<uint32_t>(kBtlDrawName) : 0u;
  if (actor.m_bOwn || (pOwn != nullptr && pOwn->SameParty(actor)) || bNamesOn) dwFlags |= kBtlDrawGauge1 | kBtlDrawGauge2;
  if (std::find(pointed.begin(), pointed.end(), &actor) != pointed.end())
    dwFlags |= kBtlDrawName | kBtlDrawPointed | kBtlDrawGauge1;
  if (pOwn != nullptr && &actor == pOwn->GetTargetActor())
    dwFlags |= kBtlDrawName | kBtlDrawPointed | kBtlDrawTarget | kBtlDrawGauge1;
  return dwFlags;
}

// Flags everyone but pOwn and sorts by rank 0, 1, 2. Flags of 0x78, 0, 0x58, 0 come out as 0, 0,
// 0x58, 0x78. The pointers are dereferenced, so the list must hold no null.
std::vector<t_BtlDrawEntry> OrderBattleActors(const std::vector<CBtlActorCl*>& actors, const CBtlActorCl* pOwn,
                                              const std::vector<CBtlActorCl*>& pointed, bool bNamesOn) {
  std::vector<t_BtlDrawEntry> entries;
  for (CBtlActorCl* pActor : actors)
    if (pActor != pOwn) entries.push_back({pActor, BattleActorFlags(*pActor, pOwn, pointed, bNamesOn)});
  const auto rank = [](const t_BtlDrawEntry& e) {
    // The target is tested first because it carries the pointed bit as well.
    return (e.dwFlags & kBtlDrawTarget) != 0 ? 2 : (e.dwFlags & kBtlDrawPointed) != 0 ? 1 : 0;
  };
  // The sort has to be stable: combatants of equal rank keep the manager's order, so overlapping
  // bodies do not swap places as long as that order holds.
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const t_BtlDrawEntry& a, const t_BtlDrawEntry& b) { return rank(a) < rank(b); });
  return entries;
}

// The level climbs to 128 at the peak and is then cut to 85 percent, at most 108. A clock of 1162
// gives t = 498, level 128, then 108, so the result is 0x6C6C6C; t = 432 gives 77, then 65, so
// 0x414141. The top byte stays 0.
uint32_t BattlePointerGrey(uint32_t dwMs) {
  const uint32_t t = dwMs % kPulsePeriod;
  uint32_t v = 0;
  if (t >= kPulsePeak)
    v = static_cast<uint32_t>((256.0f - static_cast<float>(t - kPulsePeak) * 1.5421686f) * 0.5f);
  else if (t >= kPulseDark)
    v = static_cast<uint32_t>(static_cast<float>(t - kPulseDark) * 0.7710843f);
  v = v * 85 / 100;
  return v << 16 | v << 8 | v;
}

int32_t DrawBattleScene(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  const CGameContextCl* pContext = GetGameContext();
  CBattleInstanceCl* pBattle = FindSceneBattle();
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  // The battle or the own data can be absent when the packet runs; the frame is then left without
  // a battle picture.
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr || pBattle == nullptr || pDevice == nullptr)
    return 0;
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  const bool bShot = pContext->m_pScreenShot != nullptr && pContext->m_pScreenShot->IsRequested();
  {
    // The block ends the guard's life before the status icons and the screen hooks, which
    // therefore do not run under it.
    CViewportGuard guard(pDevice, true);
    const D3DVIEWPORT9 viewport{static_cast<DWORD>(own.m_nViewX), static_cast<DWORD>(own.m_nViewY),
                                static_cast<DWORD>(own.m_nViewWidth), static_cast<DWORD>(own.m_nViewHeight),
                                0.0f, 1.0f};
    pDevice->SetViewport(&viewport);
    SetFieldBaseStates(pDevice);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    DrawBattleView(pDevice, *pBattle, own, bShot);
  }
  DrawBattleStatusIcons(pDevice, *pBattle, pContext->m_pStatusDraw);
  RunBattleDrawHooks(EBattleDrawPlace::kScreen, pDevice, *pBattle, bShot);
  // DrawEffectLayers turns specular on and leaves it on, so it is switched off before the windows
  // are drawn.
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  if (!bShot && pContext->m_pUIManager != nullptr && g_pGameInterface != nullptr &&
      g_pGameInterface->m_pGraphics != nullptr)
    pContext->m_pUIManager->Draw(g_pGameInterface->m_pGraphics, pPayload[1] != 0 ? 1 : 0);
  return 0;
}
