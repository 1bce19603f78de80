// Game-server messages whose owner is one of the item windows.
#pragma once

#include <cstddef>
#include <cstdint>

class CGWUIManager;

// True when the owner is one of the item windows' (the message is then handled).
bool ForwardToItemWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
