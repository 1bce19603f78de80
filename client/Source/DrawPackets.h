// Draw tasks never draw in their Exec: they queue a function packet that the
// render manager calls when it renders the frame.
#pragma once

#include <DX9_CNRdPacketFunc.h>

#include <cstdint>

namespace qvk {
class CNRenderManager;
class CNTask;
}  // namespace qvk

// A function packet in the render manager's packet memory; null when the
// memory is used up.
qvk::CNRdPacketFunc* MakeRdPacketFunc(qvk::CNRenderManager* pMan, qvk::NRdPacketCallback fnCallback,
                                      uintptr_t context, uintptr_t first, uintptr_t second);
// Queues the task's packet {task, run flag, 0} at priority 0 of the game's
// render manager; false when there is none or no room.
bool QueueTaskDrawPacket(qvk::NRdPacketCallback fnCallback, qvk::CNTask* pTask, bool bRun);
