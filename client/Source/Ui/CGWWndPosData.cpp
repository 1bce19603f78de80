/*
 * Moves window places between the live windows, the records in m_Records and a little-endian file.
 * Register adds records, Load overwrites them from the file and Apply puts them onto the windows;
 * Capture followed by Save goes the other way. Windows, records and file entries are matched by
 * id, and a record whose window does not exist is passed over. Apply sets m_dwApplied, after which
 * both Load and Apply return at once, so registering and loading have to come first.
 */
#include "CGWWndPosData.h"

#include "CGWBase.h"
#include "CGWBtlEnemyListFrame.h"
#include "CGWChat.h"
#include "CGWMiniMap.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "WholeFile.h"

#include <Bas_GNStr.h>
#include <Net_LeBytes.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>
#include <Sys_NFileFunc.h>

#include <cstring>

namespace {

using qvk::NGetLE32;
using qvk::NPutLE32;

constexpr char kMagic[4] = {'W', 'P', 'S', 'L'};
constexpr uint32_t kMiniMapId = 13;
constexpr uint32_t kStatusBoxId = 4;
constexpr uint32_t kEnemyListId = 75;
// Files at most this long are read (a few hundred windows).
constexpr size_t kMaxFileBytes = 1u << 20;
// Position only, for SetWindowPos.
constexpr uint32_t kMoveOnly = 2;

void LogLine(const char16_t* pszText, const std::string& path) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->PrintfW(u"%s '%s'", pszText, qvk::NToWString(path).c_str());
}

