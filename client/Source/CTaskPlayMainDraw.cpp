/*
 * Gets the current floor ready on draw steps and queues the packet whose callback draws it. The
 * batch and both sets of lists are emptied and the view applied before queuing, so the callback
 * does not meet entries of the previous frame.
 */
#include "CTaskPlayMainDraw.h"

#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CStatusDraw.h"
#include "DrawFieldScene.h"
#include "DrawPackets.h"
#include "OwnFieldView.h"

void CTaskPlayMainDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!info.m_bDraw) return;
  const CGameContextCl* pContext = GetGameContext();
  CFloorCl* pFloor = FindCurrentFloor();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr || pFloor == nullptr) return;
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  if (own.IsMoviePlaying()) return;
  if (pContext->m_pStatusDraw != nullptr) pContext->m_pStatusDraw->StepFrame();
  pFloor->m_DrawCtx.m_DrawBatch.ResetFrame();
  ClearZSortDrawLists(pFloor->m_DrawCtx.m_ListsA);
  ClearZSortDrawLists(pFloor->m_DrawCtx.m_ListsB);
  ApplyOwnFieldView(*pFloor, own);
  QueueTaskDrawPacket(DrawFieldScene, this, info.m_uElapsedMs != 0);
}
