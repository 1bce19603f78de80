/*
 * Updates the font cache, the icon cache and the sound in that order on foreground steps with
 * elapsed time; a missing one is skipped without stopping the others.
 */
#include "CTaskLibFrmCl.h"

#include "CGameInterfaceCl.h"

#include <Gam_CNGameSound2.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>

void CTaskLibFrmCl::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0 || !info.m_bForeground || g_pGameInterface == nullptr) return;
  if (g_pGameInterface->m_pFontMan != nullptr) g_pGameInterface->m_pFontMan->Update();
  if (g_pGameInterface->m_pIconMan != nullptr) g_pGameInterface->m_pIconMan->Update();
  if (g_pGameInterface->m_pSound2 != nullptr) g_pGameInterface->m_pSound2->UpdateFrame();
}
