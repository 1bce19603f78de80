/*
 * Stands between the game and the engine's sound object, which Init stores and Term forgets
 * without deleting. Music passes through two records: RequestBgm fills m_Pending and starts fading
 * m_Current, and StepBgm, driven by Update, later starts the pending track and makes it current.
 * Effects reach the engine at once through PlayAt or wait in a queue that Update counts down.
 * Volumes are kept in percent and converted when they are sent on.
 */
#include "CGameSoundCl.h"

#include "CActorCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CPlaySessionCl.h"
#include "Ui/CGWUISystem.h"

#include <DX9_CNDsBgmManager.h>
#include <Dx8_CNSeManager2.h>
#include <Gam_CNGameSound2.h>
#include <Sys_CNVec.h>
#include <win32.h>

#include <algorithm>
#include <utility>

namespace {

// Top of the volume scale handed to the engine; 100 percent maps to it.
constexpr float kFullVolume = 10.0f;
constexpr uint32_t kEffectTable = 0;
constexpr uint32_t kVoice1Table = 1;
constexpr uint32_t kVoice2Table = 2;

// UI sound id, then row in the effect table. Rows may repeat: ids 0 and 6 share row 141.
constexpr std::pair<int, int> kUISounds[] = {{0, 141}, {1, 191}, {2, 112}, {3, 142}, {4, 140},
                                             {5, 143}, {6, 141}, {7, 142}, {8, 118}, {9, 138}};

constexpr const char* kBattleMusic[CGameSoundCl::kBattleMusicCount] = {
    "MSC_ORVANDE_BATTLE.dat", "MSC_ORVANDE_BATTLE.dat", "MSC_MIDDLE_BOSS1.dat",   "MSC_MIDDLE_BOSS2.dat",
    "MSC_ORVANDE_BATTLE.dat", "MSC_ORVANDE_BATTLE.dat", "MSC_ORVANDE_BATTLE.dat"};

int32_t ClampPercent(int32_t nPercent) { return std::clamp(nPercent, 0, 100); }

}  // namespace

// The names are ready from construction on, independent of Init.
CGameSoundCl::CGameSoundCl() { m_Names.Build(); }

bool CGameSoundCl::Init(qvk::CNGameSound2* pSound, CGWUISystem* pUISystem, bool bBgm, bool bSe, bool bVoice) {
  if (pSound == nullptr) return false;
  m_dwFrame = 0;
  // Without a fresh stamp the first Update would take the time before Init off the delays queued
  // since.
  m_dwLastUpdate = timeGetTime();
  m_pSound = pSound;
  m_bBgm = bBgm;
  m_bSe = bSe;
  m_bVoice1 = m_bVoice2 = bVoice;
  m_bVoiceMe = m_bVoiceParty = true;
  m_Current.Clear();
  m_Pending.Clear();
  m_Queue.clear();
  m_bInit = true;
  if (pUISystem != nullptr)
    for (const auto& [id, sound] : kUISounds) pUISystem->RegisterUISound(id, kEffectTable, sound);
  return true;
}

void CGameSoundCl::Term() {
  // Must come before m_pSound is cleared, since the stop goes through that pointer.
  StopAllBgm();
  m_pSound = nullptr;
  m_Current.Clear();
  m_Pending.Clear();
  m_Queue.clear();
  m_bInit = false;
}

qvk::CNSeManager2* CGameSoundCl::GetSeManager() const {
  return m_pSound != nullptr ? m_pSound->m_pSeManager : nullptr;
}

qvk::CNDsBgmManager* CGameSoundCl::GetBgmManager() const {
  return m_pSound != nullptr ? m_pSound->m_pBgmManager : nullptr;
}

float CGameSoundCl::EngineVolume(int32_t nMaster, int32_t nChannel) {
  // Master 50 and channel 80 give 0.5 * 0.8 * 10 = 4. Inputs are clamped first, so 120 counts as
  // 100.
  return static_cast<float>(ClampPercent(nMaster)) / 100.0f * static_cast<float>(ClampPercent(nChannel)) / 100.0f *
         kFullVolume;
}

void CGameSoundCl::Update() {
  const uint32_t dwNow = timeGetTime();
  // Runs whether or not music is on, because the queue holds effects. The unsigned difference
  // stays right when the timer wraps.
  RunQueue(dwNow - m_dwLastUpdate);
  if (m_bInit && m_bBgm) StepBgm();
  m_dwLastUpdate = dwNow;
  ++m_dwFrame;
}

