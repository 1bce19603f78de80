/*
 * Plays background music from a numbered table of tracks, with one player for each track in use.
 * Play and the fade calls only leave a request in the player; Update carries it out, moves fades
 * and loops forward and then removes finished players. StopAll and the volume setters act at once.
 * Players are keyed by track number and look their track up when they open it, so the table has to
 * be filled first and is not replaced while players exist.
 */
#include "DX9_CNDsBgmManager.h"

#include "Bas_GNStr.h"
#include "Dx8_NVolume.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qvk {

CNDsBgmManager::~CNDsBgmManager() {
  ReleaseAll();
}

// The name is used when a track is opened, so players already running are not affected. An empty
// name makes OpenAndPlay pass a null renderer.
void CNDsBgmManager::SetAudioDevice(const char* pszDescription) {
  m_strRenderer = pszDescription == nullptr || *pszDescription == '\0'
                      ? ""
                      : std::string("DirectSound: ") + pszDescription;
}

bool CNDsBgmManager::SetMusicFolder(const char* pszFolder) {
  m_strFolder = pszFolder ? pszFolder : "";
  return true;
}

int CNDsBgmManager::SetBgmTable(int nCount, const t_NBgmTableEntry* pEntries) {
  NASSERT(m_Players.empty());
  if (!m_Players.empty()) return 0;
  ClearBgmTable();
  for (int i = 0; i < nCount && pEntries != nullptr; ++i) {
    const t_NBgmTableEntry& e = pEntries[i];
    char szName[MAX_PATH];
    // The length is limited before copying, so a name that fills its field without a terminator is
    // not read past MAX_PATH - 1 characters.
    NStrCopyN(szName, MAX_PATH, e.szFileName, strnlen(e.szFileName, MAX_PATH - 1));
    AddBgm(i, szName, e.fVolume, e.nLoop != 0, static_cast<uint64_t>(e.llLoopPos));
  }
  return nCount;
}

// Registering a known number again overwrites its entry, but not while it has a player. Returns
// the number, or -1 if refused.
int CNDsBgmManager::AddBgm(int nBgmId, const char* pszFileName, float fVolume, bool bLoop,
                           uint64_t qwLoopPos) {
  const bool bFits = pszFileName != nullptr && std::strlen(pszFileName) < MAX_PATH;
  NASSERT(nBgmId >= 0 && m_Players.count(nBgmId) == 0 && bFits);
  if (nBgmId < 0 || m_Players.count(nBgmId) != 0 || !bFits) return -1;
  auto& pTrack = m_Tracks[nBgmId];
  if (!pTrack) pTrack.reset(new (std::nothrow) t_Track);
  if (!pTrack) {
    // operator[] has already made an empty slot. It must not stay, since FindBgmByName follows the
    // pointer of every entry.
    m_Tracks.erase(nBgmId);
    return -1;
  }
  pTrack->nNumber = nBgmId;
  NStrCopy(pTrack->szFileName, pszFileName, MAX_PATH);
  pTrack->fVolume = fVolume;
  pTrack->bLoop = bLoop;
  pTrack->qwLoopPos = qwLoopPos;
  return nBgmId;
}

void CNDsBgmManager::ClearBgmTable() {
  m_Tracks.clear();
}

int CNDsBgmManager::FindBgmByName(const char* pszFileName) const {
  if (pszFileName == nullptr) return -1;
  for (const auto& [nNumber, pTrack] : m_Tracks)
    if (_stricmp(pTrack->szFileName, pszFileName) == 0) return nNumber;
  return -1;
}

// There is one request slot for each player, so a later call replaces a request that Update has
// not yet seen. The volume is used only when the track is opened: Play on a running track does not
// change it.
bool CNDsBgmManager::Play(int nNumber, bool bFadeIn, float fVolume) {
  if (m_Tracks.count(nNumber) == 0) return false;
  auto& pPlayer = m_Players[nNumber];
  if (!pPlayer) {
    t_PlayerInfo* pPlayerInfo = new (std::nothrow) t_PlayerInfo;
    NASSERT(pPlayerInfo != 0);
    pPlayer.reset(pPlayerInfo);
    if (!pPlayer) {
      m_Players.erase(nNumber);
      return false;
    }
    pPlayer->nNumber = nNumber;
  }
  pPlayer->fRequestedVolume = fVolume;
  pPlayer->nRequest = bFadeIn ? NBGM_REQ_FADE_IN : NBGM_REQ_PLAY;
  return true;
}

int CNDsBgmManager::PlayByName(const char* pszFileName, bool bFadeIn, float fVolume) {
  const int nNumber = FindBgmByName(pszFileName);
  // The number found is returned whether or not Play succeeds.
  if (nNumber >= 0) Play(nNumber, bFadeIn, fVolume);
  return nNumber;
}

bool CNDsBgmManager::FadeOut(int nNumber) {
  const auto it = m_Players.find(nNumber);
  if (it == m_Players.end()) return false;
  it->second->nRequest = NBGM_REQ_FADE_OUT;
  return true;
}

