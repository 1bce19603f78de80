// The battle scene (mode 10): entered from the field once a battle's
// combatants stand on their start points, left for the field (mode 8) when
// the battle is over. The field stays standing in between: the battle lives
// on its floor. The init task binds the battle and sets the scene up; the
// step task (25) runs it.
#pragma once

namespace qvk {
class CNTaskSys;
}

void EnterBattleMain(qvk::CNTaskSys* pTaskSys);
void LeaveBattleMain(qvk::CNTaskSys* pTaskSys);
// Asks for mode 10 with the fade-out, deferred; the task system's answer.
bool RequestBattleMainMode(qvk::CNTaskSys* pTaskSys);
