// Leaving the title (modes 2 and 3).
#pragma once

namespace qvk {
class CNTaskSys;
}

// Kills the title's tasks and frees its data.
void LeaveTitleMode(qvk::CNTaskSys* pTaskSys);
