/*
 * Reads TIM and CLT2 colour tables into palettes of 256 entries. The file loaders read the whole
 * file and pass its bytes to a converter, which can also be called directly on data in memory. A
 * converter checks the head and the colour range against the data size before it writes, so a
 * refused table leaves the palette untouched. On success, entries the table does not supply are
 * set to zero. The caller's palette must therefore have room for all 256.
 */
#include "DX9_NTimClut.h"

#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"
#include "Sys_NFileBytes.h"

#include <cstring>
#include <vector>

namespace qvk {
namespace {

constexpr int kEntries = 256;
constexpr uint32_t kTimClutKind = 17;
constexpr uint32_t kTimClutColors = 20;  // the colour values follow the 20-byte head
constexpr uint32_t kClt2HeadSize = 20;   // the picture head's fields read here

uint32_t Le16(const BYTE* p) {
  return p[0] | (p[1] << 8);
}
uint32_t Le32(const BYTE* p) {
  return Le16(p) | (Le16(p + 2) << 16);
}
bool Fits(uint32_t size, uint64_t offset, uint64_t count) {
  // Testing the offset first keeps the subtraction from wrapping. With size 100 and offset 90, a
  // count of 20 fails because only 10 bytes remain.
  return offset <= size && count <= size - offset;
}

void LogRefusal(const char* pszWhat) {
  if (CNLogFile* pLog = NGetGlobalLog()) pLog->Printf("Colour table refused: %s", pszWhat);
}

void ClearFrom(PALETTEENTRY* pPalette, int nFirst) {
  // The guard makes a full palette, nFirst 256, a no-op.
  if (nFirst < kEntries) std::memset(pPalette + nFirst, 0, sizeof(PALETTEENTRY) * (kEntries - nFirst));
}

PALETTEENTRY Entry(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return {static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b), static_cast<BYTE>(a)};
}

// Colours of a CLT2 picture: the entry form (bytes per colour; 0 for none), count and table size.
struct Clt2Layout {
  uint32_t form, bytes, count, imageType, colourType, first;
};

// Reads the head without a size check, so the picture must have passed FindPicture or an equal
// test.
Clt2Layout LayoutOf(const t_NClt2Picture& pic) {
  const BYTE* head = pic.pFile + pic.dwHead;
  Clt2Layout layout{};
  layout.colourType = head[18];
  layout.form = layout.colourType & 0x3F;
  // Forms 1, 2 and 3 take 2, 3 and 4 bytes per colour; 0 marks a form that cannot be read, and its
  // colours come out as zero.
  layout.bytes = layout.form >= 1 && layout.form <= 3 ? layout.form + 1 : 0;
  layout.count = Le16(head + 14);
  layout.imageType = head[19];
  layout.first = pic.dwHead + Le16(head + 12) + Le32(head + 8);
  return layout;
}

// Swaps the middle two groups of 8 in every group of 32 for the layouts stored that way.
uint32_t Reordered(uint32_t p, const Clt2Layout& layout) {
  const uint32_t base = layout.colourType & 0x3F;
  // Bits 6 and 7 must both be clear with imageType 5, or only bit 6 set with imageType 4.
  const bool swapped = (layout.colourType == base && layout.imageType == 5) ||
                       (layout.colourType == (0x40 | base) && layout.imageType == 4);
  if (!swapped || base < 1 || base > 3) return p;
  // Colour 10 is found at place 18 and colour 18 at place 10, while 0 to 7 and 24 to 31 stay put.
  if (p % 32 >= 8 && p % 32 < 16) return p + 8;
  if (p % 32 >= 16 && p % 32 < 24) return p - 8;
  return p;
}

PALETTEENTRY Clt2Entry(const BYTE* p, uint32_t form) {
  switch (form) {
    case 1: {
      const uint32_t v = Le16(p);
      // Channels are only multiplied by 8, so 31 gives 248 here, not the 255 of NTimColorToEntry.
      // Bit 15 selects alpha 128 or 0.
      return Entry((v & 0x1F) * 8, ((v >> 5) & 0x1F) * 8, ((v >> 10) & 0x1F) * 8, (v & 0x8000) ? 128 : 0);
    }
    case 2:
      return Entry(p[0], p[1], p[2], 128);
    default:
      return Entry(p[0], p[1], p[2], p[3]);
  }
}

// The CLT2 picture of a file, or false when the file cannot hold its head.
bool FindPicture(const BYTE* pData, uint32_t dwSize, t_NClt2Picture& pic) {
  // Six bytes are needed because byte 5, read on the next line, decides whether the picture head
  // starts at 16 or 128.
  if (!Fits(dwSize, 0, 6) || std::memcmp(pData, "CLT2", 4) != 0) return false;
  pic = {pData, dwSize, pData[5] == 0 ? 16u : 128u};
  return Fits(dwSize, pic.dwHead, kClt2HeadSize);
}

// The whole file; the caller has checked the name.
bool LoadFile(const char* pszFileName, std::vector<BYTE>& bytes) {
  if (pszFileName[0] == '\0') return false;
  CNFile file;
  if (!file.OpenRead(pszFileName)) {
    NASSERT_FAIL("ファイルを開けません");
    return false;
  }
  const DWORD size = file.GetSize(nullptr);
  // An empty file counts as a failure, so the reader is never given zero bytes.
  const bool read = size > 0 && NReadFileFrom(file, 0, size, bytes);
  file.Close();
  return read;
}

using PaletteReader = bool (*)(const BYTE*, uint32_t, PALETTEENTRY*);

// Reads a whole palette file and hands its bytes to the reader.
bool LoadPalette(const char* pszFileName, PALETTEENTRY* Palette, PaletteReader reader) {
  NASSERT(pszFileName != 0);
  NASSERT(Palette != 0);
  std::vector<BYTE> bytes;
  // The null tests come first because LoadFile looks at the first character of the name.
  if (pszFileName == nullptr || Palette == nullptr || !LoadFile(pszFileName, bytes)) return false;
  return reader(bytes.data(), static_cast<uint32_t>(bytes.size()), Palette);
}

}  // namespace

