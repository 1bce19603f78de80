// The game's one front over the engine's sound object: the player's sound
// switches and volumes (percent), the field and battle music through a
// current and a pending slot, sound effects with and without a position and
// effects that play after a delay. Tables double as channels: 0 effects,
// 1 battle voices, 2 event voices. Without a bound sound object every play
// does nothing while the setters still store their values. Main thread only.
#pragma once

#include "CGameSndIdMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvk {
class CNGameSound2;
class CNSeManager2;
class CNDsBgmManager;
class CNVec3;
}  // namespace qvk
class CActorCl;
class CBtlActorCl;
class CGWUISystem;
struct t_VoiceSpeaker;

// A music slot; kind in the pending slot: 0 none, 1 field, 2 battle; in the
// current slot: 0 normal, kFading while it fades out for a new track.
struct t_BgmSlot {
  uint32_t dwKind = 0;
  std::string strName;
  int32_t nHandle = -1;
  uint32_t dwVolume = 0;  // percent of the track's own volume
  void Clear() { *this = t_BgmSlot{}; }
};

// A sound effect waiting for its delay.
struct t_DelayedSe {
  uint32_t dwTable;
  uint32_t dwSoundId;
  uint32_t dwDelay;  // ms
};

class CGameSoundCl {
 public:
  static constexpr uint32_t kBgmFading = 0x1000;
  static constexpr uint32_t kBgmField = 1;
  static constexpr uint32_t kBgmBattle = 2;
  static constexpr float kListenerHeight = -60.0f;
  static constexpr int kBattleMusicCount = 7;

  CGameSoundCl();
  CGameSoundCl(const CGameSoundCl&) = delete;
  CGameSoundCl& operator=(const CGameSoundCl&) = delete;

  // False, nothing changed, without a sound object; registers the UI sounds
  // when a UI system is given.
  bool Init(qvk::CNGameSound2* pSound, CGWUISystem* pUISystem, bool bBgm, bool bSe, bool bVoice);
  // Stops every track and unbinds the sound object.
  void Term();
  // Once a frame in the play and battle main tasks: the delayed effects,
  // then the music slots.
  void Update();

  void SetBgmEnable(bool bOn);
  void SetSeEnable(bool bOn);
  void SetVoice1Enable(bool bOn);
  void SetVoice2Enable(bool bOn);
  void SetVoiceMeEnable(bool bOn) { m_bVoiceMe = bOn; }
  void SetVoicePartyEnable(bool bOn) { m_bVoiceParty = bOn; }
  // Percent, clamped to 0-100; the engine gets master x channel / 10,000 x 10.0.
  void SetMasterVolume(int32_t nPercent);
  void SetBgmVolume(int32_t nPercent);
  void SetSeVolume(int32_t nPercent);
  void SetVoice1Volume(int32_t nPercent);
  void SetVoice2Volume(int32_t nPercent);
  // The engine volume (0.0-10.0) of a channel volume under the master volume.
  static float EngineVolume(int32_t nMaster, int32_t nChannel);

  bool IsBgmOn() const { return m_bInit && m_bBgm; }
  bool IsSeEnabled() const { return m_bInit && GetSeManager() != nullptr && m_bSe; }
  bool IsVoice1Enabled() const { return m_bInit && GetSeManager() != nullptr && m_bVoice1; }
  bool IsBgmEnabled() const { return m_bBgm; }
  bool IsVoice2Enabled() const { return m_bVoice2; }
  // The stored switches alone.
  bool IsSeSwitchOn() const { return m_bSe; }
  bool IsVoice1SwitchOn() const { return m_bVoice1; }
  bool IsVoiceMeSwitchOn() const { return m_bVoiceMe; }
  bool IsVoicePartySwitchOn() const { return m_bVoiceParty; }
  // Null without a bound sound object.
  qvk::CNSeManager2* GetSeManager() const;

  // Music by the slots: a different track fades the current one out first.
  bool RequestBgm(const char* pszName, uint32_t dwVolume, uint32_t dwKind);
  // The floor's music, "MSC_CRISIS.dat" while a disaster is in force.
  void PlayFieldBgm();
  // The battle music; index 0 while battles keep no music index.
  void PlayBattleBgm();
  // A track at once, bypassing the slots (the title, the server's music);
  // its number or -1.
  int32_t PlayBgmByName(const char* pszName);
  int32_t PlayBgmById(int32_t nTrack);
  // Asks the track's player to fade out; false when the music is off or
  // the track has no player.
  bool StopBgmById(int32_t nTrack);
  void FadeOutBgm(int32_t nTrack) { StopBgmById(nTrack); }
  void FadeOutAllBgm();
  void StopAllBgm();
  // The music file name of a floor description's name: ".wma" becomes
  // ".dat", a name without extension gets ".dat".
  static std::string NormaliseMusicName(const std::string& strName);

