// The title (mode 2 the first time, mode 3 on the way back).
#pragma once

#include "GameModes.h"

// Registers the title data, adds the draw-begin task and the FPS overlay and
// fades in; modes 2 and 3 enter alike.
void EnterFirstTitleMode(qvk::CNTaskSys* pTaskSys);
void EnterReturnTitleMode(qvk::CNTaskSys* pTaskSys);
// Kills the title's tasks and frees its data.
void LeaveTitleMode(qvk::CNTaskSys* pTaskSys);
