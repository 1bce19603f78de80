// The game server's chat messages as the receive dispatcher hands them on:
// the echoed line (82) and the refusal of a line (83) go to the chat data.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvChatLine(const uint8_t* pMsg, size_t uSize);
void RecvChatRefused(const uint8_t* pMsg, size_t uSize);
