// Test controls of the Winsock component (not part of Windows).
#pragma once

#include "../win32/types.h"

namespace layer {

// Makes later WSAStartup calls fail with the given error (0: succeed) and
// grant the given version (0: the version asked for, up to 2.2).
void SetWinsockStartup(int error, WORD grantedVersion);

}  // namespace layer
