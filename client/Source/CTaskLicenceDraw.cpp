/*
 * Queues one packet on each draw step that has DrawTitleSideScreen do the drawing, passing this
 * task's address along as a number.
 */
#include "CTaskLicenceDraw.h"

#include "CGameInterfaceCl.h"
#include "DrawPackets.h"
#include "TitleScreenSteps.h"

#include <DX9_CNRenderManager.h>

void CTaskLicenceDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!info.m_bDraw || g_pGameInterface == nullptr || g_pGameInterface->m_pRenderMan == nullptr) return;
  qvk::CNRenderManager* pMan = g_pGameInterface->m_pRenderMan;
  pMan->AddPacket(0, MakeRdPacketFunc(pMan, DrawTitleSideScreen, reinterpret_cast<uintptr_t>(this), 0, 0));
}
