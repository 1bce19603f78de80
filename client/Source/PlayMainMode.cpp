#include "PlayMainMode.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCarryRequestCl.h"
#include "CCharaLookCache.h"
#include "CFloorManagerCl.h"
#include "CFriendManagerCl.h"
#include "Social/CPartyManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameNetClToGs.h"
#include "CGameSoundCl.h"
#include "CGWUIManager.h"
#include "CInvitationList.h"
#include "CMacroStateCl.h"
#include "CMsgBalloonManager.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "CSpeechBalloonManager.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskDrawNet.h"
#include "CTaskModeDataPlayMain.h"
#include "CTaskPlayMain.h"
#include "CTaskPlayMainDraw.h"
#include "CTaskPlayMainFirstData.h"
#include "CTaskPlayMainFloorConstruct.h"
#include "CTaskPlayMainInit.h"
#include "GameModes.h"
#include "GameOptions.h"
#include "ModeTasks.h"
#include "UserDataFiles.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

constexpr uint32_t kMovieTask = 23;
constexpr uint32_t kMoviePollTask = 24;

bool IsLeavingForBattle(const CGameContextCl& context) {
  const CMyCharaDataCl* pOwn = context.m_pMyCharaData;
  const bool bBattle = (pOwn != nullptr && pOwn->m_dwBattleState == 1) ||
                       (context.m_pPlaySession != nullptr && context.m_pPlaySession->HasBattle());
  return context.m_dwErrorCode == 0 && bBattle;
}

// The battle has no use for the field's map, carry and follow frames and
// shortcut bar; the target frame and the system menu keep to the field
// view; the battle's own panel takes the status display's place; nothing a
// battle must not see changed from the options. The field's play turns all
// this back.
void TurnWindowsToBattle(CGWUIManager& ui) {
  ui.ShowMiniMap(false);
  ui.ShowCarryFrm(false, nullptr, 0);
  ui.ShowFollowFrm(false);
  ui.SetTargetFrameLocked(false);
  ui.SetChatWindowsLocked(false);
  ui.SetSystemMenuLocked(false);
  ui.ShowStatusInfo(false);
  ui.EnableOptionPages(false);
  ui.EnablePartyButtons(false);
  ui.RebuildBattleStatus();
  ui.UpdateOwnCharaHud();
  ui.ApplyToggleSettings(false);
}

// The field stays for the battle: the battle's own input starts clean, with
// no target and no walk the field's mouse still holds.
void LeaveForBattle(CGameContextCl& context) {
  if (context.m_pGameSound != nullptr) context.m_pGameSound->FadeOutAllBgm();
  if (CActorCl* pOwnActor =
          context.m_pActorManager != nullptr ? context.m_pActorManager->GetOwnActor() : nullptr) {
    if (CActorListCl* pList = pOwnActor->GetList()) pList->StopAllEffects(true);
    pOwnActor->m_qwTargetUid = 0;
  }
  context.ClearPlayEffects();
  if (context.m_pUIManager != nullptr) TurnWindowsToBattle(*context.m_pUIManager);
  if (CMyCharaDataCl* pOwn = context.m_pMyCharaData) {
    pOwn->m_byWalkHeld = 0;
    pOwn->m_dwWalkClick = 0;
    pOwn->m_dwBattleState = 0;
  }
}

// Whichever way the field is left: a running macro stops and an open carry
// question is declined while the own actor still exists.
void StopFieldRequests(CGameContextCl& context) {
  if (context.m_pMacroState != nullptr) context.m_pMacroState->Stop();
  if (context.m_pCarryRequest != nullptr) context.m_pCarryRequest->SendAnswer(CCarryRequestCl::kAnswerNo);
}

void SavePlayerSettings(const CMyCharaDataCl& own, CGameContextCl& context) {
  own.SaveViewOffset();
  if (context.m_pPlayerOption == nullptr) return;
  if (context.m_pPlayerOption->IsModified() || !PlayerOptionFileExists(own)) SavePlayerOption(own);
}

// The receive context forgets the actors of the field left: an id asked for
// or blocked here means nothing on the next floor or in the next session.
void ForgetFieldActors() {
  ForgetActorsAskedFor();
  CNetContextCl* pNet = GetNetContext();
  if (pNet != nullptr && pNet->m_pGameNet != nullptr) pNet->m_pGameNet->ResetBlocked();
}

