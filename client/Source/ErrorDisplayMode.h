// The error screen (mode 9): entered after a display-class game error; it
// drops the play data and the links, and leads back to the title.
#pragma once

#include "GameModes.h"

// Registers the data with the error's kind and code (the context's error
// record is cleared), stops the music, ends play, adds the screen's tasks,
// closes the help page and fades in.
void EnterErrorDisplayMode(qvk::CNTaskSys* pTaskSys);
// Kills the screen's tasks, frees its data and returns the window to the
// standard size in the saved windowed or full-screen state.
void LeaveErrorDisplayMode(qvk::CNTaskSys* pTaskSys);
