/*
 * Wraps a callback and three integer words in a packet placed in the render manager's memory, and
 * for a task fills those words and hands the packet over for the coming render.
 */
#include "DrawPackets.h"

#include "CGameInterfaceCl.h"

#include <DX9_CNRenderManager.h>

qvk::CNRdPacketFunc* MakeRdPacketFunc(qvk::CNRenderManager* pMan, qvk::NRdPacketCallback fnCallback,
                                      uintptr_t context, uintptr_t first, uintptr_t second) {
  return qvk::NMakePacketFunc(pMan->AllocPacket(sizeof(qvk::CNRdPacketFunc)), fnCallback, context, first,
                              second);
}

bool QueueTaskDrawPacket(qvk::NRdPacketCallback fnCallback, qvk::CNTask* pTask, bool bRun) {
  // The game interface may not exist yet or any more, and then the task simply is not drawn.
  qvk::CNRenderManager* pMan = g_pGameInterface != nullptr ? g_pGameInterface->m_pRenderMan : nullptr;
  if (pMan == nullptr) return false;
  qvk::CNRdPacketFunc* pPacket =
      MakeRdPacketFunc(pMan, fnCallback, reinterpret_cast<uintptr_t>(pTask), bRun ? 1 : 0, 0);
  // A packet that could not be made never reaches AddPacket.
  return pPacket != nullptr && pMan->AddPacket(0, pPacket);
}