bool CNDsBgmManager::FadeOutAll() {
  for (auto& [nNumber, p] : m_Players) p->nRequest = NBGM_REQ_FADE_OUT;
  return true;
}

bool CNDsBgmManager::StopAll() {
  for (auto& [nNumber, p] : m_Players) {
    // Request and state are both cleared so that CleanUp removes every player.
    p->nRequest = NBGM_REQ_NONE;
    p->nState = NBGM_STOPPED;
    p->Stop();
  }
  CleanUp();
  return true;
}

// Works on a player that exists; without one the call still returns true, but the value is not
// kept for a later Play.
bool CNDsBgmManager::SetBgmVolume(int nNumber, float fVolume) {
  const auto track = m_Tracks.find(nNumber);
  if (track == m_Tracks.end()) return false;
  const auto it = m_Players.find(nNumber);
  if (it != m_Players.end()) {
    it->second->fTrackVolume = track->second->fVolume;
    it->second->fPlayVolume = std::clamp(fVolume, 0.0f, NVOLUME_FULL);
    ApplyVolume(*it->second);
  }
  return true;
}

void CNDsBgmManager::SetMasterVolume(float fVolume) {
  m_fMasterVolume = fVolume;
  for (auto& [nNumber, p] : m_Players) ApplyVolume(*p);
}

int CNDsBgmManager::GetBgmState(int nNumber) {
  if (m_Tracks.count(nNumber) == 0) return NBGM_NOT_REGISTERED;
  const auto it = m_Players.find(nNumber);
  if (it == m_Players.end()) return NBGM_NO_PLAYER;
  t_PlayerInfo& p = *it->second;
  if (p.IsPlaying()) return NBGM_PLAYING;
  // Covers the time between Play and the Update that opens the track.
  if (p.nRequest == NBGM_REQ_PLAY || p.nRequest == NBGM_REQ_FADE_IN) return NBGM_PENDING;
  return NBGM_STOPPED;
}

const CNDsBgmManager::t_PlayerInfo* CNDsBgmManager::GetPlayerInfo(int nNumber) const {
  const auto it = m_Players.find(nNumber);
  return it == m_Players.end() ? nullptr : it->second.get();
}

// The factors are multiplied, so a zero in any of them silences the track whatever the others are.
float CNDsBgmManager::EffectiveVolume(const t_PlayerInfo& p) const {
  const float fVolume = p.fFadeLevel * p.fTrackVolume * p.fPlayVolume * m_fMasterVolume * 0.001f;
  return std::clamp(fVolume, 0.0f, NVOLUME_FULL);
}

void CNDsBgmManager::ApplyVolume(t_PlayerInfo& p) const {
  p.SetVolume(EffectiveVolume(p));
}

// Requests come first, so a fade begun in this call is already advanced by it. Players are removed
// only at the end, because erasing inside these loops would invalidate their iterators.
void CNDsBgmManager::Update() {
  for (auto& [nNumber, p] : m_Players) HandleRequest(*p);
  for (auto& [nNumber, p] : m_Players) AdvanceState(*p);
  CleanUp();
}

void CNDsBgmManager::HandleRequest(t_PlayerInfo& p) {
  const int nState = p.nState;
  switch (p.nRequest) {
    case NBGM_REQ_PLAY:
      if (nState == NBGM_STOPPED) return StartTrack(p);
      p.nRequest = NBGM_REQ_NONE;
      // Play during a fade-out brings the track back to full level at once without reopening it.
      // During a fade-in the request is dropped and the fade goes on.
      if (nState == NBGM_FADING_OUT) {
        p.nState = NBGM_PLAYING;
        p.fFadeLevel = NVOLUME_FULL;
        ApplyVolume(p);
      }
      return;
    case NBGM_REQ_FADE_OUT:
      if (nState == NBGM_PLAYING || nState == NBGM_FADING_IN) return StartFade(p, true);
      p.nRequest = NBGM_REQ_NONE;
      // A fade-out that arrives before the track was started has replaced the play request, so the
      // player ends here and CleanUp removes it.
      if (nState == NBGM_STOPPED) p.Stop();
      return;
    case NBGM_REQ_FADE_IN:
      if (nState == NBGM_STOPPED || nState == NBGM_FADING_OUT) return StartFade(p, false);
      p.nRequest = NBGM_REQ_NONE;
      return;
    default:
      return;
  }
}

void CNDsBgmManager::StartTrack(t_PlayerInfo& p) {
  p.nRequest = NBGM_REQ_NONE;
  p.nState = NBGM_PLAYING;
  p.fFadeLevel = NVOLUME_FULL;
  // Must come last: on failure it sets the state back to NBGM_STOPPED, which the lines above would
  // otherwise overwrite, and it applies the fade level just set.
  OpenAndPlay(p);
}

