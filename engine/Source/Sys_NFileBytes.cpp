/*
 * Reads an open file from a given offset to its end, and assembles such bytes into UTF-16 text of
 * either byte order.
 */
#include "Sys_NFileBytes.h"

#include "Sys_CustomAssert.h"

#include <utility>

namespace qvk {

bool NReadFileFrom(CNFile& file, DWORD dwOffset, DWORD dwFileSize, std::vector<BYTE>& bytes) {
  bytes.clear();
  if (dwOffset > dwFileSize) return false;
  if (file.Seek(static_cast<LONG>(dwOffset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    NASSERT(0);
    return false;
  }
  bytes.resize(dwFileSize - dwOffset);
  DWORD dwRead = 0;
  if (!file.Read(bytes.data(), static_cast<DWORD>(bytes.size()), &dwRead, nullptr)) return false;
  // A short read counts as failure, though bytes then keeps its full size.
  return dwRead == bytes.size();
}

std::u16string NUtf16FromBytes(const std::vector<BYTE>& bytes, bool bBigEndian) {
  // An odd last byte is dropped: 5 bytes give 2 units.
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    BYTE lo = bytes[2 * i], hi = bytes[2 * i + 1];
    if (bBigEndian) std::swap(lo, hi);
    text[i] = static_cast<char16_t>(lo | (hi << 8));
  }
  return text;
}

}  // namespace qvk
