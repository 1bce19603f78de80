// The game-server messages whose owner is the growth creator: open and end
// of a visit (398, 400), result (403), refusals (405, 407), state (408).
#pragma once

#include <cstddef>
#include <cstdint>

class CGWUIManager;

// True when the owner is the growth creator's (the message is then handled).
bool ForwardToGrowthWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
