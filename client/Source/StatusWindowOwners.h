// The game-server messages whose owners are the play screen's status and
// choice windows: the server's choice (212) and the event end that hides it.
#pragma once

#include <cstddef>
#include <cstdint>

class CGWUIManager;

// True when the owner is one of these windows' (the message is then handled).
bool ForwardToStatusWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
