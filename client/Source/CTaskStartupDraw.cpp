/*
 * Queues a packet on each draw step whose callback leaves the device alone.
 */
#include "CTaskStartupDraw.h"

#include "DrawPackets.h"

namespace {
int32_t DrawNothing(int32_t, qvk::CNRenderIfaceBase*, uintptr_t*) {
  return 0;
}
}  // namespace

void CTaskStartupDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(DrawNothing, this, info.m_uElapsedMs != 0);
}
