/*
 * Brings the game's contexts and task system up in a fixed order, steps the tasks once per call
 * and takes everything down again. Create has to run before Start, because the start helpers reach
 * sound, screen shot and task system through the game context without testing it again. Start ends
 * by requesting the start-up mode, and from then on Exec hands the frame data to the task system.
 * OnKill ends the services while both context objects still exist; the destructor deletes those
 * objects.
 */
#include "CVrpProcessCl.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameSoundCl.h"
#include "CNetContextCl.h"
#include "CScreenShotState.h"
#include "CTaskAnimCursorDraw.h"
#include "CTaskGameErrorWatch.h"
#include "CTaskInput.h"
#include "Effect/CEffectManagerCl.h"
#include "CTaskChatFrmCl.h"
#include "CTaskLibFrmCl.h"
#include "CTaskNetFrmCl.h"
#include "CTaskScreenShot.h"
#include "CTaskScreenShotDraw.h"
#include "CTtlState.h"
#include "KeyMapperDefs.h"
#include "StartupMode.h"

#include <Gam_CNTaskSys.h>
#include <Sys_CNAllPurposeDataMap.h>
#include <Sys_ExLogFile.h>
#include <ZivA_CNTaskFunctions.h>

#include <new>

// The pointers are owned, so a context assigned from outside is deleted here too. The network
// context goes before the game context, the same order in which OnKill ends them.
CVrpProcessCl::~CVrpProcessCl() {
  delete m_pNetContext;
  m_pNetContext = nullptr;
  delete m_pGameContext;
  m_pGameContext = nullptr;
}

bool CVrpProcessCl::Create() {
  // Contexts given before are kept.
  try {
    if (m_pGameContext == nullptr) m_pGameContext = new CGameContextCl;
    if (m_pNetContext == nullptr) m_pNetContext = new CNetContextCl;
  } catch (...) {
    // If the first new threw, the pointer is still null and this delete does nothing; if the
    // second threw, the game context goes again, so that a failed call does not leave it behind.
    delete m_pGameContext;
    m_pGameContext = nullptr;
    return false;
  }
  return true;
}

bool CVrpProcessCl::Start(bool bSilentStart, int32_t iStartParam, bool bStartFlag, const char* pszText1,
                          const char* pszText2) {
  m_bSilentStart = bSilentStart;
  m_iStartParam = iStartParam;
  m_bStartFlag = bStartFlag;
  // A null text leaves the string as it was, so the default stays empty.
  if (pszText1 != nullptr) m_strStartText1 = pszText1;
  if (pszText2 != nullptr) m_strStartText2 = pszText2;
  // This must come first: it is the step that refuses a null game context, and the lines after it
  // dereference the context unchecked.
  if (!StartGameContext()) return false;
  // The player options were registered with the context; the key mappers
  // come from the key-map manager.
  if (g_pGameInterface != nullptr)
    CreateKeyMappers(*m_pGameContext->m_pKeyMapperMan, g_pGameInterface->m_pKeyMapMan);
  // The chain stops at the first failure and undoes nothing; the steps already done stay up until
  // OnKill.
  if (!StartGameSound() || !StartNetContext() || !StartScreenShot() || !StartTaskSys()) return false;
  AddResidentTasks();
  // The resident tasks are in the task system before the first mode is asked for.
  m_pGameContext->m_pTaskSys->RequestMode(kModeStartup, EnterStartupMode, LeaveStartupMode, nullptr, false);
  return true;
}

bool CVrpProcessCl::StartGameContext() {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  if (m_pGameContext == nullptr || !m_pGameContext->Create()) {
    qvk::NLogPrintf(pLog, "GameContext Create Failed.");
    return false;
  }
  qvk::NLogPrintf(pLog, "GameContext Initialized.");
  return true;
}

bool CVrpProcessCl::StartGameSound() {
  qvk::CNGameSound2* pSound = g_pGameInterface != nullptr ? g_pGameInterface->m_pSound2 : nullptr;
  const bool bOn = !m_bSilentStart;
  // A silent start passes a null UI system and three false switches, yet Init still runs and its
  // failure still ends the start.
  if (!m_pGameContext->m_pGameSound->Init(pSound, bOn ? m_pGameContext->m_pUISystem : nullptr, bOn, bOn, bOn)) {
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, Sound System Initialize Failed.");
    return false;
  }
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Sound System Initialized.");
  return true;
}

bool CVrpProcessCl::StartNetContext() {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  if (m_pNetContext == nullptr || !m_pNetContext->Create()) {
    qvk::NLogPrintf(pLog, "Error, NetContext Create Failed.");
    return false;
  }
  // StartNet needs the context that Create has just set up; the two log texts tell which of the
  // stages failed.
  if (!m_pNetContext->StartNet()) {
    qvk::NLogPrintf(pLog, "Error, NetContext Initialize Failed.");
    return false;
  }
  qvk::NLogPrintf(pLog, "NetContext Initialized.");
  return true;
}

