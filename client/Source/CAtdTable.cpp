/*
 * Loads a table of motion entries and resolves its names through the character resource manager.
 * Each entry whose name is known gets the motion id in its first word and is indexed by it; its
 * records then get direction codes. Entries without a known name are skipped and do not fail the
 * load.
 */
#include "CAtdTable.h"

#include "CCharaResManager.h"
#include "DataImage.h"

#include <cstring>
#include <string>

namespace {
constexpr uint32_t kDirNameBytes = 3;
}  // namespace

bool CAtdTable::Load(const qvk::CNFileSys& fileSys, const char* pszName, const CCharaResManager* pManager) {
  if (!pManager || !Read(fileSys, pszName, RelocateAtdtImage, "lumo kip")) return false;
  CDataImage image = GetImage();
  for (uint32_t i = 0; i < GetEntryCount(); ++i) {
    const uint32_t entry = EntryAt(i, kEntrySize);
    const char* name = image.StringAt(entry + 4);
    if (!name || !*name) continue;
    const int id = pManager->FindMotionId(name);
    if (id == -1) continue;
    image.Write32(entry, static_cast<uint32_t>(id));
    if (Index(id, entry)) WriteDirCodes(image, entry, *pManager);
  }
  return true;
}

void CAtdTable::WriteDirCodes(CDataImage& image, uint32_t nEntry, const CCharaResManager& manager) {
  const uint32_t count = image.CountAt(nEntry + 20);
  // The 64-bit product keeps a large count from wrapping in the range asked for.
  const uint32_t records = image.RefAt(nEntry + 24, 0, uint64_t{count} * kRecordSize);
  for (uint32_t i = 0; records != 0 && i < count; ++i) {
    uint8_t* record = image.GetData() + records + kRecordSize * i;
    // The name may fill all three bytes without a terminator; the fourth receives the code.
    const std::string name(reinterpret_cast<const char*>(record),
                           strnlen(reinterpret_cast<const char*>(record), kDirNameBytes));
    const int code = manager.FindDirCode(name.c_str());
    // 254 is stored as it is; 255 or -1 becomes kUnknownDir.
    record[3] = code < 0 || code > 254 ? kUnknownDir : static_cast<uint8_t>(code);
  }
}
