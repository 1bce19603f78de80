/*
 * Checks an icon file held in memory, readies it in place and finds its groups, icons and pixels.
 * The data is a header, then the group table, then the icon table, with pixel offsets counted from
 * the start of the file. PrepareIcd has to accept the data first, because the lookups check an
 * index against the header's counts but not the tables against the file size. Pixels are then
 * handed out straight from the file or unpacked into the caller's buffer.
 */
#include "ZivA_Icd.h"

#include "Sys_CNLzComp2.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

#include <algorithm>
#include <cstring>

namespace qvk {
namespace {

// Icons larger than this are no icons (and their pixel count would overflow).
constexpr uint32_t kMaxIconSize = 4096;

const t_IcdHeader* Header(const void* pData) {
  return static_cast<const t_IcdHeader*>(pData);
}

// The counts are widened to 64 bits before multiplying, so huge ones give an end past the file
// instead of wrapping round to a small number.
uint64_t TablesEnd(const t_IcdHeader& head) {
  return sizeof(t_IcdHeader) + uint64_t{head.m_dwGroupNum} * sizeof(t_IcdGroup) +
         uint64_t{head.m_dwIconNum} * sizeof(t_IcdIcon);
}

t_IcdGroup* Groups(void* pData) {
  return reinterpret_cast<t_IcdGroup*>(static_cast<uint8_t*>(pData) + sizeof(t_IcdHeader));
}

const t_IcdIcon* Icons(const void* pData) {
  return reinterpret_cast<const t_IcdIcon*>(static_cast<const uint8_t*>(pData) + sizeof(t_IcdHeader) +
                                            size_t{Header(pData)->m_dwGroupNum} * sizeof(t_IcdGroup));
}

uint16_t Refuse(const char* reason) {
  NASSERT(0);
  if (CNLogFile* log = NGetGlobalLog()) log->Printf("ICND icon file refused: %s", reason);
  return 0;
}

// An icon whose data reaches past the file loses its data (drawn empty like
// an icon without data); the other icons stay. Counts the icons dropped.
uint32_t DropIconsOutside(void* pData, size_t size) {
  const t_IcdHeader& head = *Header(pData);
  const size_t pixelBytes = IcdPixelBytes(pData);
  auto* icons = const_cast<t_IcdIcon*>(Icons(pData));
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < head.m_dwIconNum; ++i) {
    t_IcdIcon& icon = icons[i];
    if (icon.m_dwOffset == 0) continue;
    // Packed data is as long as its entry says; raw data always fills the whole icon, 2,048 bytes
    // for a side of 32.
    const uint64_t length = icon.m_dwCompress ? icon.m_dwSize : pixelBytes;
    if (uint64_t{icon.m_dwOffset} + length <= size) continue;
    // Offset 0 is the mark for no data, on which GetIconData returns null.
    icon.m_dwOffset = 0;
    ++dropped;
    if (CNLogFile* log = NGetGlobalLog()) log->Printf("ICND icon %u dropped: its data runs past the file", i);
  }
  return dropped;
}

}  // namespace

// Two bytes per pixel of a square icon. With the largest accepted side, 4096, this is 33,554,432
// bytes.
size_t IcdPixelBytes(const void* pData) {
  const size_t side = Header(pData)->m_dwIconSize;
  return side * side * 2;
}

// Returns the header's flags, or 0 when the file is refused. The checks run in order: the size
// before any header field is read, and the table bounds before anything walks the tables.
uint16_t PrepareIcd(void* pData, size_t size) {
  if (pData == nullptr) NASSERT_REPORT_(0, nullptr, "this != 0");
  if (pData == nullptr || size < sizeof(t_IcdHeader)) return Refuse("shorter than its head");
  auto& head = *static_cast<t_IcdHeader*>(pData);
  if (std::memcmp(head.m_Magic, "ICND", 4) != 0) return Refuse("bad magic");
  if (head.m_wVersion != 1) return Refuse("not version 1");
  if (head.m_dwIconSize == 0 || head.m_dwIconSize > kMaxIconSize) return Refuse("bad icon size");
  if (TablesEnd(head) > size) return Refuse("tables past the end");
  DropIconsOutside(pData, size);
  // The names are stored with their bits inverted, and a second pass would invert them back, so
  // the flag lets this happen once.
  if (head.m_wFlag & ICD_FLAG_PREPARED) return head.m_wFlag;
  t_IcdGroup* groups = Groups(pData);
  for (uint32_t g = 0; g < head.m_dwGroupNum; ++g) {
    // Converts the whole field, padding included: a stored 0xBE becomes 'A' and 0xFF becomes the
    // NUL.
    for (char& c : groups[g].m_szName) c = static_cast<char>(~c);
  }
  head.m_wFlag |= ICD_FLAG_PREPARED;
  return head.m_wFlag;
}

// Null for an index outside the table, which callers also use to end their loops.
const t_IcdGroup* GetGroup(const void* pData, int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= Header(pData)->m_dwGroupNum) return nullptr;
  return Groups(const_cast<void*>(pData)) + index;
}

const t_IcdIcon* GetIconEntry(const void* pData, int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= Header(pData)->m_dwIconNum) return nullptr;
  return Icons(pData) + index;
}

// The length is bounded by the field, since a name may fill it without a NUL. The view points into
// the file data and lasts as long as that does.
std::string_view IcdGroupName(const t_IcdGroup& group) {
  return {group.m_szName, strnlen(group.m_szName, sizeof(group.m_szName))};
}

// Compares exactly, case included, and returns the first match. The name must not be null.
const t_IcdGroup* FindGroup(const void* pData, const char* pszName) {
  for (int g = 0; const t_IcdGroup* group = GetGroup(pData, g); ++g) {
    if (IcdGroupName(*group) == pszName) return group;
  }
  return nullptr;
}

const uint8_t* GetIconData(const void* pData, int index) {
  const uint16_t m_wFlag = Header(pData)->m_wFlag;
  // clang-format off
  NASSERT(m_wFlag&1);
  // clang-format on
  const t_IcdIcon* icon = GetIconEntry(pData, index);
  if (icon == nullptr || icon->m_dwOffset == 0) return nullptr;
  return static_cast<const uint8_t*>(pData) + icon->m_dwOffset;
}

// Raw icons come back as a pointer into the file, packed ones as a pointer into the buffer, which
// is good until the next decode with that buffer. Null when the icon has no data or the index is
// out of range.
const uint8_t* DecodeIcdIcon(const void* pData, int index, CNLzComp2& codec, std::vector<uint8_t>& buffer) {
  const uint8_t* pSrc = GetIconData(pData, index);
  const t_IcdIcon* pIcon = GetIconEntry(pData, index);
  // A non-null source also proves that the entry exists, because GetIconData looked up the same
  // index.
  if (pSrc == nullptr || pIcon->m_dwCompress == 0) return pSrc;
  // Only the pixels are used, so a larger unpacked size is not given room.
  const size_t pixelBytes = IcdPixelBytes(pData);
  if (buffer.size() < pixelBytes + 64) buffer.assign(pixelBytes + 64, 0);
  // For a side of 32 the limit is 2,048 bytes: an unpacked size of 3,000 is cut to that, while
  // 1,000 stays.
  const auto dstMax = static_cast<uint32_t>(std::min<size_t>(pIcon->m_dwSize2, pixelBytes));
  uint32_t nDstSize = 0;
  codec.Decompress(buffer.data(), dstMax, nDstSize, pSrc, pIcon->m_dwSize);
  // clang-format off
  NASSERT(pIcon->m_dwSize2==nDstSize);
  // clang-format on
  return buffer.data();
}

}  // namespace qvk
