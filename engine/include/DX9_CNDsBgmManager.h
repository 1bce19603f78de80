// The background-music service: a numbered table of tracks, one DirectShow
// graph per sounding track, 800 ms fades, a master volume and loops by
// seeking. Requests only mark a track's player; the work happens in the
// next Update, so several requests in one frame settle there together.
// Main thread only.
#pragma once

#include "DX9_CNDsBgmPlayer.h"

#include <win32.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qvk {

// States and requests of a player.
constexpr int NBGM_STOPPED = 0;
constexpr int NBGM_PLAYING = 1;
constexpr int NBGM_FADING_OUT = 3;
constexpr int NBGM_FADING_IN = 4;
constexpr int NBGM_REQ_NONE = 0;
constexpr int NBGM_REQ_PLAY = 1;
constexpr int NBGM_REQ_FADE_OUT = 3;
constexpr int NBGM_REQ_FADE_IN = 4;
// Results of GetBgmState beyond the states.
constexpr int NBGM_NOT_REGISTERED = -1;
constexpr int NBGM_NO_PLAYER = -2;
constexpr int NBGM_PENDING = 2;

// A whole table as the game hands it over: entry i is track number i.
struct t_NBgmTableEntry {
  char szFileName[MAX_PATH];
  float fVolume;
  int32_t nLoop;
  int64_t llLoopPos;  // milliseconds
};

class CNDsBgmManager {
 public:
  struct t_Track {
    int nNumber = 0;
    char szFileName[MAX_PATH] = {};
    float fVolume = 10.0f;
    bool bLoop = false;
    uint64_t qwLoopPos = 0;
  };
  // A player with the manager's bookkeeping.
  struct t_PlayerInfo : CNDsBgmPlayer {
    int nNumber = 0;
    int nState = NBGM_STOPPED;
    int nRequest = NBGM_REQ_NONE;
    float fPlayVolume = 10.0f;
    float fTrackVolume = 10.0f;
    bool bLoop = false;
    uint64_t qwLoopPos = 0;
    float fFadeLevel = 10.0f;
    uint32_t dwFadeLength = 0;
    uint32_t dwFadeElapsed = 0;
    bool bFadingOut = true;
    uint32_t dwLastTick = 0;
    float fRequestedVolume = 10.0f;
  };

  static constexpr uint32_t NBGM_FADE_TIME = 800;

  CNDsBgmManager() = default;
  ~CNDsBgmManager();
  CNDsBgmManager(const CNDsBgmManager&) = delete;
  CNDsBgmManager& operator=(const CNDsBgmManager&) = delete;

  // The renderer becomes "DirectSound: " and the description; none for null or empty.
  void SetAudioDevice(const char* pszDescription);
  bool SetMusicFolder(const char* pszFolder);
  // 0 and no change while any track has a player; else the count.
  int SetBgmTable(int nCount, const t_NBgmTableEntry* pEntries);
  // -1 for a negative number, a number with a player or a name of 260
  // characters or more; else the number.
  int AddBgm(int nBgmId, const char* pszFileName, float fVolume, bool bLoop, uint64_t qwLoopPos);
  void ClearBgmTable();
  // The first number whose file name matches ignoring ASCII case; -1.
  int FindBgmByName(const char* pszFileName) const;
  bool Play(int nNumber, bool bFadeIn, float fVolume);
  int PlayByName(const char* pszFileName, bool bFadeIn, float fVolume);
  bool FadeOut(int nNumber);
  bool FadeOutAll();
  bool StopAll();
  bool SetBgmVolume(int nNumber, float fVolume);
  void SetMasterVolume(float fVolume);
  // -1 not registered, -2 no player, 1 sounding, 2 a play pending, else 0.
  int GetBgmState(int nNumber);
  void Update();
  void ReleaseAll();

  const t_PlayerInfo* GetPlayerInfo(int nNumber) const;
  const std::string& GetRendererName() const { return m_strRenderer; }
  float GetMasterVolume() const { return m_fMasterVolume; }

 private:
  void HandleRequest(t_PlayerInfo& p);
  void AdvanceState(t_PlayerInfo& p);
  void StartTrack(t_PlayerInfo& p);
  void OpenAndPlay(t_PlayerInfo& p);
  void StartFade(t_PlayerInfo& p, bool bOut);
  void FadeStep(t_PlayerInfo& p);
  void ApplyVolume(t_PlayerInfo& p) const;
  float EffectiveVolume(const t_PlayerInfo& p) const;
  void CleanUp();

  float m_fMasterVolume = 10.0f;
  uint32_t m_dwFadeTime = NBGM_FADE_TIME;
  std::string m_strRenderer;
  std::map<int, std::unique_ptr<t_Track>> m_Tracks;
  std::map<int, std::unique_ptr<t_PlayerInfo>> m_Players;
  std::string m_strFolder;
};

}  // namespace qvk
