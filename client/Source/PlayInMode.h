// Play-in (mode 7): from the title screens, or from one floor to the next,
// into the field. The title scene goes, the play data is built on the first
// entry, the link moves from the master server's lobby into the game
// server's room, and the floor-connect answer leads to the field (mode 8) or
// to the error screen (mode 9).
#pragma once

namespace qvk {
class CNTaskSys;
}

void PlayInMode_Enter(qvk::CNTaskSys* pTaskSys);
void PlayInMode_Leave(qvk::CNTaskSys* pTaskSys);
// Asks for mode 7 with the fade-out, deferred; the task system's answer.
bool RequestPlayInMode(qvk::CNTaskSys* pTaskSys);
