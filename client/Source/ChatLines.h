// The lines the player types into a chat window or a chat room, and the
// lines a running macro issues: tokens expanded, commands to the
// chat-command processor, every other line sent as chat in the chosen mode
// or the player's default one.
#pragma once

#include <cstdint>

// Sends one line as chat without looking for commands; nothing without a
// text or an own actor. A chat-restricted character is refused in modes 1,
// 3, 7 and 8 (message 5100).
void SendChatLine(const char16_t* pszText, const char16_t* pszWhisper, int nChatMode, uint32_t dwFlags,
                  bool bExpand);
// Runs one line as typed: mode 0 takes the player option DefChatMode (1
// outside 1 to 16); a command the processor refuses with a text shows
// message 8200 with it.
void RunChatLine(const char16_t* pszText, const char16_t* pszWhisper, int nChatMode, uint32_t dwFlags);
void RunChatLineIfAny(const char16_t* pszText, const char16_t* pszWhisper, int nChatMode);
