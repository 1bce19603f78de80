/*
 * Gathers the own character's battle result and draws the battle HUD from it. The result display,
 * position bar and cursor live in the own character's battle part, while the banner and the actors
 * belong to the battle instance, so each is tested separately and one can be drawn without the
 * other. DrawBattleHudLayer is the entry for the scene: it works out the origins, then draws the
 * cursor and the rest of the HUD.
 */
#include "Battle/BattleHud.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlBanner.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"

namespace {

constexpr size_t kShownEntries = 5;
constexpr float kHudDepth = 0.9999f;
constexpr uint32_t kCursorStatus = 0x400;

}  // namespace

// The pointer is borrowed from the character data, which keeps ownership; fetch it again for each
// use instead of storing it.
CMyCharaBattlePart* GetMyCharaBattlePart() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pMyCharaData != nullptr
             ? pContext->m_pMyCharaData->m_pBattlePart.get()
             : nullptr;
}

void ClearBtlResultHud() {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_ResultHud.Clear();
}

void UpdateBtlResultHud() {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_ResultHud.Update();
}

void ShowBtlResultHud(const CBtlResultHud::t_Result& result) {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_ResultHud.Show(result);
}

CBtlResultHud::t_Result OwnBattleResult() {
  CBtlResultHud::t_Result result;
  const CBtlActorCl* pOwn = FindOwnBattleActor();
  // Without an own battle actor the result is returned as constructed, with no entries.
  if (pOwn == nullptr) return result;
  result.nFirstTotal = pOwn->m_nResult1;
  result.nSecondTotal = pOwn->m_nResult2;
  for (const auto& [dwKey, entry] : pOwn->m_Results) {
    // Tested before each push, so with seven entries the first five are kept and the other two
    // left out.
    if (result.entries.size() == kShownEntries) break;
    result.entries.push_back({entry.dwValue, entry.dwCount});
  }
  return result;
}

void DrawBattleHud(CGWDrawContext* ctx, const CBattleInstanceCl& battle, const t_BattleHudOrigin& origin) {
  CMyCharaBattlePart* pPart = GetMyCharaBattlePart();
  if (ctx == nullptr) return;
  // The position bar needs both the battle part and the actors, and takes the scroll position, not
  // the screen origin.
  if (pPart != nullptr && battle.GetActors() != nullptr)
    pPart->m_PosBar.Draw(ctx, *battle.GetActors(), origin.afScroll[0], origin.afScroll[1]);
  // Drawn before the battle part is required, so the banner also appears when there is none.
  if (battle.GetBanner() != nullptr)
    battle.GetBanner()->Draw(ctx, origin.afScreen[0] + 544.0f, origin.afScreen[1] + 128.0f);
  if (pPart == nullptr) return;
  const float x = origin.afEffectView[0], y = origin.afEffectView[1];
  // Both result pieces are placed from the effect view's corner: with the corner at (10, 20) the
  // result panel lies at (510, 147) and the trees at (666, 116).
  pPart->m_ResultHud.DrawResult(ctx, qvk::CNVec3(x + 500.0f, y + 127.0f, kHudDepth));
  pPart->m_ResultHud.DrawTrees(ctx, qvk::CNVec3(x + 656.0f, y + 96.0f, kHudDepth));
}

void DrawBattleCursor(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle) {
  CMyCharaBattlePart* pPart = GetMyCharaBattlePart();
  const CBtlActorCl* pOwn = battle.GetActors() != nullptr ? battle.GetActors()->GetOwn() : nullptr;
  if (pPart == nullptr || pOwn == nullptr) return;
  // Visibility is set anew on each draw, so the cursor follows the status bit without a separate
  // notification.
  pPart->m_Cursor.SetVisible((pOwn->GetStatusFlags() & kCursorStatus) != 0);
  const int32_t* viewport = battle.GetEffectView().m_rcViewport;
  // The third value serves as a width and is halved as an integer: left 100 and width 641 give x =
  // 420.
  const float at[2] = {static_cast<float>(viewport[0] + viewport[2] / 2), static_cast<float>(viewport[1])};
  pPart->m_Cursor.Draw(pDevice, at);
}

void DrawBattleHudLayer(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool) {
  CGWDrawContext* ctx = g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
  const t_BtlViewParam& view = battle.GetViewParam();
  const int32_t* viewport = battle.GetEffectView().m_rcViewport;
  // The cursor draws through the device, not the draw context, so it appears even when ctx is null
  // and DrawBattleHud returns at once.
  DrawBattleCursor(pDevice, battle);
  t_BattleHudOrigin origin;
  // One value feeds both arrays; DrawBattleHud still reads them separately, for the banner and for
  // the position bar.
  origin.afScreen[0] = origin.afScroll[0] = static_cast<float>(view.nLeft);
  origin.afScreen[1] = origin.afScroll[1] = static_cast<float>(view.nTop);
  origin.afEffectView[0] = static_cast<float>(viewport[0]);
  origin.afEffectView[1] = static_cast<float>(viewport[1]);
  DrawBattleHud(ctx, battle, origin);
}
