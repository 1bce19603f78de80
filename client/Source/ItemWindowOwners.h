// Game-server messages whose owner is one of the item windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWUIManager;

// The message of one of the item windows' operations.
void ForwardToItemWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
