// Another player's question to trade (253) or to transfer a growth item
// (413): kept in the own character data's ask record, handed to its window
// and acknowledged (254, 414) even when it was already known.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvTradeAsk(const uint8_t* pMsg, size_t uSize);  // 253, 413
