// The game-server messages whose owners are the growth windows: the
// creator's open and end of a visit (398, 400), result (403), refusals (405,
// 407) and state (408); the information answer (410); the transfer's
// question (413), end (415) and offer (417).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWUIManager;

// The message of one of the growth windows' operations.
void ForwardToGrowthWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