bool CVrpProcessCl::StartScreenShot() {
  CImageBankMap* pBankMap = g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr;
  // A context without a screen shot object counts as a failure, just like a refused Init.
  if (m_pGameContext->m_pScreenShot != nullptr && m_pGameContext->m_pScreenShot->Init(pBankMap)) return true;
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, ScreenShot Initialize Failed.");
  return false;
}

bool CVrpProcessCl::StartTaskSys() {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  qvk::CNTaskCtrl* pCtrl = new (std::nothrow) qvk::CNTaskCtrl;
  // The null test comes first, so SetTaskCtrl is not reached after a failed allocation, and the
  // delete below then gets null, which is harmless.
  if (pCtrl == nullptr || !m_pGameContext->m_pTaskSys->SetTaskCtrl(kTaskCtrlId, pCtrl)) {
    delete pCtrl;  // a refused task stays the caller's
    qvk::NLogPrintf(pLog, "Error, CNTaskSys Initialize Failed.");
    return false;
  }
  qvk::NLogPrintf(pLog, "CNTaskSys Initialized.");
  // Reached only with the controller accepted; a failed start leaves the fade task's id unset by
  // this process.
  qvk::NSetFadeTaskId(kFadeTaskId);
  return true;
}

void CVrpProcessCl::AddResidentTasks() {
  AddResidentTask(CTaskInput::kTaskId, new (std::nothrow) CTaskInput);
  AddResidentTask(CTaskNetFrmCl::kTaskId, new (std::nothrow) CTaskNetFrmCl);
  AddResidentTask(CTaskLibFrmCl::kTaskId, new (std::nothrow) CTaskLibFrmCl);
  AddResidentTask(CTaskChatFrmCl::kTaskId, new (std::nothrow) CTaskChatFrmCl);
  AddResidentTask(CTaskScreenShot::kTaskId, new (std::nothrow) CTaskScreenShot);
  AddResidentTask(CTaskGameErrorWatch::kTaskId, new (std::nothrow) CTaskGameErrorWatch);
  AddResidentTask(CTaskScreenShotDraw::kTaskId, new (std::nothrow) CTaskScreenShotDraw);
  AddResidentTask(CTaskAnimCursorDraw::kTaskId, new (std::nothrow) CTaskAnimCursorDraw);
}

// Takes the null of a failed allocation as well. Neither that nor a refusal is logged or returned,
// so unlike the controller a resident task that could not be added does not stop Start.
void CVrpProcessCl::AddResidentTask(uint32_t tyTaskID, qvk::CNTask* pTask) {
  // A refused task stays the caller's.
  if (pTask != nullptr && m_pGameContext->m_pTaskSys->AddTask(tyTaskID, pTask, 0) == nullptr) delete pTask;
}

void CVrpProcessCl::Exec(const qvk::t_NFrameInfo& info, bool bForeground) {
  if (m_pGameContext == nullptr || m_pGameContext->m_pTaskSys == nullptr) return;
  qvk::CNTaskSys* pTaskSys = m_pGameContext->m_pTaskSys;
  // The third field allows drawing: it needs both the foreground and the frame's last step. In the
  // background the tasks are still stepped, with both flags false.
  const qvk::t_NTaskFrameInfo taskInfo{pTaskSys,          bForeground,       bForeground && info.m_bLastStep,
                                       info.m_uStepCount, info.m_uStepIndex, info.m_uElapsedMs};
  pTaskSys->Exec(taskInfo);
}

// The tasks go first, while the sound, the network and the data they may use are still there.
// Every pointer is tested, so this also works after a Create or Start that stopped part-way.
void CVrpProcessCl::OnKill() {
  if (m_pGameContext != nullptr && m_pGameContext->m_pTaskSys != nullptr)
    m_pGameContext->m_pTaskSys->KillAllTasks();
  if (m_pGameContext != nullptr && m_pGameContext->m_pTtlState != nullptr) m_pGameContext->m_pTtlState->Release();
  if (m_pGameContext != nullptr && m_pGameContext->m_pGameSound != nullptr) m_pGameContext->m_pGameSound->Term();
  if (m_pNetContext != nullptr) m_pNetContext->Term();
  // The network is ended above this return, so it ends even when there is no game context.
  if (m_pGameContext == nullptr) return;
  if (m_pGameContext->m_pEffectManager != nullptr) m_pGameContext->m_pEffectManager->Term();
  if (m_pGameContext->m_pDataMap != nullptr) m_pGameContext->m_pDataMap->Clear();
  // Last, because the calls above reach their objects through the context's members. The context
  // object itself remains until the destructor.
  m_pGameContext->Release();
}
