// The terms-of-use mode (4): the draw-begin task, the terms task (20), its
// draw task (30) and the FPS overlay; no mode data and no fade (the title
// camera's walk is the transition).
#pragma once

#include "GameModes.h"

void EnterLicenceMode(qvk::CNTaskSys* pTaskSys);
void LeaveLicenceMode(qvk::CNTaskSys* pTaskSys);
