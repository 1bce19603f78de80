// The start-up mode (1), the first of every run, and the entry into the
// title (mode 2) that follows it.
#pragma once

#include <cstdint>

namespace qvk {
class CNTaskSys;
}

constexpr uint32_t kModeStartup = 1;
constexpr uint32_t kModeFirstTitle = 2;

// Registers the start-up data and adds the draw-begin, start-up and
// start-up draw tasks.
void EnterStartupMode(qvk::CNTaskSys* pTaskSys);
// Kills the mode's tasks and frees its data.
void LeaveStartupMode(qvk::CNTaskSys* pTaskSys);
