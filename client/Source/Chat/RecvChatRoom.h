// The game server's chat-room messages as the receive dispatcher hands them
// on to the chat-room manager (its record runs already checked).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvChatRoomInfo(const uint8_t* pMsg, size_t uSize);         // 349
void RecvChatRoomUpdate(const uint8_t* pMsg, size_t uSize);       // 351
void RecvChatRoomSettingsRes(const uint8_t* pMsg, size_t uSize);  // 353
void RecvChatRoomLeave(const uint8_t* pMsg, size_t uSize);        // 355
void RecvChatRoomFace(const uint8_t* pMsg, size_t uSize);         // 359
