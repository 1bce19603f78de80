#include "CCharaSprAnim.h"

#include "CCharaResManager.h"
#include "CSprAnim.h"
#include "CharaResLayout.h"

#include <Bas_GNStr.h>

#include <cmath>

namespace {

using namespace charares;
constexpr int32_t kDirCount = 8;
constexpr size_t kMaxFileName = 259;

}  // namespace

bool CCharaSprAnim::Init(const CCharaResManager* pSets, uint32_t dwSetId, uint32_t dwVariant) {
  CCharaResSet* set = pSets && dwSetId ? pSets->FindSet(static_cast<int>(dwSetId)) : nullptr;
  if (!set) return false;
  m_pSet = set;
  m_dwSetId = dwSetId;
  m_dwVariant = dwVariant;
  SetPart(6, 1, 0);
  SetPart(5, 10, 0);
  return true;
}

void CCharaSprAnim::SetPart(uint32_t nSlot, uint32_t dwPartId, uint32_t dwSetId) {
  if (!m_pSet) return;
  CCharaResSet* set = dwSetId ? m_pSet->m_pManager->FindSet(static_cast<int>(dwSetId)) : m_pSet;
  const uint32_t entry = set && dwPartId ? set->m_PartTable.FindEntry(static_cast<int>(dwPartId)) : 0;
  if (!entry) {
    m_Parts.erase(nSlot);
    return;
  }
  m_Parts[nSlot] = {dwPartId, set, entry};
}

uint32_t CCharaSprAnim::GetPartId(uint32_t nSlot) const {
  const auto found = m_Parts.find(nSlot);
  return found == m_Parts.end() ? 0 : found->second.dwPartId;
}

uint32_t CCharaSprAnim::FindDirRecord(uint32_t* pMotionEntry) const {
  const uint32_t entry = m_pSet->m_MotionTable.FindEntry(m_iMotion);
  *pMotionEntry = entry;
  if (!entry) return 0;
  const CDataImage image = m_pSet->m_MotionTable.GetImage();
  const uint32_t count = image.CountAt(entry + kMotionDirCount);
  const uint32_t records = image.RefAt(entry + kMotionDirs, 0, uint64_t{count} * CAtdTable::kRecordSize);
  for (uint32_t i = 0; records && i < count; ++i) {
    const uint32_t record = records + i * CAtdTable::kRecordSize;
    if (image.GetData()[record + kDirCode] == m_iDir) return record;
  }
  return 0;
}

CSprAnimData* CCharaSprAnim::GetAnim(CCharaResSet& set, const char* pszArchive, const char* pszAnim) {
  const char* folder = set.m_strFolder.c_str();
  const bool archived = pszArchive && *pszArchive;
  const std::string archive = archived ? qvk::NMakePathString(folder, pszArchive) : std::string();
  const std::string file =
      archived ? std::string(pszAnim).substr(0, kMaxFileName) : qvk::NMakePathString(folder, pszAnim);
  CSprAnimData* data = nullptr;
  set.m_AnimMap.Get(&data, file.c_str(), archived ? archive.c_str() : nullptr, true);
  return data;
}

bool CCharaSprAnim::LoadBase(uint32_t nRecord) {
  const CDataImage image = m_pSet->m_MotionTable.GetImage();
  const char* anim = image.StringAt(nRecord + kDirAnim);
  if (!anim || !*anim) {
    m_Player.Reset();
    return false;
  }
  CSprAnimData* data = GetAnim(*m_pSet, image.StringAt(nRecord + kDirArchive), anim);
  if (!data) return false;
  m_Player.SetData(data);
  data->Release();
  return true;
}

bool CCharaSprAnim::LoadLayer(uint32_t nSlot) {
  const int32_t layer = static_cast<int32_t>(nSlot - kFirstLayerSlot);
  const auto found = m_Parts.find(nSlot);
  if (found == m_Parts.end()) {
    m_Player.ClearLayer(layer);
    return true;
  }
  CCharaResSet& set = *found->second.pSet;
  const CDataImage image = set.m_PartTable.GetImage();
  const uint32_t entry = found->second.nEntry;
  const char* anim =
      m_dwVariant < kPartVariants ? image.StringAt(entry + kPartAnims + 8 * m_dwVariant) : nullptr;
  CSprAnimData* data = anim && *anim ? GetAnim(set, image.StringAt(entry + kPartArchive), anim) : nullptr;
  if (!data) {
    m_Player.ClearLayer(layer);
    return false;
  }
  m_Player.SetLayerData(layer, data);
  data->Release();
  return true;
}

void CCharaSprAnim::LoadLayers() {
  for (uint32_t slot = kFirstLayerSlot; slot <= kLastLayerSlot; ++slot) LoadLayer(slot);
  m_Player.CheckLoaded();
}

bool CCharaSprAnim::SetMotion(int32_t nMotion, int32_t nDir, bool bResetTime) {
  if (!m_pSet || nMotion < 0 || nMotion > kLastMotion) return false;
  m_iMotion = nMotion;
  m_iDir = nDir;
  uint32_t motion = 0;
  const uint32_t record = FindDirRecord(&motion);
  if (!record || !LoadBase(record)) return false;
  if (bResetTime) m_Player.ResetTime();
  const CDataImage image = m_pSet->m_MotionTable.GetImage();
  m_Player.m_dwFlip = image.Read32(record + kDirFlip);
  m_Player.SetLoop(static_cast<int32_t>(image.Read32(motion + kMotionLoops)));
  LoadLayers();
  return true;
}

bool CCharaSprAnim::Turn(int32_t nMotion, int32_t nDir, bool bResetTime) {
  if (nMotion == m_iMotion && nDir == m_iDir) return true;
  if (nDir < 0 || nDir >= kDirCount) return false;
  const bool reset = bResetTime || nMotion != m_iMotion;
  m_iDir = nDir;
  return SetMotion(nMotion, nDir, reset);
}

void CCharaSprAnim::Reload() {
  uint32_t motion = 0;
  const uint32_t record = m_pSet ? FindDirRecord(&motion) : 0;
  if (!record || !LoadBase(record)) return;
  LoadLayers();
}

bool CCharaSprAnim::Update(float dt) {
  m_Player.CheckLoaded();
  const int32_t step = static_cast<int32_t>(dt);
  if (step < 1) return false;
  return m_Player.Update(step);
}

void CCharaSprAnim::SyncAnimTime(const CSprAnim* pAnim) {
  if (!pAnim) return;
  const int32_t time = pAnim->GetTime().m_nPlayTime;
  m_Player.SetTimes(time, time);
}

void CCharaSprAnim::RebuildHits(float x, float y) {
  if (!m_Player.IsReady()) return;
  m_Hits.FreeShapes();
  m_Hits.Reset();
  m_Player.CollectHits(m_Hits, 3, x, y, 0.0f, 1.0f, 1.0f, 0);
}

void CCharaSprAnim::Clear() {
  m_Parts.clear();
  m_dwSetId = 0;
  m_pSet = nullptr;
  m_iMotion = m_iDir = 0;
}
