// The start-up mode (1), the first of every run.
#pragma once

#include "GameModes.h"

// Registers the start-up data and adds the draw-begin, start-up and
// start-up draw tasks.
void EnterStartupMode(qvk::CNTaskSys* pTaskSys);
// Kills the mode's tasks and frees its data.
void LeaveStartupMode(qvk::CNTaskSys* pTaskSys);