void CGameSoundCl::RunQueue(uint32_t dwElapsed) {
  qvk::CNSeManager2* pSe = GetSeManager();
  const qvk::CNVec3 origin(0.0f, 0.0f, 0.0f);
  std::vector<t_DelayedSe> kept;
  for (t_DelayedSe entry : m_Queue) {
    // With 20 ms elapsed, a delay of 450 becomes 430, while one of exactly 20 is due now. A due
    // entry is dropped when there is no effect manager, so it cannot sound late.
    if (entry.dwDelay > dwElapsed) {
      entry.dwDelay -= dwElapsed;
      kept.push_back(entry);
    } else if (pSe != nullptr) {
      pSe->Play(entry.dwTable, static_cast<int>(entry.dwSoundId), &origin, kFullVolume, 0);
    }
  }
  m_Queue = std::move(kept);
}

// The kind means different things in the two records: in m_Pending it tells what was asked for, 0
// being no request; in m_Current it is 0 for a playing track and kBgmFading for one on its way
// out.
void CGameSoundCl::StepBgm() {
  qvk::CNDsBgmManager* pBgm = GetBgmManager();
  if (pBgm == nullptr) return;
  if (m_Current.dwKind == kBgmFading && pBgm->GetBgmState(m_Current.nHandle) < 1) m_Current.Clear();
  if (m_Pending.dwKind == 0) return;
  // A request for the track already current takes over its handle and changes only the volume, so
  // the music does not start again. This also covers a track asked for again during its fade.
  if (m_Pending.strName == m_Current.strName) {
    m_Pending.nHandle = m_Current.nHandle;
    if (m_Pending.nHandle >= 0)
      pBgm->SetBgmVolume(m_Pending.nHandle, static_cast<float>(m_Pending.dwVolume) * 0.1f);
  } else if (m_Pending.dwKind == kBgmField && m_Current.dwKind != 0) {
    return;  // the old field track is still fading out
  } else {
    const int nHandle = pBgm->PlayByName(m_Pending.strName.c_str(), m_Pending.dwKind == kBgmField,
                                         static_cast<float>(m_Pending.dwVolume) * 0.1f);
    // A track that cannot start loses its request, so it is tried once and not again in each
    // frame.
    if (nHandle == -1) m_Pending.Clear();
    m_Pending.nHandle = nHandle;
  }
  m_Current = m_Pending;
  // Kind 0 marks the track as playing; clearing the request below keeps the next step from
  // handling it twice.
  m_Current.dwKind = 0;
  m_Pending.Clear();
}

bool CGameSoundCl::RequestBgm(const char* pszName, uint32_t dwVolume, uint32_t dwKind) {
  // A newer request replaces one still waiting, so only the last one asked for between two steps
  // is played.
  m_Pending.Clear();
  m_Pending.dwKind = dwKind;
  m_Pending.strName = pszName != nullptr ? pszName : "";
  m_Pending.dwVolume = dwVolume;
  // Nothing needs fading when no track is current, the same one is wanted or the handle is
  // negative; StepBgm then handles the request alone.
  if (m_Current.strName.empty() || m_Current.strName == m_Pending.strName || m_Current.nHandle < 0) return true;
  if (qvk::CNDsBgmManager* pBgm = GetBgmManager()) pBgm->FadeOut(m_Current.nHandle);
  m_Current.dwKind = kBgmFading;
  return true;
}

std::string CGameSoundCl::NormaliseMusicName(const std::string& strName) {
  std::string name = strName;
  // An empty name stays empty instead of becoming ".dat". Otherwise "town.wma" and "town" both
  // give "town.dat", and "town.ogg" stays as it is.
  if (name.empty()) return name;
  if (const size_t at = name.find(".wma"); at != std::string::npos)
    name.erase(at, 4).append(".dat");
  else if (name.find('.') == std::string::npos)
    name.append(".dat");
  return name;
}

void CGameSoundCl::PlayFieldBgm() {
  const CGameContextCl* pContext = GetGameContext();
  if (!m_bInit || !m_bBgm || m_pSound == nullptr || pContext == nullptr || pContext->m_pMyCharaData == nullptr ||
      pContext->m_pMyCharaData->m_pInfo == nullptr)
    return;
  // A missing floor manager or session does not end the call: the floor serves only to detect a
  // disaster, and the description below supplies the usual track.
  const CFloorCl* pFloor = pContext->m_pFloorManager != nullptr && pContext->m_pPlaySession != nullptr
                               ? pContext->m_pFloorManager->FindFloor(pContext->m_pPlaySession->m_dwFloorId)
                               : nullptr;
  if (pFloor != nullptr && pFloor->m_dwDisasterId != 0) {
    RequestBgm("MSC_CRISIS.dat", 100, kBgmField);
    return;
  }
  const t_FloorDesc& desc = pContext->m_pMyCharaData->m_pInfo->m_FloorDesc;
  RequestBgm(NormaliseMusicName(desc.strMusic).c_str(), desc.dwMusicVolume, kBgmField);
}

