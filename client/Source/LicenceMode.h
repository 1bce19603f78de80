// The terms-of-use mode (4): the draw-begin task, the terms task (20) and its
// draw task (30); no mode data and no fade (the title camera's walk is the
// transition).
#pragma once

#include <cstdint>

namespace qvk {
class CNTaskSys;
}

constexpr uint32_t kModeTerms = 4;

void EnterLicenceMode(qvk::CNTaskSys* pTaskSys);
void LeaveLicenceMode(qvk::CNTaskSys* pTaskSys);
