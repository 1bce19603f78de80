// Icon-definition files ("ICND"): a head, named groups, one entry per icon and
// the icons' pixels (16-bit A1R5G5B5 squares, most of them LZ2-compressed).
// The file stays whole in one buffer; PrepareIcd checks it and makes it
// ready, after which the functions below read it in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qvk {

struct t_IcdHeader {
  char m_Magic[4];        // "ICND"
  uint16_t m_wVersion;    // 1
  uint16_t m_wFlag;       // bit 0: prepared in memory
  uint32_t m_dwIconSize;  // icons are square
  uint8_t m_Reserved[12];
  uint32_t m_dwGroupNum;
  uint32_t m_dwIconNum;
};
static_assert(sizeof(t_IcdHeader) == 32);

struct t_IcdGroup {
  char m_szName[16];  // stored with every bit inverted; NUL-terminated only when shorter
  uint32_t m_dwFirstIcon;
  uint32_t m_dwValue;
};
static_assert(sizeof(t_IcdGroup) == 24);

struct t_IcdIcon {
  uint32_t m_dwCompress;  // non-zero: LZ2
  uint32_t m_dwSize;      // stored bytes
  uint32_t m_dwSize2;     // bytes after decompression
  uint32_t m_dwOffset;    // from the start of the file; 0 without data
};
static_assert(sizeof(t_IcdIcon) == 16);

constexpr uint16_t ICD_FLAG_PREPARED = 1;

// Checks the file in its buffer (the head and the tables inside the size),
// inverts the group names and marks it prepared; returns the flag word, 0 for
// a file that is not a whole ICND version 1. An icon whose data reaches past
// the size gets offset 0 (no data) and a log line. A buffer prepared already
// is checked again and left as it is.
uint16_t PrepareIcd(void* pData, size_t size);
// A group's name: up to the 16 characters its field holds.
std::string_view IcdGroupName(const t_IcdGroup& group);
// The group or icon entry at an index, null out of range.
const t_IcdGroup* GetGroup(const void* pData, int index);
const t_IcdIcon* GetIconEntry(const void* pData, int index);
// The first group named exactly `pszName`, or null.
const t_IcdGroup* FindGroup(const void* pData, const char* pszName);
// The icon's data in the prepared buffer, null out of range or without data.
const uint8_t* GetIconData(const void* pData, int index);
// Bytes of one icon's pixels.
size_t IcdPixelBytes(const void* pData);

class CNLzComp2;

// The icon's pixels (IcdPixelBytes of them readable), decompressed into
// `buffer` when stored compressed; null without data. The buffer holds the
// pixels plus 64 bytes, and at most the pixels are unpacked; a stream that
// does not give the stored unpacked size is reported and used all the same.
const uint8_t* DecodeIcdIcon(const void* pData, int index, CNLzComp2& codec, std::vector<uint8_t>& buffer);

}  // namespace qvk