void CGameSoundCl::PlayBattleBgm() {
  if (!m_bInit || !m_bBgm) return;
  RequestBgm(kBattleMusic[0], 100, kBgmBattle);
}

void CGameSoundCl::SetBgmEnable(bool bOn) {
  // The old state is kept because only a real change acts: switching on what is already on must
  // not restart the music.
  const bool bWasOn = m_bBgm;
  m_bBgm = bOn;
  if (!bOn && bWasOn && m_pSound != nullptr) {
    m_pSound->StopAllBgm();
    m_Current.Clear();
    m_Pending.Clear();
  }
  if (!bOn || bWasOn) return;
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr) return;
  // Music requested while the switch was off was never recorded, so the track is picked anew from
  // the present scene.
  if (pContext->m_pMyCharaData->m_dwBattleScene != 0)
    PlayBattleBgm();
  else
    PlayFieldBgm();
}

int32_t CGameSoundCl::PlayBgmByName(const char* pszName) {
  if (!m_bInit || !m_bBgm || m_pSound == nullptr || pszName == nullptr) return -1;
  return m_pSound->PlayBgmByName(pszName, false);
}

int32_t CGameSoundCl::PlayBgmById(int32_t nTrack) {
  if (!m_bInit || !m_bBgm || m_pSound == nullptr) return -1;
  return m_pSound->PlayBgm(nTrack, false);
}

bool CGameSoundCl::StopBgmById(int32_t nTrack) {
  if (!m_bInit || !m_bBgm) return false;
  qvk::CNDsBgmManager* pBgm = GetBgmManager();
  return pBgm != nullptr && pBgm->FadeOut(nTrack);
}

void CGameSoundCl::FadeOutAllBgm() {
  if (!m_bInit || !m_bBgm) return;
  // The records go too, or StepBgm would start a waiting track after the fade.
  m_Current.Clear();
  m_Pending.Clear();
  if (m_pSound != nullptr) m_pSound->FadeOutAllBgm();
}

// Unlike FadeOutAllBgm this ignores the music switch and m_bInit, so Term can stop music in any
// state.
void CGameSoundCl::StopAllBgm() {
  m_Current.Clear();
  m_Pending.Clear();
  if (m_pSound != nullptr) m_pSound->StopAllBgm();
}

void CGameSoundCl::ApplyTableMute(uint32_t dwTable, bool bOn) {
  // The engine takes a mute flag, the reverse of the enable flag: on sends false.
  if (qvk::CNSeManager2* pSe = GetSeManager()) pSe->SetTableMute(dwTable, !bOn);
}

void CGameSoundCl::SetSeEnable(bool bOn) {
  m_bSe = bOn;
  ApplyTableMute(kEffectTable, bOn);
}

void CGameSoundCl::SetVoice1Enable(bool bOn) {
  m_bVoice1 = bOn;
  ApplyTableMute(kVoice1Table, bOn);
}

void CGameSoundCl::SetVoice2Enable(bool bOn) {
  m_bVoice2 = bOn;
  ApplyTableMute(kVoice2Table, bOn);
}

void CGameSoundCl::ApplyTableVolume(uint32_t dwTable, int32_t nChannel) {
  if (qvk::CNSeManager2* pSe = GetSeManager())
    pSe->SetTableVolume(static_cast<int>(dwTable), EngineVolume(m_nMaster, nChannel));
}

void CGameSoundCl::SetMasterVolume(int32_t nPercent) {
  m_nMaster = ClampPercent(nPercent);
  if (m_pSound == nullptr) return;
  // Each channel's engine volume contains the master, so all four are sent again. Without a sound
  // object the master is only stored.
  SetBgmVolume(m_nBgm);
  SetSeVolume(m_nSe);
  SetVoice1Volume(m_nVoice1);
  SetVoice2Volume(m_nVoice2);
}

void CGameSoundCl::SetBgmVolume(int32_t nPercent) {
  m_nBgm = ClampPercent(nPercent);
  if (qvk::CNDsBgmManager* pBgm = GetBgmManager()) pBgm->SetMasterVolume(EngineVolume(m_nMaster, m_nBgm));
}

void CGameSoundCl::SetSeVolume(int32_t nPercent) {
  m_nSe = ClampPercent(nPercent);
  ApplyTableVolume(kEffectTable, m_nSe);
}

