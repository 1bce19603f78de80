/*
 * Feeds the shared screen-shot state: Exec turns the key into a request and then advances the
 * state, while RequestShot holds the conditions for a new shot and asks ShotFolder for its target.
 */
#include "CTaskScreenShot.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CScreenShotState.h"
#include "CTaskInput.h"
#include "CZorvAppCl.h"
#include "GameModes.h"
#include "UserDataFiles.h"

#include <Gam_CNBaseGame.h>

void CTaskScreenShot::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0 || !info.m_bForeground) return;
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pScreenShot == nullptr) return;
  if (IsSystemKeyPressed(kSystemKeyScreenShot)) RequestShot(info.m_pTaskSys);
  // The request comes first, so a shot accepted on this step also gets its first update here.
  // While a mode request waits the update is held back, and a running shot stays where it is.
  if (!IsModeRequestPending(info.m_pTaskSys)) pContext->m_pScreenShot->Update();
}

bool CTaskScreenShot::RequestShot(qvk::CNTaskSys* pTaskSys) {
  const CZorvAppCl* pApp = GetZorvApp();
  CGameContextCl* pContext = GetGameContext();
  if (pApp == nullptr || !pApp->m_bStartupDone || pContext == nullptr || pContext->m_pScreenShot == nullptr ||
      IsModeRequestPending(pTaskSys))
    return false;
  // The display switch pauses the game while it runs.
  const qvk::CNBaseGame* pGame = g_pGameInterface != nullptr ? g_pGameInterface->m_pBaseGame : nullptr;
  if (pGame != nullptr && pGame->IsPaused()) return false;
  return pContext->m_pScreenShot->Request(ShotFolder().c_str());
}

std::string CTaskScreenShot::ShotFolder() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pMyCharaData != nullptr)
    return MakeUserDataPath(*pContext->m_pMyCharaData, "ss");
  return "./userdata/ss";
}
