/*
 * Enters the battle in two stages. Init finds the battle through BindBattle, then loads and resets
 * what the scene shows; if nothing can be bound it kills the task before any of that. Exec waits
 * for the first step with elapsed time, marks the battle as running, adds the step and draw tasks
 * and ends this one.
 */
#include "Battle/CTaskBattleMainInit.h"

#include "Battle/BattleDrawHooks.h"
#include "Battle/BattleHud.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CMyCharaBattlePart.h"
#include "Battle/CTaskBattleMain.h"
#include "Battle/CTaskBattleMainDraw.h"
#include "BattleBg.h"
#include "BtlBgLayout.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNoticeBoard.h"
#include "CPlaySessionCl.h"
#include "CSprAnimTable.h"
#include "GameModes.h"
#include "PlayMainMode.h"
#include "Ui/CGWUIManager.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskSys.h>
#include <Bas_GNStr.h>
#include <Sys_ExLogFile.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

// Copies the session's floor and battle ids into the own data, then looks up the floor and, within
// it, the battle. Without a session both ids are 0. On failure it returns null with the error
// already set, and the ids stay written.
CBattleInstanceCl* BindBattle(CGameContextCl& context, CMyCharaDataCl& own) {
  const CPlaySessionCl* pSession = context.m_pPlaySession;
  own.m_dwBattleFloorId = pSession != nullptr ? pSession->m_dwFloorId : 0;
  own.m_qwBattleUid = pSession != nullptr ? pSession->m_qwBattleId : 0;
  context.PurgeCaches(true);
  CFloorCl* pFloor =
      context.m_pFloorManager != nullptr ? context.m_pFloorManager->FindFloor(own.m_dwBattleFloorId) : nullptr;
  if (pFloor == nullptr) {
    context.SetError(CTaskBattleMainInit::kErrorNoFloor);
    return nullptr;
  }
  CBattleInstanceCl* pBattle = CBattleInstanceCl::Find(pFloor->m_Battles, own.m_qwBattleUid);
  if (pBattle == nullptr) context.SetError(CTaskBattleMainInit::kErrorNoBattle);
  return pBattle;
}

constexpr int32_t kGroundMark = 1;

}  // namespace

void CTaskBattleMainInit::Init() {
  CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pOwn = pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
  // Without a context there is nowhere to store an error, so the task then ends without one.
  if (pContext != nullptr && pOwn == nullptr) pContext->SetError(kErrorNoOwnData);
  CBattleInstanceCl* pBattle = pOwn != nullptr ? BindBattle(*pContext, *pOwn) : nullptr;
  if (pBattle == nullptr) {
    Kill(KILL_NOW);
    return;
  }
  // Without its background the battle is fought on black.
  if (!LoadBattleBg(pBattle->GetBackground(), pBattle->GetBackgroundId(),
                    g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr, true)) {
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
      qvk::NLogPrintf(pLog, "%s%d\n", qvk::NToString(u"戦闘ＢＧ初期化失敗: ID=").c_str(), pBattle->GetBackgroundId());
  }
  // The battle part outlives a single battle, so its chain, result display and cursor are reset
  // here before the new one uses them. The escape gauge loaded here is the one DrawBattleTimerDial
  // draws.
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) {
    pPart->m_Chain.Clear();
    pPart->m_ResultHud.Clear();
    pPart->m_Cursor.SetVisible(false);
    pPart->m_PosBar.Load();
    if (g_pGameInterface != nullptr) pPart->m_Escape.Load(g_pGameInterface->m_pImageBankMap);
  }
  // What the last battle had to tell is over.
  if (const CMyCharaManagerSetCl* pSet = GetMyCharaManagers(); pSet != nullptr && pSet->m_pNotices != nullptr)
    pSet->m_pNotices->Clear();
  // The walk's ground marker is the first of the marks, shown since the
  // field was entered; a table that shows none yet takes it now.
  if (pOwn->m_pMarkAnims != nullptr && pOwn->m_pMarkAnims->GetInstance() == nullptr)
    pOwn->m_pMarkAnims->Select(kGroundMark);
  AddBattleDrawHook(EBattleDrawPlace::kHud, DrawBattleHudLayer);
  // The battle starts from the own character's current view rectangle: x, y, width, height.
  pBattle->m_anView[0] = pOwn->m_nViewX;
  pBattle->m_anView[1] = pOwn->m_nViewY;
  pBattle->m_anView[2] = pOwn->m_nViewWidth;
  pBattle->m_anView[3] = pOwn->m_nViewHeight;
  // If the end mark is already set on entry, the state starts at 2 and CTaskBattleMain plays the
  // end from its first step. Otherwise 0 wipes a 2 left by an earlier battle, which would end this
  // one at once.
  pOwn->m_dwBattleState = pOwn->m_byBattleEndMark != 0 ? 2 : 0;
  pOwn->m_byInBattle = 1;
  if (pContext->m_pUIManager != nullptr) {
    pContext->m_pUIManager->EnableReturnHome(false);
    pContext->m_pUIManager->ShowPenInfo(false);
    pContext->m_pUIManager->ShowBtlScutFrm(true);
    pContext->m_pUIManager->RestoreBtlEnemyList();
  }
  if (CGameSoundCl* pSound = GetGameSound()) pSound->PlayBattleBgm();
  qvk::NFadeInTaskFunc(pContext->m_pTaskSys);
  // Done last, so the clock restarts after the loading and set-up above.
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr)
    g_pGameInterface->m_pBaseGame->ResetFrameClock();
}

void CTaskBattleMainInit::Exec(const qvk::t_NTaskFrameInfo& info) {
  // The two tasks are added only on a step with elapsed time; until then this task stays and tries
  // again.
  if (info.m_uElapsedMs == 0) return;
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr) return;
  pContext->m_pMyCharaData->m_byBattleRunning = 1;
  // Both new tasks receive the same mode data pointer, and none of the three deletes it in the
  // code here, so the data must outlive them.
  AddPlayTask(pContext->m_pTaskSys, CTaskBattleMain::kTaskId, new CTaskBattleMain(m_pData));
  AddPlayTask(pContext->m_pTaskSys, CTaskBattleMainDraw::kTaskId, new CTaskBattleMainDraw(m_pData));
  Kill(KILL_NOW);
}
