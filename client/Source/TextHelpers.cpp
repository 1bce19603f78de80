/*
 * Reads whole lines from a wide text file and fills in two message bodies at fixed byte offsets.
 * Both body writers use PutText for their variable tail, which stores little-endian units and
 * always ends them with a NUL. The sizes they record count from the start of the message, head
 * included.
 */
#include "TextHelpers.h"

#include <Net_LeBytes.h>
#include <Sys_CNFile.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr int kLinePiece = 256;

// Copies at most nUnits - 1 units of the text and a NUL (little-endian) to
// pOut; the units copied, the NUL not counted.
uint32_t PutText(uint8_t* pOut, std::u16string_view text, uint32_t nUnits) {
  // nUnits must be at least 1, since 0 would wrap around in the subtraction. With 10 units of text
  // and nUnits 4, three units and the NUL are written, 8 bytes in all.
  const uint32_t units = std::min<uint32_t>(static_cast<uint32_t>(text.size()), nUnits - 1);
  for (uint32_t i = 0; i < units; ++i) qvk::NPutLE16(pOut + 2 * i, text[i]);
  qvk::NPutLE16(pOut + 2 * units, 0);
  return units;
}

}  // namespace

bool ReadTextLineW(qvk::CNFile& file, std::u16string& out) {
  out.clear();
  char16_t piece[kLinePiece];
  bool read = false;
  bool cut = true;
  // A line longer than the buffer comes back in pieces, with cut set while more of it follows. The
  // separate read flag tells an empty line, which returns true, from the end of the file.
  while (cut) {
    cut = false;
    if (!file.ReadLineW(piece, kLinePiece, &cut)) break;
    out += piece;
    read = true;
  }
  return read;
}

bool SetChatSayBody(uint8_t* pMessage, const t_ChatSayValues& values, const char16_t* pszFirst, bool bFlag,
                    const char16_t* pszSecond, uint32_t nCapacity) {
  if (!pMessage || nCapacity < kChatSayFixedSize + 2) return false;
  for (int i = 0; i < 5; ++i) qvk::NPutLE32(pMessage + 12 + 4 * i, values.m_adwValue[i]);
  qvk::NPutLE64(pMessage + 32, values.m_qwValue);
  pMessage[40] = values.m_byValue;
  pMessage[41] = bFlag ? 1 : 0;
  pMessage[42] = 0;
  qvk::NPutLE32(pMessage + 48, values.m_dwValue);
  uint32_t free = (nCapacity - kChatSayFixedSize) / 2;
  uint32_t firstUnits = 0;
  uint32_t at = kChatSayFixedSize;
  // The first text leaves one unit for the second one's NUL. With capacity 60, four units are
  // free: "abcd" is cut to "ab" plus NUL, the second text gets only its NUL, and the recorded size
  // is 58 + 2 = 60.
  if (pszFirst && free >= 2) {
    firstUnits = PutText(pMessage + at, pszFirst, free - 1);
    at += 2 * (firstUnits + 1);
    free -= firstUnits + 1;
  }
  const uint32_t secondUnits = PutText(pMessage + at, pszSecond ? pszSecond : u"", free);
  at += 2 * (secondUnits + 1);
  qvk::NPutLE16(pMessage + 44, static_cast<uint16_t>(at));
  qvk::NPutLE16(pMessage + 46, static_cast<uint16_t>(firstUnits));
  return true;
}

bool SetTargetReqBody(uint8_t* pMessage, uint32_t nCapacity, const uint32_t (&adwValues)[7],
                      const char16_t* pszText, bool bFlag) {
  if (!pMessage || nCapacity < kTargetReqFixedSize) return false;
  const std::u16string_view text(pszText ? pszText : u"");
  // An empty text adds not even a NUL, so the total stays 48; three units give 48 + 2 * 4 = 56.
  const uint64_t total = text.empty() ? kTargetReqFixedSize : kTargetReqFixedSize + 2 * (text.size() + 1);
  qvk::NPutLE32(pMessage + 12, static_cast<uint32_t>(total));
  for (int i = 0; i < 7; ++i) qvk::NPutLE32(pMessage + 16 + 4 * i, adwValues[i]);
  pMessage[44] = bFlag ? 1 : 0;
  if (total > nCapacity) return false;
  if (!text.empty()) PutText(pMessage + kTargetReqFixedSize, text, static_cast<uint32_t>(text.size() + 1));
  return true;
}