std::string FolderOf(const std::string& path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

float GetLEFloat(const uint8_t* p) {
  const uint32_t bits = NGetLE32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void PutLEFloat(uint8_t* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  NPutLE32(p, bits);
}

// Fills 28 bytes, which follow the first 48 to make up a 76-byte record.
void PutPlacement(uint8_t* p, const CGWPlacement& placement) {
  NPutLE32(p, placement.m_dwState);
  NPutLE32(p + 4, static_cast<uint32_t>(placement.m_rcWindow.left));
  NPutLE32(p + 8, static_cast<uint32_t>(placement.m_rcWindow.top));
  NPutLE32(p + 12, static_cast<uint32_t>(placement.m_rcWindow.right));
  NPutLE32(p + 16, static_cast<uint32_t>(placement.m_rcWindow.bottom));
  NPutLE32(p + 20, static_cast<uint32_t>(placement.m_ptPos.x));
  NPutLE32(p + 24, static_cast<uint32_t>(placement.m_ptPos.y));
}

bool ReadCappedFile(const std::string& path, std::vector<uint8_t>& out) {
  qvk::CNFile file;
  if (!file.OpenRead(path.c_str())) return false;
  const DWORD size = file.GetSize(nullptr);
  // Tested before the buffer is sized, so an oversized file costs no memory.
  if (size == 0xFFFFFFFFu || size > kMaxFileBytes) return false;
  out.resize(size);
  DWORD read = 0;
  // An empty file passes here and is refused by the head-size test in ReadBytes; a short read
  // fails at once.
  return size == 0 || (file.Read(out.data(), size, &read) && read == size);
}

}  // namespace

CGWWndPosData::CGWWndPosData(CGWUISystem* pUI, std::string path) : m_pUI(pUI), m_strPath(std::move(path)) {}

CGWBase* CGWWndPosData::FindWindow(uint32_t dwWindowId) const {
  return m_pUI != nullptr ? m_pUI->FindTopLevelByCtrlID(dwWindowId) : nullptr;
}

const t_GWWndPosRecord* CGWWndPosData::Find(uint32_t dwWindowId) const {
  for (const auto& record : m_Records)
    if (record->m_dwWindowId == dwWindowId) return record.get();
  return nullptr;
}

bool CGWWndPosData::Register(uint32_t dwWindowId, uint32_t dwFlags, bool bCapture) {
  auto record = std::make_unique<t_GWWndPosRecord>();
  record->m_dwWindowId = dwWindowId;
  record->m_dwFlags = dwFlags;
  m_Records.push_back(std::move(record));
  return bCapture ? CaptureOne(dwWindowId) : true;
}

// Takes every value whatever the record's flags say, because WriteDefaults and RestoreDefault need
// a complete starting point. m_Default is filled here and nowhere else in this class.
bool CGWWndPosData::CaptureOne(uint32_t dwWindowId) {
  for (const auto& record : m_Records) {
    CGWBase* pWnd = record->m_dwWindowId == dwWindowId ? FindWindow(dwWindowId) : nullptr;
    if (pWnd == nullptr) continue;
    const RECT& rc = pWnd->WindowRect();
    record->m_dwVisible = (pWnd->GetStyle() & GWS_VISIBLE) ? 1 : 0;
    record->m_nX = rc.left;
    record->m_nY = rc.top;
    record->m_nWidth = rc.right - rc.left;
    record->m_nHeight = rc.bottom - rc.top;
    std::memset(record->m_anExtra, 0, sizeof record->m_anExtra);
    record->m_bySpare = 0;
    pWnd->GetPlacementRecord(&record->m_Default);
    // A freshly captured mini map is recorded as mode 1, whatever it shows at the time.
    if (dwWindowId == kMiniMapId) record->m_anExtra[0] = 1;
    return true;
  }
  return false;
}

// Values not named by a flag stay as they were, so a window registered for position only keeps the
// size from CaptureOne or the file.
void CGWWndPosData::Capture() {
  for (const auto& record : m_Records) {
    const CGWBase* pWnd = FindWindow(record->m_dwWindowId);
    if (pWnd == nullptr) continue;
    const RECT& rc = pWnd->WindowRect();
    if (record->m_dwFlags & kWndPosPosition) {
      record->m_nX = rc.left;
      record->m_nY = rc.top;
    }
    if (record->m_dwFlags & kWndPosSize) {
      record->m_nWidth = rc.right - rc.left;
      record->m_nHeight = rc.bottom - rc.top;
    }
    if (record->m_dwFlags & kWndPosVisibility) record->m_dwVisible = (pWnd->GetStyle() & GWS_VISIBLE) ? 1 : 0;
    // The window-specific values below are taken regardless of the flags; for the enemy list that
    // is the frame's own saved visibility, not its present style bit.
    const CGameContextCl* pContext = GetGameContext();
    if (record->m_dwWindowId == kMiniMapId && pContext != nullptr && pContext->m_pMyCharaData != nullptr)
      record->m_anExtra[0] = static_cast<int32_t>(pContext->m_pMyCharaData->m_dwMiniMapMode);
    if (const auto* pList = record->m_dwWindowId == kEnemyListId ? dynamic_cast<const CGWBtlEnemyListFrame*>(pWnd)
                                                                  : nullptr)
      record->m_anExtra[0] = pList->m_bySavedVisible != 0 ? 1 : 0;
  }
}

// Runs after the general steps of ApplyOne, so that minimising or SetMode follows the plain show
// or hide. With saved mode 2 and visible 0, the own data still gets 2 while nMode becomes 0 and
// the map is minimised; with visible 1 it gets SetMode(2).
void CGWWndPosData::ApplyMiniMap(const t_GWWndPosRecord& record, CGWBase& wnd) {
  // The own data takes the saved mode; a map saved hidden comes back minimised.
  const CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pOwn = pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
  if (pOwn != nullptr) pOwn->m_dwMiniMapMode = static_cast<uint32_t>(record.m_anExtra[0]);
  const int32_t nMode = record.m_dwVisible == 0 ? 0 : record.m_anExtra[0];
  auto* pMap = dynamic_cast<CGWMiniMap*>(&wnd);
  if (nMode != 1 && nMode != 2)
    wnd.ShowWindow(GW_SW_MINIMIZE);
  else if (pMap != nullptr)
    pMap->SetMode(nMode);
  // ApplyOne has already set this position; setting it again makes the saved corner the last one
  // given after the mode change.
  if (record.m_dwFlags & kWndPosPosition) wnd.SetWindowPos(record.m_nX, record.m_nY, 0, 0, kMoveOnly);
}

// The steps below the three flag tests work on the resulting window state and must stay after
// them: the status type, for one, is read from the visible bit that ShowWindow may just have
// changed.
void CGWWndPosData::ApplyOne(const t_GWWndPosRecord& record, CGWBase& wnd) {
  if (record.m_dwFlags & kWndPosPosition) wnd.SetWindowPos(record.m_nX, record.m_nY, 0, 0, kMoveOnly);
  if (record.m_dwFlags & kWndPosSize) wnd.SetSize(record.m_nWidth, record.m_nHeight);
  if (record.m_dwFlags & kWndPosVisibility)
    wnd.ShowWindow(record.m_dwVisible != 0 ? GW_SW_NORMAL : GW_SW_HIDE);
  if (record.m_dwWindowId == kMiniMapId) ApplyMiniMap(record, wnd);
  if (auto* pList = record.m_dwWindowId == kEnemyListId ? dynamic_cast<CGWBtlEnemyListFrame*>(&wnd) : nullptr)
    pList->m_bySavedVisible = record.m_anExtra[0] == 1 ? 1 : 0;
  // A chat window keeps the place it came back to for when a battle docks it.
  if (auto* pChat = dynamic_cast<CGWChat*>(&wnd)) pChat->SaveRect();
  const CGameContextCl* pContext = GetGameContext();
  CGWUIManager* pUI = pContext != nullptr ? pContext->m_pUIManager : nullptr;
  if (pUI == nullptr) return;
  if (record.m_dwWindowId == kStatusBoxId) pUI->SetStatusInfoType((wnd.GetStyle() & GWS_VISIBLE) ? 0 : 1);
  // The frames a battle holds in place come back to the player's place.
  if (record.m_dwWindowId == kWndTarget || record.m_dwWindowId == kWndSysMenu)
    pUI->RememberHudPlace(record.m_dwWindowId);
}

void CGWWndPosData::Apply() {
  if (m_dwApplied != 0) return;
  // The flag is spent even if some windows are missing, so the first call belongs after the
  // windows have been created.
  m_dwApplied = 1;
  for (const auto& record : m_Records)
    if (CGWBase* pWnd = FindWindow(record->m_dwWindowId)) ApplyOne(*record, *pWnd);
}

void CGWWndPosData::RestoreDefault(uint32_t dwWindowId) {
  CGWBase* pWnd = FindWindow(dwWindowId);
  const t_GWWndPosRecord* pRecord = Find(dwWindowId);
  const CGameContextCl* pContext = GetGameContext();
  if (pWnd == nullptr || pRecord == nullptr || pContext == nullptr || pContext->m_pMyCharaData == nullptr)
    return;
  // Loading a file never alters m_Default, so this is still the captured placement. The rectangle
  // is then read back from the window and shifted: standing at left 100 with m_nViewX 20, it ends
  // at 120 with its size kept.
  pWnd->SetPlacementRecord(&pRecord->m_Default);
  const RECT rc = pWnd->WindowRect();
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  pWnd->SetWindowPos(rc.left + own.m_nViewX, rc.top + own.m_nViewY, rc.right - rc.left, rc.bottom - rc.top,
                     0);
}

void CGWWndPosData::Load() {
  if (m_dwApplied != 0) return;
  if (ReadFile()) return;
  // Missing, unreadable or refused: the registered places are written over it.
  LogLine(u"ウィンドウ位置ファイルを読めないため初期値で作り直します。", m_strPath);
  // A refused file has changed no record, so what gets written is the registered state. If writing
  // fails too, the records simply keep it.
  WriteDefaults();
  ReadFile();
}

bool CGWWndPosData::ReadFile() {
  qvk::NCreateDirectory(FolderOf(m_strPath).c_str(), false);
  std::vector<uint8_t> bytes;
  return ReadCappedFile(m_strPath, bytes) && ReadBytes(bytes.data(), bytes.size());
}

// The whole head is checked before a record is touched. Ids that are not registered are skipped,
// registered windows absent from the file keep their values, and several records with one id all
// take the entry. The flags at offset 24 and the placement from offset 48 are not read back, so
// the registered ones stay in force.
bool CGWWndPosData::ReadBytes(const uint8_t* pData, size_t uSize) {
  if (pData == nullptr || uSize < kHeadBytes || std::memcmp(pData, kMagic, sizeof kMagic) != 0) return false;
  const float fVersion = GetLEFloat(pData + 4);
  // Negating >= also refuses a NaN, which < would let through.
  if (!(fVersion >= kVersion)) return false;
  const uint32_t dwCount = NGetLE32(pData + 8);
  // Dividing avoids the overflow a huge count could cause in a product. A 244-byte file has room
  // for (244 - 16) / 76 = 3 records, so a count of 4 is refused.
  if (dwCount > (uSize - kHeadBytes) / kRecordBytes) return false;
  for (uint32_t i = 0; i < dwCount; ++i) {
    const uint8_t* p = pData + kHeadBytes + size_t{i} * kRecordBytes;
    const uint32_t dwId = NGetLE32(p);
    for (const auto& record : m_Records) {
      if (record->m_dwWindowId != dwId) continue;
      record->m_dwVisible = NGetLE32(p + 4);
      record->m_nX = static_cast<int32_t>(NGetLE32(p + 8));
      record->m_nY = static_cast<int32_t>(NGetLE32(p + 12));
      record->m_nWidth = static_cast<int32_t>(NGetLE32(p + 16));
      record->m_nHeight = static_cast<int32_t>(NGetLE32(p + 20));
      record->m_bySpare = p[28];
      for (int k = 0; k < 4; ++k) record->m_anExtra[k] = static_cast<int32_t>(NGetLE32(p + 32 + 4 * k));
    }
  }
  return true;
}

// A record takes 76 bytes in both forms; without defaults its last 28 stay zero, as do the unused
// bytes of head and record. The offsets must stay in step with ReadBytes.
std::vector<uint8_t> CGWWndPosData::MakeBytes(bool bDefaults) const {
  std::vector<uint8_t> bytes(kHeadBytes + m_Records.size() * kRecordBytes, 0);
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  PutLEFloat(&bytes[4], kVersion);
  NPutLE32(&bytes[8], static_cast<uint32_t>(m_Records.size()));
  uint8_t* p = &bytes[kHeadBytes];
  for (const auto& record : m_Records) {
    NPutLE32(p, record->m_dwWindowId);
    NPutLE32(p + 4, record->m_dwVisible);
    NPutLE32(p + 8, static_cast<uint32_t>(record->m_nX));
    NPutLE32(p + 12, static_cast<uint32_t>(record->m_nY));
    NPutLE32(p + 16, static_cast<uint32_t>(record->m_nWidth));
    NPutLE32(p + 20, static_cast<uint32_t>(record->m_nHeight));
    NPutLE32(p + 24, record->m_dwFlags);
    p[28] = record->m_bySpare;
    for (int k = 0; k < 4; ++k) NPutLE32(p + 32 + 4 * k, static_cast<uint32_t>(record->m_anExtra[k]));
    if (bDefaults) PutPlacement(p + kFileRecordBytes, record->m_Default);
    p += kRecordBytes;
  }
  return bytes;
}

bool CGWWndPosData::Write(bool bDefaults) {
  qvk::NCreateDirectory(FolderOf(m_strPath).c_str(), false);
  const std::vector<uint8_t> bytes = MakeBytes(bDefaults);
  const bool ok = ReplaceWholeFile(m_strPath, std::string(bytes.begin(), bytes.end()));
  if (!ok) LogLine(u"ウィンドウ位置ファイルを書けませんでした。", m_strPath);
  return ok;
}
