// Colour tables of the console-style formats: TIM colour-table files (kind
// 17) and "CLT2" palette files (".cl2"), turned into 256 palette entries
// (red, green, blue, alpha). Every reader checks its data against the size
// given and refuses (false, a log line) what would reach past it.
#pragma once

#include <win32.h>

#include <cstdint>

namespace qvk {

// A TIM colour value: 5-bit red, green, blue from bit 0 up; 0 is transparent
// black, any other value opaque with each channel c as c * 8 + c / 4.
PALETTEENTRY NTimColorToEntry(uint16_t wColor);

// A CLT2 file and the picture head its alignment byte selects.
struct t_NClt2Picture {
  const BYTE* pFile;
  uint32_t dwSize;
  uint32_t dwHead;  // offset of the picture head
};

// Colour i of colour table t of a CLT2 picture; zero when out of range.
PALETTEENTRY NGetClt2Color(const t_NClt2Picture& picture, int nTable, int nColor);

// The 256 entries of a TIM colour-table file in memory; false for another kind.
bool NConvertTimClut(const BYTE* pData, uint32_t dwSize, PALETTEENTRY* pPalette);
// The 16 or 256 entries of colour table 0 of a CLT2 file in memory.
bool NReadClt2Palette(const BYTE* pData, uint32_t dwSize, PALETTEENTRY* pPalette);
// The same from a file on disk.
bool NLoadTimClutFile(const char* pszFileName, PALETTEENTRY* pPalette);
bool NLoadClt2PaletteFile(const char* pszFileName, PALETTEENTRY* pPalette);

}  // namespace qvk