PALETTEENTRY NTimColorToEntry(uint16_t wColor) {
  // Only the value 0 becomes transparent. Any other colour gets alpha 255 whatever its top bit, so
  // 0x8000 is opaque black.
  if (wColor == 0) return Entry(0, 0, 0, 0);
  auto widen = [](uint32_t c) { return c * 8 + c / 4; };
  return Entry(widen(wColor & 0x1F), widen((wColor >> 5) & 0x1F), widen((wColor >> 10) & 0x1F), 255);
}

PALETTEENTRY NGetClt2Color(const t_NClt2Picture& picture, int nTable, int nColor) {
  const Clt2Layout layout = LayoutOf(picture);
  const PALETTEENTRY zero = Entry(0, 0, 0, 0);
  if (layout.count == 0 || (layout.imageType != 4 && layout.imageType != 5) || nTable < 0 || nColor < 0)
    return zero;
  // The colour number runs on across tables: with imageType 4, table 2, colour 3 is 2 * 16 + 3 =
  // 35. Only the picture's total count limits it, so a colour past its table's end reads from the
  // next table.
  const uint32_t p = static_cast<uint32_t>(nTable) * (layout.imageType == 4 ? 16 : 256) + uint32_t(nColor);
  if (p >= layout.count || layout.bytes == 0) return zero;
  // The 64-bit product cannot wrap, and the range is tested after reordering, since that can move
  // a colour further along.
  const uint64_t at = layout.first + uint64_t(Reordered(p, layout)) * layout.bytes;
  if (!Fits(picture.dwSize, at, layout.bytes)) return zero;
  return Clt2Entry(picture.pFile + at, layout.form);
}

bool NConvertTimClut(const BYTE* pData, uint32_t dwSize, PALETTEENTRY* pPalette) {
  if (pData == nullptr || pPalette == nullptr || !Fits(dwSize, 0, kTimClutColors)) {
    LogRefusal("TIM colour table shorter than its head");
    return false;
  }
  // Another kind of file is turned down without a log line, unlike a table that is too short.
  if (Le32(pData) != kTimClutKind) return false;
  // Width times height, capped at 256: 16 by 2 gives 32 colours, needs 64 bytes after the head,
  // and leaves entries 32 to 255 cleared.
  const uint32_t total = Le16(pData + 16) * Le16(pData + 18);
  const int n = static_cast<int>(total < kEntries ? total : kEntries);
  if (!Fits(dwSize, kTimClutColors, uint64_t(n) * 2)) {
    LogRefusal("TIM colour table shorter than its colours");
    return false;
  }
  for (int i = 0; i < n; ++i)
    pPalette[i] = NTimColorToEntry(static_cast<uint16_t>(Le16(pData + kTimClutColors + 2 * i)));
  ClearFrom(pPalette, n);
  return true;
}

bool NReadClt2Palette(const BYTE* pData, uint32_t dwSize, PALETTEENTRY* pPalette) {
  t_NClt2Picture picture{};
  if (pData == nullptr || pPalette == nullptr || !FindPicture(pData, dwSize, picture)) return false;
  const Clt2Layout layout = LayoutOf(picture);
  if (layout.imageType != 4 && layout.imageType != 5) {
    NASSERT_FAIL("clt2のImageTypeがおかしい");
    return false;
  }
  const int n = layout.imageType == 4 ? 16 : 256;
  // Only colours that exist must fit in the file; a picture with 10 of 16 is accepted and
  // NGetClt2Color returns zero for the rest.
  const uint32_t used = layout.count < uint32_t(n) ? layout.count : uint32_t(n);
  if (used > 0 && layout.bytes > 0 && !Fits(dwSize, layout.first, uint64_t(used) * layout.bytes)) {
    LogRefusal("CLT2 colours past the end of the file");
    return false;
  }
  for (int i = 0; i < n; ++i) pPalette[i] = NGetClt2Color(picture, 0, i);
  ClearFrom(pPalette, n);
  return true;
}

bool NLoadTimClutFile(const char* pszFileName, PALETTEENTRY* Palette) {
  return LoadPalette(pszFileName, Palette, NConvertTimClut);
}

bool NLoadClt2PaletteFile(const char* pszFileName, PALETTEENTRY* Palette) {
  return LoadPalette(pszFileName, Palette, NReadClt2Palette);
}

}  // namespace qvk
