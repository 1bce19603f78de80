// The game-server messages the battle shortcut bar takes: the auto state
// (175) and the auto-mode type (177) of the own battle actor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWUIManager;

// The message of one of the battle bar's operations.
void ForwardToBattleBar(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
