// Small text routines beside the word filter: one line of a UTF-16 text
// file, and the bodies of the two game messages that end in wide texts (the
// 12-byte message head before them is the sender's).
#pragma once

#include <cstdint>
#include <string>

namespace qvk {
class CNFile;
}

// The next line of a UTF-16LE file (its CR and LF dropped), joined from
// pieces of at most 255 units; false at the end of the file.
bool ReadTextLineW(qvk::CNFile& file, std::u16string& out);

// The caller's values of a chat-say body (type 81).
struct t_ChatSayValues {
  uint32_t m_adwValue[5];  // at 12 to 28
  uint64_t m_qwValue;      // at 32
  uint8_t m_byValue;       // at 40
  uint32_t m_dwValue;      // at 48
};
constexpr uint32_t kChatSayFixedSize = 52;
constexpr uint32_t kTargetReqFixedSize = 48;

// Writes the chat-say body: the values, the flag (0 or 1) at 41, 0 at 42,
// the total size at 44, the first text's length at 46, then from 52 the
// first text (when given) and the second, each with its NUL, cut to what the
// capacity leaves. False, writing nothing, when the capacity cannot hold the
// fixed part and one NUL.
bool SetChatSayBody(uint8_t* pMessage, const t_ChatSayValues& values, const char16_t* pszFirst, bool bFlag,
                    const char16_t* pszSecond, uint32_t nCapacity);
// Writes the target-request body: the total size at 12, the seven values at
// 16 to 40, the flag (0 or 1) at 44, the text with its NUL from 48 (none for
// an empty text). False when the capacity is below 48 (nothing written) or
// below the total (nothing written beyond the fixed part).
bool SetTargetReqBody(uint8_t* pMessage, uint32_t nCapacity, const uint32_t (&adwValues)[7],
                      const char16_t* pszText, bool bFlag);
