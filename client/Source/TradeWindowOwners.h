// The game-server messages whose owners are the shop, bank and trade
// windows: shop contents and close (214, 216), bank contents and close
// (218, 220), the trade's question, contents and end (253, 257, 255).
#pragma once

#include <cstddef>
#include <cstdint>

class CGWUIManager;

// True when the owner is one of these windows' (the message is then handled).
bool ForwardToTradeWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize);