void CGameSoundCl::SetVoice1Volume(int32_t nPercent) {
  m_nVoice1 = ClampPercent(nPercent);
  ApplyTableVolume(kVoice1Table, m_nVoice1);
}

void CGameSoundCl::SetVoice2Volume(int32_t nPercent) {
  m_nVoice2 = ClampPercent(nPercent);
  ApplyTableVolume(kVoice2Table, m_nVoice2);
}

// Shared last step of the immediate effect calls. It checks only for the manager; the switches are
// the callers' task.
uint32_t CGameSoundCl::PlayAt(uint32_t dwTable, uint32_t dwSoundId, const qvk::CNVec3& pos) {
  qvk::CNSeManager2* pSe = GetSeManager();
  return pSe != nullptr ? pSe->Play(dwTable, static_cast<int>(dwSoundId), &pos, kFullVolume, 0) : 0;
}

uint32_t CGameSoundCl::PlaySe(uint32_t dwSoundId) {
  return PlayTableSe(kEffectTable, dwSoundId);
}

uint32_t CGameSoundCl::PlayTableSe(uint32_t dwTable, uint32_t dwSoundId) {
  if (!IsSeEnabled()) return 0;
  return PlayAt(dwTable, dwSoundId, qvk::CNVec3(0.0f, 0.0f, 0.0f));
}

uint32_t CGameSoundCl::PlaySeAtActor(const CActorCl* pActor, uint32_t dwSoundId) {
  return pActor != nullptr ? PlaySeAtPoint(pActor->m_fWorldX, pActor->m_fWorldY, dwSoundId) : 0;
}

uint32_t CGameSoundCl::PlaySeAtPoint(float x, float y, uint32_t dwSoundId) {
  if (!IsSeEnabled()) return 0;
  return PlayAt(kEffectTable, dwSoundId, qvk::CNVec3(x, y, 0.0f));
}

uint32_t CGameSoundCl::PlayNamedSound(const char* pszName) {
  int nTable = -1;
  int nRow = -1;
  if (!m_Names.Find(pszName, &nTable, &nRow)) return 0;
  // Only the two voice tables may play by name, each under its own switch; a name found in another
  // table gives 0.
  const bool bAllowed = nTable == static_cast<int>(kVoice1Table)   ? IsVoice1Enabled()
                        : nTable == static_cast<int>(kVoice2Table) ? m_bInit && GetSeManager() != nullptr && m_bVoice2
                                                                   : false;
  if (!bAllowed) return 0;
  // Using the listener's own x and y keeps the voice centred wherever the listener stands; only
  // the height differs.
  const qvk::CNVec3& listener = GetSeManager()->GetListenerPos();
  return PlayAt(static_cast<uint32_t>(nTable), static_cast<uint32_t>(nRow), qvk::CNVec3(listener.x, listener.y, 0.0f));
}

void CGameSoundCl::StopSe(uint32_t dwHandle) {
  qvk::CNSeManager2* pSe = GetSeManager();
  // Handle 0 is what the play calls return when nothing played, so their result can be passed here
  // unchecked.
  if (pSe != nullptr && dwHandle != 0) pSe->RequestStop(dwHandle);
}

void CGameSoundCl::SetListenerPos(float x, float y) {
  if (!IsSeEnabled()) return;
  // The listener sits kListenerHeight above the plane in which PlaySeAtPoint places its sounds.
  const qvk::CNVec3 pos(x, y, kListenerHeight);
  GetSeManager()->SetListener(&pos, GetSeManager()->GetListenerAngle());
}

bool CGameSoundCl::QueueSe(uint32_t dwSoundId, uint32_t dwDelayMs) {
  if (!IsSeEnabled()) return false;
  // The next Update takes off all the time since the previous one, so the delay in effect counts
  // from the last Update before this call.
  m_Queue.push_back({kEffectTable, dwSoundId, dwDelayMs});
  return true;
}

// With an Update each 16 ms, 28 steps take off 448 of the 450 ms and the 29th plays the sound.
void CGameSoundCl::PlayBattleEndJingle() { QueueSe(310, 450); }

CGameSoundCl* GetGameSound() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pGameSound : nullptr;
}

uint32_t PlaySoundByName(const char* pszName) {
  CGameSoundCl* pSound = GetGameSound();
  // Null and empty names end here with 0, the same answer as for an unknown name or no sound
  // object.
  return pSound != nullptr && pszName != nullptr && pszName[0] != '\0' ? pSound->PlayNamedSound(pszName) : 0;
}

void StopSoundByHandle(uint32_t dwHandle) {
  if (CGameSoundCl* pSound = GetGameSound()) pSound->StopSe(dwHandle);
}