void TearDownField(CGameContextCl& context) {
  if (context.m_pInvitations != nullptr) context.m_pInvitations->Cancel(0);
  if (context.m_pFloorManager != nullptr) context.m_pFloorManager->DeleteAllFloors();
  if (context.m_pActorManager != nullptr) context.m_pActorManager->DeleteAll();
  if (context.m_pLookCache != nullptr) context.m_pLookCache->Clear();
  ForgetFieldActors();
  if (context.m_pSpeechBalloons != nullptr) context.m_pSpeechBalloons->Clear();
  if (context.m_pMsgBalloons != nullptr) context.m_pMsgBalloons->Clear();
  context.CloseHtmlHelp();
  CMyCharaDataCl* pOwn = context.m_pMyCharaData;
  if (pOwn != nullptr) SavePlayerSettings(*pOwn, context);
  if (context.m_pFriends != nullptr) context.m_pFriends->Clear();
  if (context.m_pUIManager != nullptr) context.m_pUIManager->ResetHudPositions();
  if (context.m_pParty != nullptr) context.m_pParty->DeclineInvite();
  if (pOwn != nullptr && pOwn->m_dwZoneChange != 0) {
    // Into play-in for the next floor: the play data stays.
    context.EndPlay();
    return;
  }
  if (context.m_pGameSound != nullptr) context.m_pGameSound->FadeOutAllBgm();
  context.ResetPlay();
  if (CNetContextCl* pNet = GetNetContext()) pNet->EndSession();
  const qvk::CNGameProperty* pOptions =
      g_pGameInterface != nullptr ? g_pGameInterface->m_pGameOption : nullptr;
  PostAppCommand1025(pOptions != nullptr && pOptions->GetInt(kOptWindowed) != 0 ? 1 : 0, false);
}

}  // namespace

void ForgetActorsAskedFor() {
  CNetContextCl* pNet = GetNetContext();
  if (pNet != nullptr && pNet->m_pGameNet != nullptr) pNet->m_pGameNet->ResetRequests();
}

void AddPlayTask(qvk::CNTaskSys* pTaskSys, uint32_t dwId, qvk::CNTask* pTask) {
  if (pTask != nullptr && pTaskSys->AddTask(dwId, pTask, 0) == nullptr) delete pTask;
}

void EnterPlayMain(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataPlayMain>(CTaskModeDataPlayMain::kDataId);
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->EnableOptionPages(true);
  AddPlayTask(pTaskSys, CTaskDrawBegin::kTaskId, new CTaskDrawBegin);
  if (pData != nullptr) AddPlayTask(pTaskSys, CTaskPlayMainInit::kTaskId, new CTaskPlayMainInit(pData));
  AddPlayTask(pTaskSys, CTaskDrawFps::kTaskId, new CTaskDrawFps);
  AddPlayTask(pTaskSys, CTaskDrawNet::kTaskId, new CTaskDrawNet);
  qvk::NFadeInTaskFunc(pTaskSys);
}

void LeavePlayMain(qvk::CNTaskSys* pTaskSys) {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr)
    g_pGameInterface->m_pFileSys->WaitAll(false);
  KillModeTasks(pTaskSys,
                {CTaskDrawBegin::kTaskId, CTaskPlayMainInit::kTaskId, CTaskPlayMainFloorConstruct::kTaskId,
                 CTaskPlayMainFirstData::kTaskId, CTaskPlayMain::kTaskId, kMovieTask, kMoviePollTask,
                 CTaskPlayMainDraw::kTaskId, CTaskDrawFps::kTaskId, CTaskDrawNet::kTaskId});
  if (CGameContextCl* pContext = GetGameContext()) {
    StopFieldRequests(*pContext);
    if (IsLeavingForBattle(*pContext))
      LeaveForBattle(*pContext);
    else
      TearDownField(*pContext);
  }
  TakeModeData(CTaskModeDataPlayMain::kDataId);
  if (qvk::CNBaseGame* pGame = g_pGameInterface != nullptr ? g_pGameInterface->m_pBaseGame : nullptr) {
    pGame->ResetFrameClock();
    pGame->RequestResync();
  }
}

bool RequestPlayMainMode(qvk::CNTaskSys* pTaskSys) {
  return pTaskSys != nullptr &&
         pTaskSys->RequestMode(kModePlayMain, EnterPlayMain, LeavePlayMain, qvk::NFadeOutTaskFunc, true);
}
