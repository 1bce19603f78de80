// Common controls. The layer offers none of their window classes (no window
// of the programs creates one), so there is nothing to register: the call
// exists for the start-up that makes it and has no effect.
#pragma once

#include <win32.h>

void InitCommonControls();
