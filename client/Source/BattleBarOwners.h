// The game-server messages the battle shortcut bar takes: the auto state
// (175) and the auto-mode type (177) of the own battle actor.
#pragma once

#include <cstddef>
#include <cstdint>

class CGWUIManager;

// False when the owner is not the battle bar's.
bool ForwardToBattleBar(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
