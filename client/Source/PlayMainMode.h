// The field (mode 8): entered from play-in once the floor is connected and
// from a battle when it is over. The init task builds the floor (or, after a
// battle, only asks for the first data); the step and draw tasks run from
// the first data's answer. The leave function decides what survives: a
// battle keeps the floor, its actors and the links; every other way out
// tears the field down (a floor change keeps the play data, leaving for the
// title resets it and disconnects).
#pragma once

#include <cstdint>

namespace qvk {
class CNTask;
class CNTaskSys;
}  // namespace qvk

void EnterPlayMain(qvk::CNTaskSys* pTaskSys);
void LeavePlayMain(qvk::CNTaskSys* pTaskSys);
// Asks for mode 8 with the fade-out, deferred; the task system's answer.
bool RequestPlayMainMode(qvk::CNTaskSys* pTaskSys);
// Adds the task under the id; a refused one is deleted.
void AddPlayTask(qvk::CNTaskSys* pTaskSys, uint32_t dwId, qvk::CNTask* pTask);
// The receive context forgets the actors it asked the server for: ids of a
// floor left behind are neither asked for again nor kept from being asked.
void ForgetActorsAskedFor();
