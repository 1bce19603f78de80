/*
 * Loads a palette by name, choosing the reader by the file name's extension and the source by
 * whether an archive name is given. Both sources fill one entry array, which is packed into colour
 * words and set only after the read succeeds, so a failed read leaves the palette as the reset at
 * the start made it. LoadCharaPaletteFile runs the same load on a temporary palette and copies the
 * colours out.
 */
#include "PaletteFile.h"

#include <DX9_NTimClut.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileHandle.h>
#include <Gam_CNPkdFileMap.h>
#include <Sys_CNPaletteEntry.h>
#include <win32.h>

#include <cstring>

namespace {

constexpr int kEntries = qvk::CNPaletteEntry::NUM_ENTRIES;

bool IsClt2Name(const char* pszFile) {
  // The last dot decides, so "a.b.cl2" matches; a name without a dot does not.
  const char* dot = std::strrchr(pszFile, '.');
  return dot && _mbsicmp(dot, ".cl2") == 0;
}

// The entry's bytes in the chosen format; false for a missing entry or data
// the reader refuses.
bool ReadEntry(const qvk::CNPkdFileHandle& archive, const char* pszFile, bool bClt2, PALETTEENTRY* pEntries) {
  const int index = archive.FindEntry(pszFile);
  uint32_t size = 0;
  const BYTE* data = index < 0 ? nullptr : archive.GetEntryData(index, &size);
  if (!data) return false;
  return bClt2 ? qvk::NReadClt2Palette(data, size, pEntries) : qvk::NConvertTimClut(data, size, pEntries);
}

// Takes a new archive into the holder, releasing the one it held.
void Hold(qvk::CNPkdFileHandle*& pHolder, qvk::CNPkdFileHandle* pArchive) {
  // No reference is added here: the holder takes over the one that came with pArchive.
  if (pHolder) pHolder->Release();
  pHolder = pArchive;
}

}  // namespace

bool LoadPaletteFile(const qvk::CNFileSys& fileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszArchive,
                     const char* pszFile, qvk::CNPaletteEntry& palette, qvk::CNPkdFileHandle*& pArchive) {
  palette.SetPalette(nullptr);
  if (!pszFile || !*pszFile) return false;
  const bool clt2 = IsClt2Name(pszFile);
  PALETTEENTRY entries[kEntries] = {};
  if (pszArchive && *pszArchive) {
    if (!pPkdMap) return false;
    qvk::CNPkdFileHandle* archive = nullptr;
    pPkdMap->LoadPkd(&archive, fileSys.GetFullPathString(pszArchive).c_str(), true, nullptr, nullptr, true);
    if (!archive) return false;
    // The archive is held before its entry is read, so a missing entry returns false but still
    // replaces the caller's archive.
    Hold(pArchive, archive);
    if (!ReadEntry(*archive, pszFile, clt2, entries)) return false;
  } else {
    const std::string path = fileSys.GetFullPathString(pszFile);
    if (!(clt2 ? qvk::NLoadClt2PaletteFile(path.c_str(), entries)
               : qvk::NLoadTimClutFile(path.c_str(), entries)))
      return false;
  }
  // The readers give bytes red, green, blue, alpha; the game keeps ARGB words.
  DWORD colours[kEntries];
  for (int i = 0; i < kEntries; ++i) {
    const PALETTEENTRY& e = entries[i];
    // peFlags carries the alpha. Widening to DWORD first keeps the shift by 24 unsigned; flags FF,
    // red 11, green 22, blue 33 (hex) give 0xFF112233.
    colours[i] = DWORD{e.peFlags} << 24 | DWORD{e.peRed} << 16 | DWORD{e.peGreen} << 8 | e.peBlue;
  }
  return palette.SetPalette(colours);
}

bool LoadCharaPaletteFile(const qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, const char* pszArchive,
                          const char* pszFile, std::vector<uint32_t>* pColours,
                          qvk::CNPkdFileHandle** ppArchive) {
  if (!pFileSys) return false;
  qvk::CNPaletteEntry palette;
  qvk::CNPkdFileHandle* archive = nullptr;
  // The archive may be loaded even when this returns false, so it is handed to the caller before
  // the result is tested, and the caller has to release it in both cases.
  const bool loaded = LoadPaletteFile(*pFileSys, pPkdMap, pszArchive, pszFile, palette, archive);
  *ppArchive = archive;
  if (!loaded) return false;
  pColours->assign(palette.GetPalette(), palette.GetPalette() + kEntries);
  return true;
}
