/*
 * Builds and tears down the title mode. Both entries add the same four tasks through
 * AddTitleTasks; the return entry first resets what play left behind and reloads the title's
 * picture data. SetUpTitleState and the return entry share ResetForTitle, while the first entry
 * relies on the set-up having been called separately. Leaving kills the tasks and then takes back
 * the mode data.
 */
#include "TitleMode.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskModeDataTitle.h"
#include "CTaskTitle.h"
#include "CTaskTitleDraw.h"
#include "CTtlState.h"
#include "ModeTasks.h"
#include "Ui/CGWUISystem.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNTaskFunctions.h>

namespace {

// The world-select task, which the title's leave also ends.
constexpr uint32_t kWorldSelectTaskId = 21;

// The title task and its draw task get the same data pointer, so the data must be registered
// before them and outlive them. When registration gives null, no task is added and the callers
// skip the fade.
bool AddTitleTasks(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataTitle>(CTaskModeDataTitle::kDataId);
  if (pData == nullptr) return false;
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskTitle::kTaskId, new CTaskTitle(pData), 0);
  pTaskSys->AddTask(CTaskTitleDraw::kTaskId, new CTaskTitleDraw(pData), 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
  return true;
}

// The title starts afresh: the long loads before it are not counted as
// missed steps, the own input's state word is clear and the UI's images are
// asked for.
void ResetForTitle(CGameContextCl& context) {
  // Each part is reset only if it exists, so a partly built context still gets the rest done.
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr)
    g_pGameInterface->m_pBaseGame->ResetFrameClock();
  context.m_dwActivity = 0;
  if (context.m_pUISystem != nullptr) context.m_pUISystem->PreloadUIImages();
}

}  // namespace

void SetUpTitleState() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr) return;
  if (pContext->m_pTtlState != nullptr) {
    pContext->m_pTtlState->Configure(g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr, 0,
                                     0, "resource");
    pContext->m_pTtlState->LoadCopyright();
  }
  ResetForTitle(*pContext);
}

void EnterFirstTitleMode(qvk::CNTaskSys* pTaskSys) {
  if (AddTitleTasks(pTaskSys)) qvk::NFadeInTaskFunc(pTaskSys);
}

void EnterReturnTitleMode(qvk::CNTaskSys* pTaskSys) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr) return;
  // Play data is reset only when an actor manager exists, so coming back from a screen before play
  // skips this step.
  if (pContext->HasActorManager()) pContext->ResetPlay();
  if (pContext->m_pTtlState != nullptr) {
    pContext->m_pTtlState->LoadCopyright();
    pContext->m_pTtlState->LoadScene(0, 1);
  }
  ResetForTitle(*pContext);
  pContext->ClearErrorState();
  // The tasks are added before the fade task is looked up, so a missing fade task drops only the
  // fade, not the title itself.
  if (AddTitleTasks(pTaskSys) && pTaskSys->FindTask(kTaskFade) != nullptr) qvk::NFadeInTaskFunc(pTaskSys);
}

void LeaveTitleMode(qvk::CNTaskSys* pTaskSys) {
  // The tasks go first because two of them hold a raw pointer to the data taken back below. The
  // world-select task is in the list although AddTitleTasks does not add it.
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskTitle::kTaskId, kWorldSelectTaskId, CTaskTitleDraw::kTaskId,
                           CTaskDrawFps::kTaskId});
  TakeModeData(CTaskModeDataTitle::kDataId);
}
