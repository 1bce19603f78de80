/*
 * Swaps the task system's tasks when the play-in mode starts and ends. RequestPlayInMode hands
 * over the two callbacks. Entering registers the mode data, clears the title scene and caches,
 * builds the play data if no actor manager exists yet, and adds the tasks, three of which are
 * given the mode data. Leaving kills tasks first and takes the mode data back afterwards, then
 * resets the frame setting made on entry.
 */
#include "PlayInMode.h"

#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskDrawNet.h"
#include "CTaskModeDataPlayIn.h"
#include "CTaskPlayInDraw.h"
#include "CTaskPlayInEffect.h"
#include "CTaskPlayInInit.h"
#include "CTaskPlayInitLoad.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "GameOptions.h"
#include "ModeTasks.h"

#include <Cht_CNetChatLink.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>
#include <ZivA_CNTaskFunctions.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxChatServers = 5;
constexpr uint32_t kPurgeSeconds = 60;
constexpr DWORD kEnterPauseMs = 100;

qvk::CNBaseGame* BaseGame() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pBaseGame : nullptr;
}

void ReleaseTitleScene(CTtlState* pTitle) {
  if (pTitle == nullptr) return;
  pTitle->ReleaseScene();
  pTitle->StopMusic(GetGameSound());
  pTitle->ResetToStart();
}

void FlushCaches() {
  if (g_pGameInterface == nullptr) return;
  if (g_pGameInterface->m_pFontMan != nullptr) g_pGameInterface->m_pFontMan->FlushAllGlyphCaches();
  if (g_pGameInterface->m_pIconMan != nullptr) g_pGameInterface->m_pIconMan->FlushAllCaches();
  // The limit is a number of frames, so it follows the frame rate: at 30 frames a second it is 30
  // * 60 = 1800.
  if (g_pGameInterface->m_pImageBankMap != nullptr)
    g_pGameInterface->m_pImageBankMap->PurgeUnused(qvk::NGetGameFps() * kPurgeSeconds);
}

// The chat servers the character select named, for the chat client.
void ConnectChat(const CPlaySessionCl& session) {
  CNetContextCl* pNet = GetNetContext();
  if (pNet == nullptr) return;
  qvk::t_NetChatServer servers[kMaxChatServers]{};
  // The select data is raw bytes. The division drops an incomplete last record and the minimum
  // keeps the copy inside the array: records for seven servers give n = 5.
  const size_t n = std::min(kMaxChatServers, session.m_SelectData.size() / sizeof(qvk::t_NetChatServer));
  if (n != 0) std::memcpy(servers, session.m_SelectData.data(), n * sizeof(qvk::t_NetChatServer));
  // The 64-bit character id goes as its low and high halves: 0x0000000200000001 is passed as 1,
  // then 2. The call is made even when n is 0.
  pNet->ConnectChat(servers, static_cast<int>(n), static_cast<uint32_t>(session.m_qwCharaId),
                    static_cast<uint32_t>(session.m_qwCharaId >> 32));
}

// The first entry builds the play data; false when it cannot (error 18).
bool BuildPlayData(CGameContextCl& context) {
  const qvk::CNGameProperty* pOptions =
      g_pGameInterface != nullptr ? g_pGameInterface->m_pGameOption : nullptr;
  // Missing options count as not windowed and post 0.
  PostAppCommand1026(pOptions != nullptr && pOptions->GetInt(kOptWindowed) != 0 ? 1 : 0, true);
  if (!context.InitPlay()) {
    context.SetError(18);
    return false;
  }
  // Chat is connected only once InitPlay has succeeded; a missing session skips it without failing
  // the entry.
  if (context.m_pPlaySession != nullptr) ConnectChat(*context.m_pPlaySession);
  return true;
}

void AddTask(qvk::CNTaskSys* pTaskSys, uint32_t dwId, qvk::CNTask* pTask) {
  // The task system keeps a task it accepts; one it refuses is still owned here and is deleted, so
  // callers must not use the pointer afterwards.
  if (pTask != nullptr && pTaskSys->AddTask(dwId, pTask, 0) == nullptr) delete pTask;
}

}  // namespace

void PlayInMode_Enter(qvk::CNTaskSys* pTaskSys) {
  if (qvk::CNBaseGame* pGame = BaseGame()) {
    pGame->SetOneExecFrameProcess();
    pGame->RequestResync();
  }
  auto* pData = RegisterModeData<CTaskModeDataPlayIn>(CTaskModeDataPlayIn::kDataId);
  CGameContextCl* pContext = GetGameContext();
  if (pData == nullptr || pContext == nullptr) return;
  ReleaseTitleScene(pContext->m_pTtlState);
  FlushCaches();
  pContext->m_MsgList.Clear();
  // Asked once, before BuildPlayData can change the answer, because the same value decides below
  // whether the load task is added.
  const bool bFirstEntry = !pContext->HasActorManager();
  const bool bReady = !bFirstEntry || BuildPlayData(*pContext);
  AddTask(pTaskSys, CTaskDrawBegin::kTaskId, new CTaskDrawBegin);
  if (bReady) {
    if (bFirstEntry) AddTask(pTaskSys, CTaskPlayInitLoad::kTaskId, new CTaskPlayInitLoad);
    AddTask(pTaskSys, CTaskPlayInInit::kTaskId, new CTaskPlayInInit(pData));
    AddTask(pTaskSys, CTaskPlayInEffect::kTaskId, new CTaskPlayInEffect(pData));
    AddTask(pTaskSys, CTaskPlayInDraw::kTaskId, new CTaskPlayInDraw(pData));
    AddTask(pTaskSys, CTaskDrawNet::kTaskId, new CTaskDrawNet);
  } else {
    // After a failed build no task was given the mode data, so it is taken back at once. The
    // draw-begin and FPS tasks are still added, and error 18 stays set in the context.
    TakeModeData(CTaskModeDataPlayIn::kDataId);
  }
  AddTask(pTaskSys, CTaskDrawFps::kTaskId, new CTaskDrawFps);
  qvk::NFadeInTaskFunc(pTaskSys);
  // This blocks the calling thread, after the tasks and the fade-in have been set up.
  Sleep(kEnterPauseMs);
}

void PlayInMode_Leave(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskPlayInDraw::kTaskId, CTaskDrawFps::kTaskId,
                           CTaskDrawNet::kTaskId});
  pTaskSys->KillTaskRange(20, 25, qvk::CNTask::KILL_NOW);  // 20 to 24: the range ends before its last id
  TakeModeData(CTaskModeDataPlayIn::kDataId);
  if (qvk::CNBaseGame* pGame = BaseGame()) pGame->ResetOneExecFrameProcess();
}

bool RequestPlayInMode(qvk::CNTaskSys* pTaskSys) {
  // A null task system gives false without a request.
  return pTaskSys != nullptr &&
         pTaskSys->RequestMode(kModePlayIn, PlayInMode_Enter, PlayInMode_Leave, qvk::NFadeOutTaskFunc, true);
}
