// The play-screen windows the battle fills as its participants come and go.
#pragma once

#include <cstddef>
#include <cstdint>

class CGWBtlEnemyListFrame;
class CGWUIManager;

// The enemy list of the UI manager, or null (no UI manager, no window).
CGWBtlEnemyListFrame* FindBtlEnemyList();
// The battle messages' calls into the UI manager's battle windows; true
// when the owner is one of them (the message is then handled).
bool ForwardToBattleWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
