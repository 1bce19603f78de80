// The login and world-select mode (mode 5): the world list with its status
// query, the login screen, the master-server connection and the two logins,
// and the error screen between them.
#pragma once

#include "GameModes.h"

// Task ids of the mode.
constexpr uint32_t kTaskServerSelect = 21;
constexpr uint32_t kTaskLogin = 23;
constexpr uint32_t kTaskMsBind = 24;
constexpr uint32_t kTaskLoginConnect = 25;
constexpr uint32_t kTaskLoginMsConnect = 26;
constexpr uint32_t kTaskServerSelectError = 29;

void ServerSelectMode_Enter(qvk::CNTaskSys* pTaskSys);
void ServerSelectMode_Leave(qvk::CNTaskSys* pTaskSys);
// Asks for mode 5 (no transition, not deferred).
bool RequestServerSelectMode(qvk::CNTaskSys* pTaskSys);
