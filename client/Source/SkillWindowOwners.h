// The game-server messages the technique and re-learn windows take: the
// deck-edit opening (276) shows the technique window (kind 0) or the
// re-learn window, which asks for its list (kind 1); the re-learn list (329)
// fills the re-learn window; a re-learning answered (327) asks again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWUIManager;

// The message of one of these windows' operations.
void ForwardToSkillWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
