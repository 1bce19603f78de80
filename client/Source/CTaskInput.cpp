/*
 * Updates the key mappers and the cursor on each step that advances time, then handles the FPS key
 * and the Return latch only in the foreground.
 */
#include "CTaskInput.h"

#include "CAnimCursorManager.h"
#include "CGameContextCl.h"
#include "CZorvAppCl.h"
#include "KeyMapperDefs.h"

#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNBaseGame.h>

void CTaskInput::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr) return;
  // The mappers must be updated before IsSystemKeyPressed below reads their state.
  if (pContext->m_pKeyMapperMan != nullptr) pContext->m_pKeyMapperMan->UpdateAll(0);
  if (pContext->m_pAnimCursor != nullptr) pContext->m_pAnimCursor->Update();
  if (!info.m_bForeground) return;
  if (IsSystemKeyPressed(kSystemKeyFps)) qvk::NSetDebugSwitchA(!qvk::NIsDebugSwitchA());
  if (CZorvAppCl* pApp = GetZorvApp()) {
    // Copy first, then clear: one latched Return counts as pressed until the next foreground step
    // replaces it.
    pApp->m_bEnterPressed = pApp->m_bEnterLatch;
    pApp->m_bEnterLatch = 0;
  }
}

// A missing context, mapper or key entry reads as not pressed.
bool IsSystemKeyPressed(uint16_t wKeyMapId) {
  const CGameContextCl* pContext = GetGameContext();
  const qvk::CNKeyMapper* pMapper = pContext != nullptr && pContext->m_pKeyMapperMan != nullptr
                                        ? pContext->m_pKeyMapperMan->GetKeyMapper(kKeyMapperSystem)
                                        : nullptr;
  const uint8_t* pState = pMapper != nullptr ? pMapper->GetKeyMapState(wKeyMapId) : nullptr;
  return pState != nullptr && pState[qvk::NKMS_PRESSED] != 0;
}
