// The game-server messages whose owners are the shop, bank and trade
// windows: shop contents and close (214, 216), bank contents and close
// (218, 220), the trade's question, contents and end (253, 257, 255).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ENetOwnerMsg.h"

class CGWUIManager;

// The message of one of these windows' operations.
void ForwardToTradeWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize);