void CNDsBgmManager::OpenAndPlay(t_PlayerInfo& p) {
  const auto it = m_Tracks.find(p.nNumber);
  if (it == m_Tracks.end()) {
    p.nState = NBGM_STOPPED;
    return;
  }
  const t_Track& track = *it->second;
  p.fPlayVolume = p.fRequestedVolume;
  p.fTrackVolume = track.fVolume;
  p.bLoop = track.bLoop;
  p.qwLoopPos = track.qwLoopPos;
  char szPath[MAX_PATH];
  NMakePath(szPath, MAX_PATH, m_strFolder.c_str(), track.szFileName);
  const bool bOpen = p.Open(szPath, m_strRenderer.empty() ? nullptr : m_strRenderer.c_str());
  NASSERT(bOpen);
  if (!bOpen) {
    p.nRequest = NBGM_REQ_NONE;
    p.nState = NBGM_STOPPED;
    return;
  }
  // Set before Run so that the first sound already has the right level; a track that fades in
  // starts silent.
  ApplyVolume(p);
  p.Run();
}

// A fade starts from its fresh state (silence into a new track, or full
// level out of a playing one) or turns round at the present level.
void CNDsBgmManager::StartFade(t_PlayerInfo& p, bool bOut) {
  const int nOld = p.nState;
  p.nRequest = NBGM_REQ_NONE;
  p.nState = bOut ? NBGM_FADING_OUT : NBGM_FADING_IN;
  p.bFadingOut = bOut;
  p.dwFadeLength = m_dwFadeTime;
  if (nOld == (bOut ? NBGM_PLAYING : NBGM_STOPPED)) {
    p.fFadeLevel = bOut ? NVOLUME_FULL : 0.0f;
    p.dwFadeElapsed = 0;
    if (!bOut) OpenAndPlay(p);
  } else {
    // Mirrors the time so that the level does not jump. 500 ms into a fade-in of 2000 ms the level
    // is a quarter; turned round, the elapsed time is 1500 ms, which is a quarter for a fade-out
    // too.
    p.dwFadeElapsed = p.dwFadeLength - p.dwFadeElapsed;
  }
  p.dwLastTick = timeGetTime();
}

void CNDsBgmManager::FadeStep(t_PlayerInfo& p) {
  const uint32_t dwNow = timeGetTime();
  // The unsigned difference stays right when timeGetTime wraps round: from 0xFFFFFFF0 to 0x10 it
  // is 32 ms.
  p.dwFadeElapsed += dwNow - p.dwLastTick;
  p.dwLastTick = dwNow;
  // A fade length of 0 fails this test and ends the fade at once, so the division below never sees
  // a zero.
  if (p.dwFadeElapsed < p.dwFadeLength) {
    // x is the distance from full level in time. At 500 of 2000 ms a fade-out has x = 500 and
    // three quarters of the level, a fade-in x = 1500 and one quarter.
    const uint32_t x = p.bFadingOut ? p.dwFadeElapsed : p.dwFadeLength - p.dwFadeElapsed;
    p.fFadeLevel = (1.0f - static_cast<float>(x) / static_cast<float>(p.dwFadeLength)) * NVOLUME_FULL;
    ApplyVolume(p);
  } else if (p.bFadingOut) {
    p.SetVolume(0.0f);
    p.nRequest = NBGM_REQ_NONE;
    p.nState = NBGM_STOPPED;
    p.Stop();
  } else {
    p.fFadeLevel = NVOLUME_FULL;
    ApplyVolume(p);
    p.nRequest = NBGM_REQ_NONE;
    p.nState = NBGM_PLAYING;
  }
}

void CNDsBgmManager::AdvanceState(t_PlayerInfo& p) {
  if (p.nState == NBGM_PLAYING) {
    if (p.GetPlayState() != NBGM_PLAY_END) return;
    if (p.bLoop) {
      // The state stays NBGM_PLAYING, so the track loops each time its end is reported.
      p.Seek(p.qwLoopPos);
    } else {
      p.nState = NBGM_STOPPED;
      p.Stop();
    }
  } else if (p.nState == NBGM_FADING_OUT || p.nState == NBGM_FADING_IN) {
    FadeStep(p);
  }
}

void CNDsBgmManager::CleanUp() {
  for (auto it = m_Players.begin(); it != m_Players.end();) {
    // A stopped player with an open request is still waiting for Update to start it and must stay.
    if (it->second->nState == NBGM_STOPPED && it->second->nRequest == NBGM_REQ_NONE) {
      it->second->Stop();
      it = m_Players.erase(it);
    } else {
      ++it;
    }
  }
}

void CNDsBgmManager::ReleaseAll() {
  for (auto& [nNumber, p] : m_Players) {
    p->Stop();
    // This wait is made for each player in turn, so the call takes longer the more of them there
    // are.
    Sleep(1);
    p->Stop();
  }
  m_Players.clear();
  ClearBgmTable();
}

}  // namespace qvk