  // Sound effects of table 0; the handle or 0.
  uint32_t PlaySe(uint32_t dwSoundId);
  uint32_t PlayJingleBad() { return PlaySe(148); }
  uint32_t PlaySeKansei() { return PlaySe(191); }
  uint32_t PlayJingleBattle() { return PlaySe(151); }
  uint32_t PlaySeAtActor(const CActorCl* pActor, uint32_t dwSoundId);
  // A sound effect of table 0 at a point of the battle field or the field.
  uint32_t PlaySeAtPoint(float x, float y, uint32_t dwSoundId);
  // A sound of any table at the origin, under the conditions of PlaySe.
  uint32_t PlayTableSe(uint32_t dwTable, uint32_t dwSoundId);
  // A named sound of table 1 or 2 at the listener.
  uint32_t PlayNamedSound(const char* pszName);
  void StopSe(uint32_t dwHandle);
  void SetListenerPos(float x, float y);
  bool QueueSe(uint32_t dwSoundId, uint32_t dwDelayMs);
  void PlayBattleEndJingle();
  // The battle voices (in CGameSoundClVoice.cpp), on voice channel 1 at the
  // speaker's point, each the handle or 0. Only the own character (its own
  // voice switch), party NPCs and other players (the party voice switch)
  // speak; a battle speaker keeps the voice's handle and kind.
  // A damage line, unless the speaker's current voice may not be cut.
  uint32_t PlayDamageVoice(CBtlActorCl* pActor);
  // The line of an action's part; it cuts a damage voice.
  uint32_t PlayActionPartVoice(CBtlActorCl* pActor);
  // An attack line by the action part's attack type.
  uint32_t PlayAttackVoice(CBtlActorCl* pActor, int32_t nAttackType);
  // The line of the number; 0 plays nothing.
  uint32_t PlayVoiceById(CBtlActorCl* pActor, int32_t nVoice);
  // The event line of the battle actor (stopping its current voice), else
  // of the field actor.
  uint32_t PlayEventVoice(CBtlActorCl* pBattle, const CActorCl* pField);
  // Whether a voice of the kind may start now over the actor's current one
  // (cutting it where the rules say so).
  bool CanInterruptVoice(CBtlActorCl* pActor, int32_t nKind);
  // The own character's voice at the battle's end: by its gauge, or a party
  // companion's line; it plays 1,299 ms later without a position.
  void PlayBattleEndVoice(CBtlActorCl& own);

  const t_BgmSlot& GetCurrentBgm() const { return m_Current; }
  const t_BgmSlot& GetPendingBgm() const { return m_Pending; }
  const std::vector<t_DelayedSe>& GetQueue() const { return m_Queue; }
  int32_t GetMasterVolume() const { return m_nMaster; }
  int32_t GetBgmVolume() const { return m_nBgm; }
  int32_t GetSeVolume() const { return m_nSe; }
  int32_t GetVoice1Volume() const { return m_nVoice1; }
  int32_t GetVoice2Volume() const { return m_nVoice2; }
  bool IsInitialised() const { return m_bInit; }
  uint32_t GetFrameCount() const { return m_dwFrame; }

 private:
  qvk::CNDsBgmManager* GetBgmManager() const;
  uint32_t PlayAt(uint32_t dwTable, uint32_t dwSoundId, const qvk::CNVec3& pos);
  void ApplyTableVolume(uint32_t dwTable, int32_t nChannel);
  void ApplyTableMute(uint32_t dwTable, bool bOn);
  void RunQueue(uint32_t dwElapsed);
  bool MaySpeak(const t_VoiceSpeaker& speaker) const;
  uint32_t Speak(const t_VoiceSpeaker& speaker, const std::string& name, int32_t nKind);
  void StepBgm();

  uint32_t m_dwFrame = 0;
  uint32_t m_dwLastUpdate = 0;
  qvk::CNGameSound2* m_pSound = nullptr;
  bool m_bInit = false;
  bool m_bBgm = true;
  bool m_bSe = true;
  bool m_bVoice1 = true;
  bool m_bVoice2 = true;
  bool m_bVoiceMe = true;
  bool m_bVoiceParty = true;
  int32_t m_nMaster = 50;
  int32_t m_nBgm = 100;
  int32_t m_nSe = 100;
  int32_t m_nVoice1 = 100;
  int32_t m_nVoice2 = 100;
  t_BgmSlot m_Current;
  t_BgmSlot m_Pending;
  std::vector<t_DelayedSe> m_Queue;
  CGameSndIdMap m_Names;
};

// The voice names' head of a character-kind record (its body, voice type
// and type id): "C01" or "C11" for the companions, "BM" or "BW" with
// "001_" to "003_" for the others, empty when the body has no voices.
std::string GetVoicePrefix(const uint32_t (&adwKind)[6]);

// The game sound of the running process's game context; null without one.
CGameSoundCl* GetGameSound();
// A named voice through the running game sound; its handle, or 0 when it
// does not play (no game sound, unknown name, voices off).
uint32_t PlaySoundByName(const char* pszName);
void StopSoundByHandle(uint32_t dwHandle);
