// The character-select mode (mode 6): the account's character list, the
// select, delete and making screens, the select request and the error
// screen between them.
#pragma once

#include "GameModes.h"

void CharaSelectMode_Enter(qvk::CNTaskSys* pTaskSys);
void CharaSelectMode_Leave(qvk::CNTaskSys* pTaskSys);
// Asks for mode 6 (no transition, not deferred).
bool RequestCharaSelectMode(qvk::CNTaskSys* pTaskSys);
