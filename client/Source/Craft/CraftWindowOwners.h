// Game-server messages whose owner is one of the crafting windows: the
// openings by a non-player character (325) and the outcomes.
#pragma once

#include <cstddef>
#include <cstdint>

class CGWUIManager;

// True when the owner is one of the crafting windows' (the message is then handled).
bool ForwardToCraftWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
