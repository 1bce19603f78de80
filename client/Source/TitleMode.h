// The title modes: 2 (first time, after the start-up) and 3 (back from a
// later screen). Both run the draw-begin task, the title task (20), the
// title draw task (30) and the FPS overlay with the title's mode data.
#pragma once

#include "GameModes.h"

// The start-up's set-up of the title state: the game's bank map, the
// built-in scene and the folder "resource", and the copyright image; then
// the frame clock starts again, the own input's state word is cleared and
// the UI's images are asked for.
void SetUpTitleState();
// Registers the title data, adds the tasks and fades in.
void EnterFirstTitleMode(qvk::CNTaskSys* pTaskSys);
// As the first entry, after the play data is reset, the copyright and the
// scene are loaded again, the frame clock resynchronised, the UI images
// loaded again and the stored game error cleared; fades in only when the
// fade task is there.
void EnterReturnTitleMode(qvk::CNTaskSys* pTaskSys);
// Kills the title's tasks and frees its data.
void LeaveTitleMode(qvk::CNTaskSys* pTaskSys);
