/*
 * Loads a table file into memory, deciphers its blocks when its head asks for it, and looks up the
 * count and the entries through CDataImage. Read fills m_Image but not m_Entries, the map that
 * FindEntry searches.
 */
#include "CResImageTable.h"

#include "DataImage.h"

#include <Gam_CNFileSys.h>
#include <Sys_ExLogFile.h>
#include <win32.h>

namespace {
constexpr uint32_t kCipherFlagsAt = 8;
constexpr uint32_t kBlockCountAt = 12;
constexpr uint32_t kHeadEnd = 52;
constexpr uint32_t kCountAt = 20;
constexpr uint32_t kTableAt = 24;
}  // namespace

// 0 means that the id is not in the map.
uint32_t CResImageTable::FindEntry(int nId) const {
  const auto found = m_Entries.find(nId);
  return found == m_Entries.end() ? 0 : found->second;
}

uint32_t CResImageTable::EntryAt(uint32_t nIndex, uint32_t nEntrySize) const {
  const CDataImage image(const_cast<uint8_t*>(m_Image.data()), static_cast<uint32_t>(m_Image.size()));
  return image.EntryAt(kCountAt, kTableAt, nEntrySize, nIndex);
}

uint32_t CResImageTable::GetEntryCount() const {
  const CDataImage image(const_cast<uint8_t*>(m_Image.data()), static_cast<uint32_t>(m_Image.size()));
  return image.CountAt(kCountAt);
}

void CResImageTable::Forget() {
  m_Image.clear();
  m_Entries.clear();
}

bool CResImageTable::Read(const qvk::CNFileSys& fileSys, const char* pszName,
                          int (*pCheck)(uint8_t*, uint32_t), const char* pszKey) {
  // A loaded table is not read over; Forget has to come first.
  if (!pszName || !*pszName || IsLoaded()) return false;
  char szPath[MAX_PATH] = "";
  fileSys.GetFilePath(szPath, MAX_PATH, pszName);
  m_strPath = szPath;
  if (!LoadDataImageFile(szPath, pCheck, &m_Image) || m_Image.empty()) return false;
  CDataImage image = GetImage();
  if ((image.Read32(kCipherFlagsAt) & 1) != 0 &&
      !DecipherImageBlocks(image, kBlockCountAt, kHeadEnd, pszKey)) {
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
      pLog->Printf("Table %s refused: blocks not whole", szPath);
    // Without this the undeciphered bytes would stay in m_Image and be read as a count and
    // entries.
    Forget();
    return false;
  }
  return true;
}
