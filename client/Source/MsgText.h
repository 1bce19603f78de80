// Message texts by number and the text side of system lines and balloons:
// the first message table of the static game data, the chat-type masks, the
// bounded formatting of a line, the removal of chat markup from balloon
// texts and the text that lists the own character's restrictions.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

constexpr int kSysLineUnits = 2048;
constexpr int kBalloonLineUnits = 256;
// Restriction bits of the own character, tested a pair at a time.
constexpr uint32_t kRestrictSay = 0x1010000;
constexpr uint32_t kRestrictMove = 0x2020000;
constexpr uint32_t kRestrictItemOp = 0x4040000;

// The text of a message of the first table; empty without static data,
// table or entry. Format directives in it stay as they are.
std::u16string GetMsgText(uint32_t nNumber);
// Types 1 to 6 give 1, 2, 4, 8, 16, 32; every other type 0.
uint32_t ChatTypeToMask(int nChatType);
// Formats into a line of 2048 units, cut to 2047 when longer; what the
// bounded formatter returned.
int FormatWText2048(char16_t (&buffer)[kSysLineUnits], const char16_t* pszFormat, va_list args);
// The same for a balloon line of 256 units, cut to 255.
int FormatBalloonText(char16_t (&buffer)[kBalloonLineUnits], const char16_t* pszFormat, va_list args);
// The source without chat markup: with two or more U+0006 units, the pieces
// between them that hold no markup tag, joined (text after the last U+0006
// is dropped); otherwise the source unchanged. The destination must hold the
// source's length plus one units; the size is not used.
void StripChatMarkup(char16_t* pszDest, const char16_t* pszSource, int nSize);
// "say shout " + message 5104, "移動 " + 5105, "アイテム操作" + 5106 for the
// restriction pairs set, in that order; empty for none.
std::u16string BuildRestrictionText(uint32_t dwFlags);
