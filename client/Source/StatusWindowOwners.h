// The game-server messages whose owners are the play screen's status and
// choice windows: the server's choice (212) and the event end that hides it,
// and the own title, flag and signboard changes the status window follows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWSelectFrame;
class CGWUIManager;

// The choice records (171) of a server choice (212) added to the frame;
// other records are skipped. False when the message holds no choice.
bool AddServerChoices(CGWSelectFrame& frame, const uint8_t* pMsg, size_t uSize);

// The message of one of these windows' operations.
void ForwardToStatusWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
