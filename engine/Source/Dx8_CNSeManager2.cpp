/*
 * Plays sound effects from tables of records through a fixed set of slots, each playing sound
 * being known to callers by a nonzero handle. Play picks a slot and either restarts a buffer
 * already there or fetches the image from the cache or a file. File data arrives in
 * GNFsTransToMemSND, which builds the buffer and fills the cache. Update settles the waiting
 * slots, starts their sounds and works through queued stops, so a newly loaded sound stays silent
 * until Update runs. Load requests point into the slots, which must therefore stay in place while
 * a load is pending.
 */
#include "Dx8_CNSeManager2.h"

#include "Bas_GNStr.h"
#include "Dx8_CBaseSound.h"
#include "Gam_CNFileHandle.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNFsQueue.h"
#include "Gam_CNGameSound2.h"
#include "Sys_CustomAssert.h"
#include "ZivA_CNGameInterfaceX.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qvk {
namespace {

// Both bits together mark a slot that is still loading and whose sound is still wanted. A stop
// during the load leaves the wait bit alone.
constexpr uint32_t kWaitAndStart = NSE_STATE_START | NSE_STATE_WAIT;

// A name may fill its whole field with no terminator, so the length is bounded by NSE_NAME_LEN.
std::string RecordText(const char* pszField) {
  return std::string(pszField, strnlen(pszField, NSE_NAME_LEN));
}

// Members of one pack share a path, so the offset tells them apart: a member at 4096 in a.pkd gets
// the key "a.pkd:4096". The load callback and LoadAndStart must form the same key, or cached
// images would not be found.
std::string CacheKey(const std::string& strFull, uint32_t dwOffset) {
  return FormatStdString("%s:%d", strFull.c_str(), static_cast<int>(dwOffset));
}

CNFileSys* FileSys() {
  return g_pNGameInterface != nullptr ? g_pNGameInterface->m_pFileSys : nullptr;
}

float Distance(const CNVec3& a, const CNVec3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Load callback that turns the loaded bytes into a sound buffer and caches them for later plays.
// The user value is the slot's own m_CreateInfo, so the slot and the manager must outlive the
// request. A buffer number of -1 is how SettleSlot learns that no sound could be made.
void GNFsTransToMemSND(CNFileSys*, CNFsQueue* pQueue, uint32_t) {
  CNFileHandle* pHandle = pQueue->GetHandle();
  const auto* pInfo = static_cast<const NSeCreateInfo*>(pQueue->GetUserValue());
  const BYTE* pBytes = pHandle->GetAddress();
  if (pBytes == nullptr) {
    *pInfo->m_pBufferNo = -1;
  } else if (pInfo->m_pManager->CreateFromMemory(pQueue->GetName(), pBytes, pHandle->GetDataSize(), *pInfo) !=
             0) {
    *pInfo->m_pBufferNo = -1;
    NASSERT(0);
  } else {
    pInfo->m_pManager->GetCache().Insert(CacheKey(pQueue->GetName(), pHandle->GetFileOfs()), pBytes,
                                         pHandle->GetDataSize());
  }
  pHandle->ReleaseBuffer();
}

CNSeManager2::CNSeManager2(int iMaxSE, int nCacheEntries, uint32_t nCacheBytes) : m_iMaxSE(iMaxSE) {
  NASSERT(iMaxSE <= 64);
  // A count outside 0 to NSE_SLOT_MAX is pulled into range. With 0 slots Play finds nothing to use
  // and returns 0.
  m_iMaxSE = std::clamp(iMaxSE, 0, NSE_SLOT_MAX);
  // Slots are allocated one by one so that their addresses stay fixed, because load requests keep
  // pointers to members inside them.
  for (int i = 0; i < m_iMaxSE; ++i) m_pSeInfo.push_back(std::make_unique<CNSeInfo2>());
  m_Cache.Reset(nCacheEntries, nCacheBytes);
}

CNSeManager2::~CNSeManager2() {
  Term();
}

CBaseSound* CNSeManager2::BaseSound() {
  if (g_pNGameInterface == nullptr || g_pNGameInterface->m_pSound2 == nullptr) return nullptr;
  return g_pNGameInterface->m_pSound2->m_pBaseSound;
}

bool CNSeManager2::HasDevice() {
  const CBaseSound* pBase = BaseSound();
  return pBase != nullptr && pBase->HasDevice();
}

void CNSeManager2::SetFolder(const char* pszFolder) {
  m_strFolder = pszFolder ? pszFolder : "";
}

// Replaces a table of the same id, sets its volume back to full and opens the packs its records
// name. A null folder falls back to the one given to SetFolder.
void CNSeManager2::LoadTable(uint32_t dwTable, int nCount, const NSeTblRec* pRecords, const char* pszFolder) {
  RemoveTable(dwTable);
  auto pTable = std::make_unique<CNSeTblInfo>(nCount, pRecords, pszFolder ? pszFolder : m_strFolder);
  SetTableVolume(static_cast<int>(dwTable), NVOLUME_FULL);
  // Taken before the move below, after which pTable is null.
  const std::string strFolder = pTable->m_strFolder;
  m_Tables.emplace(dwTable, std::move(pTable));
  for (int i = 0; i < nCount && pRecords != nullptr; ++i) {
    const std::string strPack = RecordText(pRecords[i].m_szPackName);
    if (strPack.empty()) continue;
    const std::string strPath = NMakePathString(strFolder.c_str(), strPack.c_str());
    // Several records can name the same pack, so one that is already open is not read again.
    if (m_Packs.FindPack(strPath.c_str()) == nullptr) m_Packs.OpenPack(strPath.c_str());
  }
}

// The cache is emptied as a whole because its keys do not say which table an image came from.
// Sounds already playing are not stopped here.
bool CNSeManager2::RemoveTable(uint32_t dwTable) {
  if (m_Tables.erase(dwTable) == 0) return false;
  m_Cache.Clear();
  return true;
}

CNSeTblInfo* CNSeManager2::GetTable(uint32_t dwTable) {
  const auto it = m_Tables.find(dwTable);
  return it == m_Tables.end() ? nullptr : it->second.get();
}

// Gives null for an unknown table or an index outside 0 to m_nCount - 1, and callers use that as
// their validity check.
const NSeTblRec* CNSeManager2::GetRecord(uint32_t dwTable, int nIndex) {
  const CNSeTblInfo* pTable = GetTable(dwTable);
  if (pTable == nullptr || pTable->m_pRecords == nullptr || nIndex < 0 || nIndex >= pTable->m_nCount)
    return nullptr;
  return &pTable->m_pRecords[nIndex];
}

int32_t CNSeManager2::Attenuation(const CNSeInfo2& slot, float fVolume) const {
  const auto it = m_Tables.find(slot.m_dwTable);
  const NSeTblRec* pRecord =
      it == m_Tables.end() || slot.m_nIndex < 0 || slot.m_nIndex >= it->second->m_nCount
          ? nullptr
          : &it->second->m_pRecords[slot.m_nIndex];
  // A slot whose record can no longer be found counts as volume 0.
  const float fRecord = pRecord ? pRecord->m_fVolume : 0.0f;
  return NSeVolumeToAttenuation(GetTableVolume(static_cast<int>(slot.m_dwTable)) * fRecord * fVolume * 0.01f);
}

// Returns a nonzero handle, or 0 if the sound was refused or got no slot. A handle does not mean
// that the sound is heard yet: a fresh load starts in a later Update, and if it fails the slot is
// freed there.
uint32_t CNSeManager2::Play(uint32_t dwTable, int nIndex, const CNVec3* pPos, float fVolume,
                            int nPriorityOffset) {
  const CNSeTblInfo* pTable = GetTable(dwTable);
  const NSeTblRec* pRecord = GetRecord(dwTable, nIndex);
  if (!HasDevice() || pTable == nullptr || pTable->m_bMute || pRecord == nullptr ||
      RecordText(pRecord->m_szFileName).empty())
    return 0;
  // The three volumes multiply, so any of them at 0 silences the sound. A table volume of 100, a
  // record volume of 0.5 and fVolume 0.8 give 100 * 0.5 * 0.8 * 0.01 = 0.4.
  const float fTotal = GetTableVolume(static_cast<int>(dwTable)) * pRecord->m_fVolume * fVolume * 0.01f;
  const int32_t lAttenuation = NSeVolumeToAttenuation(fTotal);
  // A positive offset lowers the priority, with a floor of 0: priority 5 with offset 8 gives 0,
  // not -3.
  const int nPriority = std::max(static_cast<int>(pRecord->m_dwPriority) - nPriorityOffset, 0);
  CNSeInfo2* pSlot = FindSlot(nPriority, dwTable, nIndex);
  if (pSlot == nullptr) return 0;
  // A slot taken from a different sound gives up its buffer and becomes free, which makes bReuse
  // false and forces a load. A slot already holding this sound keeps its buffer and is only
  // restarted.
  if (pSlot->IsSounding() && !pSlot->Holds(dwTable, nIndex)) {
    ReleaseSlotBuffer(*pSlot);
    pSlot->m_dwState = NSE_STATE_FREE;
  }
  while (SlotOf(m_dwNextHandle) != nullptr) AdvanceHandle();
  const bool bReuse = pSlot->IsSounding();
  if (!bReuse) {
    pSlot->Reset();
    pSlot->m_dwTable = dwTable;
    pSlot->m_nIndex = nIndex;
  }
  // A restarted slot gets a new handle as well, so the handle of the earlier play no longer
  // matches and cannot affect this one.
  pSlot->m_dwHandle = m_dwNextHandle;
  pSlot->m_dwAge = 0;
  pSlot->m_nPriorityOffset = nPriorityOffset;
  pSlot->m_nPriority = nPriority;
  pSlot->m_fVolume = fVolume;
  pSlot->m_bStopping = false;
  if (bReuse)
    StartSlot(*pSlot, pPos, lAttenuation);
  else
    LoadAndStart(*pSlot, pPos, lAttenuation, kWaitAndStart);
  // Read back from the slot because LoadAndStart resets it, handle included, when the pack has no
  // such member. The caller then gets 0.
  const uint32_t dwHandle = pSlot->m_dwHandle;
  AdvanceHandle();
  return dwHandle;
}

// Handle 0 means no sound, so 0xFFFFFFFF is followed by 1. Play also calls this to step over
// values that a slot still holds after a wrap.
void CNSeManager2::AdvanceHandle() {
  if (++m_dwNextHandle == 0) m_dwNextHandle = 1;
}

CNSeInfo2* CNSeManager2::SlotOf(uint32_t dwHandle) {
  return const_cast<CNSeInfo2*>(FindSlotOf(dwHandle));
}

const CNSeInfo2* CNSeManager2::FindSlotOf(uint32_t dwHandle) const {
  // Free and stopped slots carry handle 0, so without this test a search for 0 would find one of
  // them.
  if (dwHandle == 0) return nullptr;
  for (const auto& pSlot : m_pSeInfo)
    if (pSlot->m_dwHandle == dwHandle) return pSlot.get();
  return nullptr;
}

// Looks for a slot that holds this sound and has stopped playing, so that Play can restart it
// without a load. A copy whose buffer was lost is released on the way and its slot freed.
CNSeInfo2* CNSeManager2::FindFinishedCopy(uint32_t dwTable, int nIndex) {
  CBaseSound* pBase = BaseSound();
  for (const auto& pSlot : m_pSeInfo) {
    DWORD dwStatus = 0;
    if (!pSlot->IsSounding() || !pSlot->Holds(dwTable, nIndex) ||
        FAILED(pBase->GetStatus(static_cast<uint16_t>(pSlot->m_nBuffer), &dwStatus)))
      continue;
    if ((dwStatus & DSBSTATUS_BUFFERLOST) != 0) {
      ReleaseSlotBuffer(*pSlot);
      pSlot->Reset();
    } else if ((dwStatus & DSBSTATUS_PLAYING) == 0) {
      return pSlot.get();
    }
  }
  return nullptr;
}

// Prefers a finished copy of the same sound, then a free slot, then one that has gone quiet, and
// takes a playing one only as a last resort. Waiting slots are passed over because a pending load
// still writes to them. Returns null if nothing may be taken.
CNSeInfo2* CNSeManager2::FindSlot(int nPriority, uint32_t dwTable, int nIndex) {
  // 0xFFFFFFFF and -1 are what Reset writes into an empty slot, so they name no sound to look for.
  if (dwTable != 0xFFFFFFFF && nIndex != -1)
    if (CNSeInfo2* pCopy = FindFinishedCopy(dwTable, nIndex)) return pCopy;
  CBaseSound* pBase = BaseSound();
  CNSeInfo2* pCandidate = nullptr;
  for (const auto& pSlot : m_pSeInfo) {
    if (pSlot->m_dwState == NSE_STATE_FREE) return pSlot.get();
    if (pSlot->IsWaiting()) continue;
    DWORD dwStatus = 0;
    if (pSlot->m_nBuffer < 0 ||
        FAILED(pBase->GetStatus(static_cast<uint16_t>(pSlot->m_nBuffer), &dwStatus))) {
      NASSERT(0);
      pCandidate = pSlot.get();
    } else if ((dwStatus & DSBSTATUS_BUFFERLOST) != 0) {
      NASSERT(0);
      ReleaseSlotBuffer(*pSlot);
      pSlot->Reset();
    } else if ((dwStatus & DSBSTATUS_PLAYING) == 0) {
      // Only remembered, since a free slot further on is still the better choice and would spare
      // this buffer for reuse.
      pCandidate = pSlot.get();
    }
  }
  return pCandidate != nullptr ? pCandidate : StealSlot(nPriority);
}

// Takes the longest-running slot whose priority is not above the new sound's. For priority 5, with
// slots of priority 3 and age 4, priority 5 and age 9, and priority 6 and age 20, the second is
// chosen. A slot of age 0, such as one still loading or restarted since the last Update, is left
// alone.
CNSeInfo2* CNSeManager2::StealSlot(int nPriority) {
  CNSeInfo2* pOldest = nullptr;
  for (const auto& pSlot : m_pSeInfo)
    if (pSlot->m_nPriority <= nPriority && pSlot->m_dwAge > 0 &&
        (!pOldest || pSlot->m_dwAge > pOldest->m_dwAge))
      pOldest = pSlot.get();
  return pOldest;
}

// Fills the slot from the cache or requests a file load, but plays nothing itself. SettleSlot
// starts the sound once the data is there.
void CNSeManager2::LoadAndStart(CNSeInfo2& slot, const CNVec3* pPos, int32_t lAttenuation, uint32_t dwState) {
  CNFileSys* pFileSys = FileSys();
  NASSERT(pFileSys != 0);
  if (pFileSys == nullptr || !HasDevice()) return;
  slot.m_dwState = dwState;
  slot.m_lAttenuation = lAttenuation;
  slot.m_vPos = pPos ? *pPos : CNVec3(0, 0, 0);
  const CNSeTblInfo* pTable = GetTable(slot.m_dwTable);
  const NSeTblRec* pRecord = GetRecord(slot.m_dwTable, slot.m_nIndex);
  if (pTable == nullptr || pRecord == nullptr) return;
  const std::string strFile = RecordText(pRecord->m_szFileName);
  const std::string strPack = RecordText(pRecord->m_szPackName);
  uint32_t dwOffset = 0;
  // A loose file keeps offset 0 and this size, which reaches RequestLoad as -1. For a packed sound
  // FindEntry replaces both.
  uint32_t dwSize = 0xFFFFFFFF;
  // For a packed sound the path leads to the pack, and strFile is the member looked up inside it.
  std::string strPath =
      NMakePathString(pTable->m_strFolder.c_str(), (strPack.empty() ? strFile : strPack).c_str());
  if (!strPack.empty() && !m_Packs.FindEntry(strPath.c_str(), strFile.c_str(), &dwOffset, &dwSize)) {
    NASSERT(0);
    slot.Reset();
    return;
  }
  const std::string strFull = pFileSys->GetFullPathString(strPath.c_str());
  // Kept in the slot rather than on the stack because the callback reads it after this method has
  // returned. Its pointer to m_nBuffer is the way the buffer number gets back.
  slot.m_CreateInfo =
      NSeCreateInfo{NSE_ANY_RECORD, pRecord->m_dwMode, 1, pRecord->m_dwEffectMask, &slot.m_nBuffer, this};
  if (const NSeCacheEntry* pEntry = m_Cache.Find(CacheKey(strFull, dwOffset))) {
    CreateFromMemory(strFull.c_str(), pEntry->m_pBuffer.get(), pEntry->m_nSize, slot.m_CreateInfo);
    // Tells SettleSlot that there is no file load to wait for. If creation failed, m_nBuffer is
    // still negative and the slot is freed there.
    slot.m_dwState |= NSE_STATE_DATA;
    return;
  }
  CNFileHandle* pHandle = nullptr;
  pFileSys->RequestLoad(&pHandle, strFull.c_str(), dwOffset, static_cast<int32_t>(dwSize), &slot.m_CreateInfo,
                        GNFsTransToMemSND, 0);
  AssignFileHandle(slot.m_LoadHandle, pHandle);
}

// Accepts only images that begin with "RIFF" and returns 0 on success. The buffer number is
// written through info.m_pBufferNo once a record is allocated and set back to -1 if a later step
// fails. An earlier refusal leaves it untouched.
int CNSeManager2::CreateFromMemory(const char* pszName, const BYTE* pImage, uint32_t nSize,
                                   const NSeCreateInfo& info) {
  CBaseSound* pBase = BaseSound();
  if (pBase == nullptr || !pBase->HasDevice() || pImage == nullptr || nSize < 4 ||
      std::memcmp(pImage, "RIFF", 4) != 0)
    return NSE_CREATE_FAILED;
  uint16_t no = 0;
  if (pBase->AllocBufferMem(true, info.m_wRecordRequest, pImage, nSize, &no) != 0) return NSE_CREATE_FAILED;
  *info.m_pBufferNo = no;
  uint16_t labelled = 0;
  if (pBase->LoadBuffer(no, info.m_dwMode, info.m_dwGroup, info.m_dwEffectMask) != 0 ||
      pBase->AllocBuffer(false, no, pszName, &labelled) != 0) {
    // The record would otherwise stay reserved for good.
    pBase->FreeRecord(no);
    *info.m_pBufferNo = -1;
    return NSE_CREATE_FAILED;
  }
  return 0;
}

// Plays a buffer that is already loaded, for SettleSlot on a first start and for Play on a
// restart. The caller is not told when nothing is played, as happens without a device, record or
// loaded buffer, or for a 3D record without a 3D buffer or position.
void CNSeManager2::StartSlot(CNSeInfo2& slot, const CNVec3* pPos, int32_t lAttenuation) {
  CBaseSound* pBase = BaseSound();
  const NSeTblRec* pRecord = GetRecord(slot.m_dwTable, slot.m_nIndex);
  if (pBase == nullptr || !pBase->HasDevice() || pRecord == nullptr || slot.m_nBuffer < 0 ||
      !pBase->IsLoaded(static_cast<uint16_t>(slot.m_nBuffer)))
    return;
  const auto no = static_cast<uint16_t>(slot.m_nBuffer);
  slot.m_lAttenuation = lAttenuation;
  if (pPos) slot.m_vPos = *pPos;
  if (pRecord->m_dwMode == NSE_MODE_3D) {
    const bool b3D = pBase->GetRecord(no).m_SoundBuffer.m_pDS3DBuffer != nullptr;
    NASSERT(b3D);
    NASSERT(pPos != 0);
    if (!b3D || pPos == nullptr) return;
  }
  if (pRecord->m_dwMode == NSE_MODE_3D && pBase->HasListener()) {
    // Close to the listener 3D processing is switched off, so the sound does not jump from side to
    // side on small moves. With a near distance of 5, a sound 3 away is played with
    // DS3DMODE_DISABLE and one exactly 5 away with DS3DMODE_NORMAL.
    const DWORD dwMode =
        Distance(*pPos, m_vListenerPos) < pRecord->m_fNearDistance ? DS3DMODE_DISABLE : DS3DMODE_NORMAL;
    // The values follow the member order of DS3DBUFFER. Zero velocity gives no Doppler shift, and
    // inner and outer cone angles of 360 make the sound equally loud in all directions.
    const DS3DBUFFER block{
        sizeof(DS3DBUFFER),      {pPos->x, pPos->y, pPos->z}, {},    360, 360, {0, 0, 1}, 0,
        pRecord->m_fMinDistance, pRecord->m_fMaxDistance,     dwMode};
    pBase->SetVolume(no, lAttenuation);
    pBase->Play3D(pRecord->m_dwPlayFlags, no, &block);
  } else {
    // A 3D record also comes here when there is no listener, and is then played without a
    // position.
    pBase->SetVolume(no, lAttenuation);
    pBase->Play(pRecord->m_dwPlayFlags, no);
  }
  slot.m_dwAge = 0;
}

// The -1 makes a second call do nothing. State, handle and the other fields stay as they are, so
// the caller has to reset the slot or change its state.
void CNSeManager2::ReleaseSlotBuffer(CNSeInfo2& slot) {
  CBaseSound* pBase = BaseSound();
  if (pBase != nullptr && slot.m_nBuffer >= 0) pBase->ReleaseBuffer(static_cast<uint16_t>(slot.m_nBuffer));
  slot.m_nBuffer = -1;
}

// Decides what becomes of a waiting slot: it is freed if the load failed, left alone while the
// load runs, and otherwise started and taken out of waiting.
void CNSeManager2::SettleSlot(CNSeInfo2& slot) {
  const CNFileHandle* pHandle = slot.m_LoadHandle.Get();
  const bool bHasData = (slot.m_dwState & NSE_STATE_DATA) != 0;
  // A load that failed never calls back: give its slot up instead of waiting for good.
  const bool bFailed =
      pHandle != nullptr && (pHandle->GetErrorStatus() != 0 || pHandle->GetStatus() == FS_STATUS_CANCEL);
  // With neither data nor a handle there is no load that could finish. A cached sound stopped
  // before its first Update ends here too, because the stop replaced its data bit with the wait
  // bit alone.
  if ((!bHasData && pHandle == nullptr) || bFailed) {
    ReleaseSlotBuffer(slot);
    slot.Reset();
    return;
  }
  if (!bHasData && pHandle->GetStatus() != FS_STATUS_COMPLETE) return;
  if (slot.m_nBuffer < 0 || !BaseSound()->IsLoaded(static_cast<uint16_t>(slot.m_nBuffer))) {
    slot.Reset();
    return;
  }
  // The start bit is gone if the sound was stopped while loading. Its buffer then stays in the
  // slot unplayed, ready for a later Play of the same sound.
  if ((slot.m_dwState & NSE_STATE_START) != 0) StartSlot(slot, &slot.m_vPos, slot.m_lAttenuation);
  // Assigned rather than combined, so the wait and start bits go and the slot is not settled
  // again.
  slot.m_dwState = NSE_STATE_DATA;
  ReleaseFileHandle(slot.m_LoadHandle);
}

void CNSeManager2::Update() {
  CBaseSound* pBase = BaseSound();
  if (pBase == nullptr || !pBase->HasDevice()) return;
  NASSERT(NIsValidVec3(m_vListenerPos));
  pBase->SetDistanceFactor(m_fDistanceFactor);
  // Sent before any slot is settled, so that sounds started below are placed against the current
  // listener.
  pBase->SetListener(m_vListenerPos.x, m_vListenerPos.y, m_vListenerPos.z, m_fListenerAngle);
  for (const auto& pSlot : m_pSeInfo)
    if (pSlot->IsWaiting()) SettleSlot(*pSlot);
  // A queued stop takes two updates, so the sound falls silent before it is cut off. At volume 0.8
  // the first pass sets the volume to 0 and keeps the request, and the next sees 0, stops the
  // sound and erases the request.
  for (auto it = m_StopRequests.begin(); it != m_StopRequests.end();) {
    CNSeInfo2* pSlot = SlotOf(*it);
    // The handle is gone if the sound was stopped directly or its slot was given to another play.
    if (pSlot == nullptr) {
      it = m_StopRequests.erase(it);
      continue;
    }
    // SetVolume refuses a slot that is stopping, so the flag is lifted for the call below and set
    // again after it.
    pSlot->m_bStopping = false;
    if (pSlot->m_fVolume <= 0.0f) {
      Stop(*it);
      it = m_StopRequests.erase(it);
    } else {
      SetVolume(*it, 0.0f);
      pSlot->m_bStopping = true;
      ++it;
    }
  }
  // Runs after settling, so a sound first started in this update already counts one step of age,
  // which StealSlot compares.
  for (const auto& pSlot : m_pSeInfo)
    if (pSlot->IsSounding()) ++pSlot->m_dwAge;
}

// Stops at once and makes the handle invalid, but leaves the buffer in the slot for reuse. A slot
// still loading only loses its wish to start, because the pending request still refers to it.
int CNSeManager2::Stop(uint32_t dwHandle) {
  CNSeInfo2* pSlot = SlotOf(dwHandle);
  if (pSlot == nullptr) return NSE_BAD_HANDLE;
  if (!HasDevice()) return NSE_NO_DEVICE;
  if (pSlot->IsSounding())
    BaseSound()->Stop(static_cast<uint16_t>(pSlot->m_nBuffer));
  else if ((pSlot->m_dwState & kWaitAndStart) == kWaitAndStart)
    pSlot->m_dwState = NSE_STATE_WAIT;
  pSlot->m_dwHandle = 0;
  pSlot->m_bStopping = false;
  return NSE_OK;
}

int CNSeManager2::RequestStop(uint32_t dwHandle) {
  CNSeInfo2* pSlot = SlotOf(dwHandle);
  if (pSlot == nullptr) return NSE_BAD_HANDLE;
  if (!HasDevice()) return NSE_NO_DEVICE;
  // A second request for the same sound succeeds without queuing the handle twice.
  if (pSlot->m_bStopping) return NSE_OK;
  if (pSlot->IsSounding()) {
    m_StopRequests.push_back(dwHandle);
    pSlot->m_bStopping = true;
  } else if ((pSlot->m_dwState & kWaitAndStart) == kWaitAndStart) {
    pSlot->m_dwState = NSE_STATE_WAIT;
  }
  return NSE_OK;
}

// Refused while a stop is queued, since a new volume would undo the silence that Update has set.
int CNSeManager2::SetVolume(uint32_t dwHandle, float fVolume) {
  CNSeInfo2* pSlot = SlotOf(dwHandle);
  if (pSlot == nullptr || pSlot->m_bStopping) return NSE_BAD_HANDLE;
  if (!HasDevice()) return NSE_NO_DEVICE;
  // Stored for a waiting slot as well, because SettleSlot starts the sound with this value.
  pSlot->m_lAttenuation = Attenuation(*pSlot, fVolume);
  pSlot->m_fVolume = fVolume;
  if (pSlot->IsSounding() && pSlot->m_nBuffer >= 0)
    BaseSound()->SetVolume(static_cast<uint32_t>(pSlot->m_nBuffer), pSlot->m_lAttenuation);
  return NSE_OK;
}

int CNSeManager2::SetPosition(uint32_t dwHandle, const CNVec3& vPos) {
  CNSeInfo2* pSlot = SlotOf(dwHandle);
  if (pSlot == nullptr || pSlot->m_bStopping) return NSE_BAD_HANDLE;
  if (!HasDevice()) return NSE_NO_DEVICE;
  const NSeTblRec* pRecord = GetRecord(pSlot->m_dwTable, pSlot->m_nIndex);
  // The flags must equal DSBPLAY_LOOPING exactly, so a record with a further play flag is refused
  // too.
  if (pRecord == nullptr || pRecord->m_dwPlayFlags != DSBPLAY_LOOPING || pRecord->m_dwMode != NSE_MODE_3D)
    return NSE_NOT_LOOPING_3D;
  pSlot->m_vPos = vPos;
  if (pSlot->IsSounding() && pSlot->m_nBuffer >= 0)
    BaseSound()->SetPosition(static_cast<uint16_t>(pSlot->m_nBuffer), vPos.x, vPos.y, vPos.z);
  return NSE_OK;
}

bool CNSeManager2::IsPlaying(uint32_t dwHandle) {
  const CNSeInfo2* pSlot = SlotOf(dwHandle);
  if (pSlot == nullptr || !HasDevice()) return false;
  // A sound still loading counts as playing, so a caller that polls right after Play does not take
  // it for finished.
  if ((pSlot->m_dwState & kWaitAndStart) == kWaitAndStart) return true;
  DWORD dwStatus = 0;
  if (pSlot->m_nBuffer < 0 ||
      FAILED(BaseSound()->GetStatus(static_cast<uint16_t>(pSlot->m_nBuffer), &dwStatus)))
    return false;
  return (dwStatus & DSBSTATUS_PLAYING) != 0;
}

// Only the change from unmuted to muted asks running sounds to stop. Unmuting lets Play work again
// but brings back no sound that was stopped.
void CNSeManager2::SetTableMute(uint32_t dwTable, bool bMute) {
  CNSeTblInfo* pTable = GetTable(dwTable);
  if (pTable == nullptr) return;
  if (bMute && !pTable->m_bMute) RequestStopTable(dwTable);
  pTable->m_bMute = bMute;
}

bool CNSeManager2::IsTableMuted(uint32_t dwTable) {
  const CNSeTblInfo* pTable = GetTable(dwTable);
  return pTable != nullptr && pTable->m_bMute;
}

void CNSeManager2::RequestStopTable(uint32_t dwTable) {
  for (const auto& pSlot : m_pSeInfo)
    if (pSlot->m_dwTable == dwTable && pSlot->m_dwHandle != 0) RequestStop(pSlot->m_dwHandle);
}

void CNSeManager2::SetTableVolume(int nTable, float fVolume) {
  if (nTable < 0 || nTable >= NSE_TABLE_VOLUME_MAX) return;
  // Ids skipped while growing get volume 0 until they are set: going from one entry straight to id
  // 3 leaves ids 1 and 2 silent.
  if (static_cast<size_t>(nTable) >= m_fTableVolume.size()) m_fTableVolume.resize(nTable + 1, 0.0f);
  m_fTableVolume[nTable] = std::clamp(fVolume, 0.0f, NVOLUME_FULL);
}

// An id with no entry uses the volume of table 0, so m_fTableVolume must never be empty.
float CNSeManager2::GetTableVolume(int nTable) const {
  if (nTable < 0 || static_cast<size_t>(nTable) >= m_fTableVolume.size()) return m_fTableVolume[0];
  return m_fTableVolume[nTable];
}

// Only stores the values, which reach the sound device in the next Update. Without a device the
// call is ignored.
void CNSeManager2::SetListener(const CNVec3* pListenerPos, float fAngle) {
  if (!HasDevice()) return;
  NASSERT(pListenerPos);
  if (pListenerPos == nullptr) return;
  m_vListenerPos = *pListenerPos;
  m_fListenerAngle = fAngle;
}

void CNSeManager2::StopAll() {
  CNFileSys* pFileSys = FileSys();
  for (const auto& pSlot : m_pSeInfo) {
    // The request has to be released before Reset, which drops the handle needed for it.
    if (pSlot->IsWaiting() && !pSlot->m_LoadHandle.IsNull() && pFileSys != nullptr)
      pFileSys->ReleaseRequest(pSlot->m_LoadHandle.Get());
    if (pSlot->IsSounding() || pSlot->IsWaiting()) ReleaseSlotBuffer(*pSlot);
    pSlot->Reset();
  }
  m_StopRequests.clear();
}

// StopAll comes first because it needs the slots to find their requests and buffers. Afterwards
// there are no slots left, so Play returns 0.
void CNSeManager2::Term() {
  StopAll();
  m_Tables.clear();
  m_Cache.Clear();
  m_Packs.Clear();
  m_pSeInfo.clear();
  m_vListenerPos = CNVec3(0, 0, 0);
  m_fListenerAngle = 0.0f;
  m_fDistanceFactor = 1.0f;
}

}  // namespace qvk
