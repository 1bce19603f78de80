// System lines into the chat windows: a message text by number or the
// caller's format, formatted into one line of at most 2047 characters and
// handed with its chat type, type mask, display flags and colour to the UI
// manager of the running game context. Without a game context, a UI manager
// or a play screen the line is dropped; so is a message number without text.
#pragma once

#include <cstdarg>
#include <cstdint>

// Display flags of PutSysMsgFEx when its byte is set.
constexpr uint32_t kSysMsgExFlags = 36;

// The line colour of a colour id: the colour mapper's, opaque white without
// a mapper or for an id outside its table.
uint32_t GetLineColor(uint32_t dwColorId);

// Message number's text as the format; display flags 0.
void PutSysMsg(int nChatType, uint32_t dwColorId, uint32_t nMessage, ...);
// The caller's format; display flags 0.
void PutSysMsgF(int nChatType, uint32_t dwColorId, const char16_t* pszFormat, ...);
// Display flags 36 when byFlag is non-zero, else 0.
void PutSysMsgFEx(int nChatType, uint32_t dwColorId, uint8_t byFlag, const char16_t* pszFormat, ...);
// The colour given as an ARGB value; display flags 0.
void PutSysMsgColorF(int nChatType, uint32_t dwColor, const char16_t* pszFormat, ...);
void PutSysMsgV(int nChatType, uint32_t dwColorId, uint32_t dwFlags, const char16_t* pszFormat, va_list args);
void PutSysMsgColorV(int nChatType, uint32_t dwColor, uint32_t dwFlags, const char16_t* pszFormat,
                     va_list args);

// The own character may not say or shout: either bit of 0x1010000 in its
// status flags; also true without a game context, actor manager or own actor.
bool IsOwnSayRestricted();
// The refusals of a say or shout (message 5100, colour id 32) and of an item
// operation (message 5102, colour id 64), as chat type 14.
void PutSayRestrictedMsg();
void PutItemOpRestrictedMsg();
