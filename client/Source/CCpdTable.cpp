/*
 * Loads a part table and resolves its names into numbers, writing them back into the image so that
 * later readers need no name look-ups. Load takes each entry through the part id, the index, the
 * part kind and the palette, in that order. An entry whose name is missing or unknown is passed
 * over, and the load still succeeds.
 */
#include "CCpdTable.h"

#include "CCharaResManager.h"
#include "DataImage.h"

#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>

bool CCpdTable::Load(const qvk::CNFileSys& fileSys, const char* pszName, CCharaResManager* pManager,
                     const std::string& strFolder) {
  if (!pManager || !Read(fileSys, pszName, RelocateCpdtImage, "wisp ora")) return false;
  CDataImage image = GetImage();
  for (uint32_t i = 0; i < GetEntryCount(); ++i) {
    const uint32_t entry = EntryAt(i, kEntrySize);
    const char* name = image.StringAt(entry + 16);
    if (!name || !*name) continue;
    const int id = pManager->FindPartId(name);
    if (id <= 0) continue;
    image.Write32(entry + 8, static_cast<uint32_t>(id));
    // An entry refused by the index keeps the id just written but gets no slot, group or palette
    // number.
    if (!Index(id, entry)) continue;
    SetKind(image, entry, *pManager);
    SetPalette(image, entry, *pManager, strFolder);
  }
  return true;
}

void CCpdTable::SetKind(CDataImage& image, uint32_t nEntry, const CCharaResManager& manager) {
  const char* kind = image.StringAt(nEntry + 12);
  const int code = kind ? manager.FindPartKindCode(kind) : -1;
  if (code == -1) return;
  // The code packs two numbers: 0x00020005 stores slot 5 and group 2.
  image.Write32(nEntry, static_cast<uint32_t>(code) & 0xFFFF);
  image.Write32(nEntry + 4, static_cast<uint32_t>(code) >> 16);
}

void CCpdTable::SetPalette(CDataImage& image, uint32_t nEntry, CCharaResManager& manager,
                           const std::string& strFolder) {
  const char* archive = image.StringAt(nEntry + 24);
  const char* file = image.StringAt(nEntry + 32);
  const qvk::CNFileSys* fileSys = manager.GetFileSys();
  if (!manager.HasPaletteLoader() || !archive || !file || !fileSys || (!*archive && !*file)) return;
  // With an archive, the archive gets the folder path and the file stays a name inside it; without
  // one, the file itself gets the folder path. The two strings together form the palette's key.
  const std::string archivePath =
      *archive ? fileSys->GetFullPathString(qvk::NMakePathString(strFolder.c_str(), archive).c_str()) : "";
  const std::string filePath =
      *archive ? file : fileSys->GetFullPathString(qvk::NMakePathString(strFolder.c_str(), file).c_str());
  // Looking the key up first lets entries that share a palette share its number, with one load.
  int number = manager.FindPaletteKey(archivePath.c_str(), filePath.c_str());
  if (number == -1) {
    number = manager.RegisterPaletteKey(archivePath.c_str(), filePath.c_str());
    if (number == -1) return;
    manager.LoadPalette(number, archivePath.c_str(), filePath.c_str(), nullptr);
  }
  image.Write32(nEntry + 36, static_cast<uint32_t>(number));
}
