/*
 * Sets up the engine's sound front and hands its managers the program's tables, each row converted
 * to an engine record. SetupFront comes first; the registering methods use the managers without a
 * check, so HasSeManager and HasBgmManager have to be asked before them. Sound-effect records stay
 * in a static map by table number, where the engine can go on reading them.
 */
#include "CSoundFrontCl.h"

#include "DataKeys.h"

#include <DX9_CNDsBgmManager.h>
#include <Dx8_CNSeManager2.h>
#include <Gam_CNGameSound2.h>
#include <Win_CBaseWnd.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// The engine's records of each registered table, kept for the run.
std::map<int, std::vector<qvk::NSeTblRec>>& SeRecords() {
  // Adding a table does not move the vectors already in a std::map, so record pointers handed out
  // for other tables stay valid.
  static std::map<int, std::vector<qvk::NSeTblRec>> records;
  return records;
}

qvk::NSeTblRec ToRecord(const t_SeTableRow& row) {
  qvk::NSeTblRec r{};
  // The engine field's size sets the length copied, so the row's name field must be at least that
  // long.
  std::memcpy(r.m_szFileName, row.m_szFile, sizeof(r.m_szFileName));
  std::memcpy(r.m_szPackName, row.m_szArchive, sizeof(r.m_szPackName));
  r.m_dwMode = row.m_dwPositional;
  r.m_dwEffectMask = row.m_dwReserved;
  r.m_dwPlayFlags = row.m_dw3dMode;
  r.m_fMinDistance = row.m_fMinDistance;
  r.m_fMaxDistance = row.m_fMaxDistance;
  r.m_fNearDistance = row.m_fNearDistance;
  r.m_fVolume = row.m_fVolume;
  r.m_dwPriority = row.m_dwPriority;
  return r;
}

// The loop position is joined from two 32-bit words, the third as the high half and the second as
// the low: 1 and 0x10 give 0x100000010.
qvk::t_NBgmTableEntry ToEntry(const t_BgmListRow& row) {
  qvk::t_NBgmTableEntry e{};
  std::memcpy(e.szFileName, row.m_szFile, sizeof(e.szFileName));
  // A name that fills the whole field loses its last character to the terminator.
  e.szFileName[sizeof(e.szFileName) - 1] = '\0';
  e.fVolume = row.m_fVolume;
  e.nLoop = static_cast<int32_t>(row.m_dwFlag);
  // The 64-bit loop position follows four bytes of padding.
  e.llLoopPos = static_cast<int64_t>(static_cast<uint64_t>(row.m_adwValue[2]) << 32 | row.m_adwValue[1]);
  return e;
}

}  // namespace

bool CSoundFrontCl::SetupFront(HWND hWnd, uint32_t nSlots) {
  if (m_pFront == nullptr || !m_pFront->Create(qvk::CNBaseWnd::m_hInst, hWnd, static_cast<int>(nSlots), 0))
    return false;
  // Without an effect manager the set-up still succeeds, only no key is set.
  if (m_pFront->m_pSeManager != nullptr) m_pFront->m_pSeManager->SetPackKey(GetArchiveKeySetting().c_str());
  return true;
}

bool CSoundFrontCl::HasSeManager() const {
  return m_pFront != nullptr && m_pFront->m_pSeManager != nullptr;
}

bool CSoundFrontCl::HasBgmManager() const {
  return m_pFront != nullptr && m_pFront->m_pBgmManager != nullptr;
}

bool CSoundFrontCl::SetSeDefaultFolder(const char* pszFolder) {
  m_pFront->m_pSeManager->SetFolder(pszFolder);
  return true;
}

void CSoundFrontCl::RegisterSeTable(int nTable, uint32_t nRows, const t_SeTableRow* pRows,
                                    const char* pszFolder) {
  qvk::CNSeManager2* pManager = m_pFront->m_pSeManager;
  // The old records go only once no table refers to them.
  pManager->RemoveTable(static_cast<uint32_t>(nTable));
  std::vector<qvk::NSeTblRec>& records = SeRecords()[nTable];
  records.clear();
  for (uint32_t i = 0; i < nRows; ++i) records.push_back(ToRecord(pRows[i]));
  // The pointer is taken after the last push_back, as a growing vector may move its records.
  pManager->LoadTable(static_cast<uint32_t>(nTable), static_cast<int>(records.size()), records.data(),
                      pszFolder);
}

bool CSoundFrontCl::SetBgmFolder(const char* pszPath) {
  return m_pFront->m_pBgmManager->SetMusicFolder(pszPath);
}

int CSoundFrontCl::RegisterBgmList(uint32_t nRows, const t_BgmListRow* pRows) {
  std::vector<qvk::t_NBgmTableEntry> entries;
  for (uint32_t i = 0; i < nRows; ++i) entries.push_back(ToEntry(pRows[i]));
  return m_pFront->m_pBgmManager->SetBgmTable(static_cast<int>(entries.size()), entries.data());
}
