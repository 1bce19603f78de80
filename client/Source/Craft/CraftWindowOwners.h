// Game-server messages whose owner is one of the crafting windows: the
// openings by a non-player character (325) and the outcomes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWUIManager;

// The message of one of the crafting windows' operations.
void ForwardToCraftWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
