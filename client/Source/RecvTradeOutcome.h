// The outcome of a trade (255) or a growth-item transfer (415): a chat line
// for each exchange that concerns the own character, or the reason it ended,
// then the question is forgotten and its window closes. The close of either
// window (257, 417) reaches the window of the question it names.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvTradeState(const uint8_t* pMsg, size_t uSize);  // 255, 415
void RecvTradeClose(const uint8_t* pMsg, size_t uSize);  // 257, 417

// The bytes an exchange record of the outcome's run needs; 0 for ids it skips.
size_t TradeRecordMinSize(uint16_t ushId);
