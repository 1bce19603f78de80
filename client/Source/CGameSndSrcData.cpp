/*
 * Runs the sound start-up as a chain of steps: the front first, then the effect tables, the music
 * list and the voice tables. Each step checks the manager it needs, and a false result keeps the
 * later steps of that call from running.
 */
#include "CGameSndSrcData.h"

#include "CSoundFrontLink.h"

#include <Bas_GNStr.h>

namespace {
constexpr char kSoundFolder[] = "resource";

void Register(CSoundFrontLink* pFront, int nTable, const char* pszFolder) {
  const std::vector<t_SeTableRow>& rows = GetSeTable(nTable);
  pFront->RegisterSeTable(nTable, static_cast<uint32_t>(rows.size()), rows.data(), pszFolder);
}
}  // namespace

bool CGameSndSrcData::Setup(CSoundFrontLink* pFront, HWND hWnd, const char* pszRoot, uint32_t nSlots,
                            uint32_t nValue) {
  if (m_bDone) return true;
  return CreateSoundFront(pFront, hWnd, nSlots, nValue) && RegisterSeTables(pFront) &&
         RegisterMusicList(pFront, pszRoot) && RegisterVoiceTables(pFront);
}

bool CGameSndSrcData::CreateSoundFront(CSoundFrontLink* pFront, HWND hWnd, uint32_t nSlots, uint32_t nValue) {
  // Zeroed first and filled only once SetupFront succeeds, so a refused front leaves no numbers
  // from an earlier try.
  m_nSlots = 0;
  m_nValue = 0;
  if (!pFront || !pFront->SetupFront(hWnd, nSlots)) return false;
  m_nSlots = nSlots;
  m_nValue = nValue;
  if (!pFront->HasSeManager()) return false;
  pFront->SetSeDefaultFolder(kSoundFolder);
  m_bDone = true;
  return true;
}

bool CGameSndSrcData::RegisterSeTables(CSoundFrontLink* pFront) {
  if (!pFront->HasSeManager()) return false;
  Register(pFront, 0, nullptr);
  Register(pFront, 4, nullptr);
  return true;
}

bool CGameSndSrcData::RegisterMusicList(CSoundFrontLink* pFront, const char* pszRoot) {
  if (!pFront->HasBgmManager()) return false;
  char path[MAX_PATH];
  // The list is registered only after its folder is accepted; a null root or a path that does not
  // fit the buffer ends the step.
  if (!pszRoot || !qvk::NMakePath(path, sizeof path, pszRoot, kSoundFolder) || !pFront->SetBgmFolder(path))
    return false;
  const std::vector<t_BgmListRow>& list = GetMusicList();
  pFront->RegisterBgmList(static_cast<uint32_t>(list.size()), list.data());
  return true;
}

bool CGameSndSrcData::RegisterVoiceTables(CSoundFrontLink* pFront) {
  if (!pFront->HasSeManager()) return false;
  Register(pFront, 1, kSoundFolder);
  Register(pFront, 2, kSoundFolder);
  return true;
}
