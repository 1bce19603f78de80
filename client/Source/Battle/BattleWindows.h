// The play-screen windows the battle fills as its participants come and go.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWBtlEnemyListFrame;
class CGWUIManager;

// The enemy list of the UI manager, or null (no UI manager, no window).
CGWBtlEnemyListFrame* FindBtlEnemyList();
// The battle messages' calls into the UI manager's battle windows.
void ForwardToBattleWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
