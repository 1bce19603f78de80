/*
 * Waits on the error screen for a confirming key or click and then asks the game context to go
 * back to the title.
 */
#include "CTaskPlayErrDisp.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "GameModes.h"
#include "ModeHelpers.h"

#include <Dx8_CNKeyMapManager.h>

namespace {

// Return with the window focused, or a left click on the window itself.
bool IsConfirmed(const qvk::CNKeyMapManager& keys) {
  if (IsKeyDownNow(keys, qvk::NDIKEX_ENTER) && keys.HasFocus()) return true;
  return IsKeyDownNow(keys, qvk::NDIKEX_MSBTNL) && keys.IsMouseInClient(true);
}

}  // namespace

void CTaskPlayErrDisp::Exec(const qvk::t_NTaskFrameInfo& info) {
  // While a mode request is pending the input is not tested, so a key still held down cannot ask
  // for the title again.
  if (info.m_uElapsedMs == 0 || IsModeRequestPending(info.m_pTaskSys) || g_pGameInterface == nullptr ||
      g_pGameInterface->m_pKeyMapMan == nullptr)
    return;
  if (!IsConfirmed(*g_pGameInterface->m_pKeyMapMan)) return;
  if (CGameContextCl* pContext = GetGameContext()) pContext->ReturnToTitle(true);
}
