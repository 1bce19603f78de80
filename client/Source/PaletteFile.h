// Palettes of 256 colours read from a loose file or from an entry of a
// packed archive: ".cl2" names (without regard to case) are CLT2 palette
// files, every other name a TIM colour-table file. The entries become ARGB
// words (alpha in the top byte), the order of the image banks' palettes.
#pragma once

#include <cstdint>
#include <vector>

namespace qvk {
class CNFileSys;
class CNPkdFileMap;
class CNPkdFileHandle;
class CNPaletteEntry;
}  // namespace qvk

// Empties the palette, then loads it: with an archive name, the entry named
// by the file of the archive (a name below the file system's root, loaded
// at once and shared; *ppArchive takes it, releasing the one it held); else
// the file below the root. False for an empty file name, no archive map, an
// archive that does not load, a missing entry or data of the wrong format.
bool LoadPaletteFile(const qvk::CNFileSys& fileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszArchive,
                     const char* pszFile, qvk::CNPaletteEntry& palette, qvk::CNPkdFileHandle*& pArchive);
// The same as the character resource sets' palette loader: the colours into
// *pColours, the archive (with a reference) into *ppArchive.
bool LoadCharaPaletteFile(const qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszArchive,
                          const char* pszFile, std::vector<uint32_t>* pColours,
                          qvk::CNPkdFileHandle** ppArchive);
