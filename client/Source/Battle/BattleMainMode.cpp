/*
 * Switches the client into and out of the battle scene. RequestBattleMainMode gives the task
 * system the enter and leave functions together with the fade-out. Entering registers the mode's
 * data and adds the drawing and init tasks; leaving stops the tasks, clears the battle's traces
 * from the game context and then takes the mode data away. The field's floors and actors stay on a
 * normal exit and are deleted when the context holds an error code.
 */
#include "Battle/BattleMainMode.h"

#include "Battle/CBattleInstanceCl.h"
#include "Battle/CTaskBattleMain.h"
#include "Battle/CTaskBattleMainInit.h"
#include "Battle/CTaskModeDataBattleMain.h"
#include "CActorManagerCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CInvitationList.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "CSprAnimTable.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskDrawNet.h"
#include "GameModes.h"
#include "ModeTasks.h"
#include "PlayMainMode.h"
#include "Ui/CGWUIManager.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

// The battle is over or gone: its scene's traces on the own data and the
// floor go, the field stays.
void EndBattleScene(CGameContextCl& context, CMyCharaDataCl& own) {
  // Without a floor just the clearing of its battles is skipped; the own data, session and windows
  // are still reset below.
  CFloorCl* pFloor = context.m_pFloorManager != nullptr && context.m_pPlaySession != nullptr
                         ? context.m_pFloorManager->FindFloor(context.m_pPlaySession->m_dwFloorId)
                         : nullptr;
  // An invitation into this battle can no longer be taken.
  if (own.m_qwBattleUid != 0 && context.m_pInvitations != nullptr) context.m_pInvitations->Cancel(own.m_qwBattleUid);
  // Destroys every battle instance on the floor, not just the own one, so pointers to them must
  // not be kept past this call.
  if (pFloor != nullptr) CBattleInstanceCl::ClearAll(pFloor->m_Battles);
  own.m_byInBattle = 0;
  own.m_byBattleRunning = 0;
  own.m_byBattleEndMark = 0;
  if (context.m_pPlaySession != nullptr) context.m_pPlaySession->ClearBattle();
  context.ClearPlayEffects();
  if (context.m_pMacroState != nullptr) context.m_pMacroState->Stop();
  if (context.m_pUIManager != nullptr) {
    context.m_pUIManager->ClosePopupsAndFlushLog();
    context.m_pUIManager->ShowBtlScutFrm(false);
    context.m_pUIManager->ShowBtlEnemyList(false, false);
    context.m_pUIManager->EnablePartyButtons(true);
  }
  // The battle's ground marker goes; the next battle shows it again.
  if (own.m_pMarkAnims != nullptr) own.m_pMarkAnims->Clear();
  // The battle uid is cleared this late because the invitation cancel above still reads it.
  own.m_dwBattleFloorId = 0;
  own.m_qwBattleUid = 0;
}

// A stored error takes the field down with the battle.
void TearDownOnError(CGameContextCl& context) {
  // Runs after EndBattleScene, which looks up the floor that is deleted here.
  context.ClearPlayEffects();
  if (context.m_pFloorManager != nullptr) context.m_pFloorManager->DeleteAllFloors();
  if (context.m_pActorManager != nullptr) context.m_pActorManager->DeleteAll();
  context.ResetPlay();
  if (CNetContextCl* pNet = GetNetContext()) pNet->CloseAll();
}

}  // namespace

void EnterBattleMain(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataBattleMain>(CTaskModeDataBattleMain::kDataId);
  AddPlayTask(pTaskSys, CTaskDrawBegin::kTaskId, new CTaskDrawBegin);
  // The init task works on the mode data, so it is left out when none was registered; the drawing
  // tasks run either way.
  if (pData != nullptr) AddPlayTask(pTaskSys, CTaskBattleMainInit::kTaskId, new CTaskBattleMainInit(pData));
  AddPlayTask(pTaskSys, CTaskDrawFps::kTaskId, new CTaskDrawFps);
  AddPlayTask(pTaskSys, CTaskDrawNet::kTaskId, new CTaskDrawNet);
}

void LeaveBattleMain(qvk::CNTaskSys* pTaskSys) {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pFileSys != nullptr)
    g_pGameInterface->m_pFileSys->WaitAll(false);
  if (CGameSoundCl* pSound = GetGameSound()) pSound->StopAllBgm();
  // The list also names the battle step task and the mode draw task, which EnterBattleMain does
  // not add, so they go too if they were started in the meantime.
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskBattleMainInit::kTaskId, CTaskBattleMain::kTaskId,
                           kTaskModeDraw, CTaskDrawFps::kTaskId, CTaskDrawNet::kTaskId});
  if (CGameContextCl* pContext = GetGameContext()) {
    if (pContext->m_pMyCharaData != nullptr) EndBattleScene(*pContext, *pContext->m_pMyCharaData);
    if (pContext->m_dwErrorCode != 0) TearDownOnError(*pContext);
  }
  // Comes after the tasks are killed, since the init task was given a pointer to this data.
  TakeModeData(CTaskModeDataBattleMain::kDataId);
  if (qvk::CNBaseGame* pGame = g_pGameInterface != nullptr ? g_pGameInterface->m_pBaseGame : nullptr) {
    pGame->ResetFrameClock();
    pGame->RequestResync();
  }
}

bool RequestBattleMainMode(qvk::CNTaskSys* pTaskSys) {
  return pTaskSys != nullptr &&
         pTaskSys->RequestMode(kModeBattle, EnterBattleMain, LeaveBattleMain, qvk::NFadeOutTaskFunc, true);
}
