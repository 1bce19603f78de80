// What the character state message (type 178) changes outside the network
// side: the actors, battle actors and battles of subsystem 9, the own
// character's lists, windows, sounds and effects. The game context provides
// it (CPlayStateHooksCl); every operation is pure, so an operation nobody
// wires does not build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CActorCl;
class CBtlActorCl;
class CChunkRun;

// A character of the message: its battle actor in the own battle, or its
// field actor, or both.
struct t_CharaRef {
  CBtlActorCl* m_pBattle = nullptr;
  CActorCl* m_pField = nullptr;
  bool IsValid() const { return m_pBattle != nullptr || m_pField != nullptr; }
};

// Who a chat line about a character goes to: the distance chat type.
struct t_CharaChatInfo {
  bool m_bHidden = false;
  bool m_bOwnParty = false;  // field actors: in the own actor's party
  bool m_bOwnSide = false;   // battle actors: on the own battle actor's side
};

// A recipe after record 178: whether its grade changed, the grade and name.
struct t_RecipeChange {
  bool m_bGradeChanged = false;
  int m_nGrade = 0;
  std::u16string m_Name;
};

class CCharaStateHooks {
 public:
  // The gauges of a character's status record.
  enum : int { GAUGE_FIRST = 0, GAUGE_SECOND = 1 };

  virtual ~CCharaStateHooks() = default;

  // Play data exists (the actor manager).
  virtual bool HasActorManager() = 0;
  // The play session's current floor id and battle id.
  virtual void GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) = 0;
  // Whether the battle instance exists on the floor.
  virtual bool HasBattle(uint32_t dwFloorId, uint64_t qwBattleId) = 0;
  virtual CBtlActorCl* FindBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId) = 0;
  virtual std::u16string GetName(const t_CharaRef& chara) = 0;
  virtual t_CharaChatInfo GetChatInfo(const t_CharaRef& chara) = 0;
  virtual bool IsDown(CActorCl* pActor) = 0;

  // Record runs of the lists (73 shortcut deck, 92 techniques, 97 action
  // buffs, 173 cooking recipes) starting at pHead: the decoder takes its
  // records from the run and leaves it where the walk goes on; false when
  // it fails. bOwn false: a scratch list of another character.
  virtual bool DecodeList(uint16_t ushId, bool bOwn, const t_CharaRef& chara, CChunkRun& run,
                          const uint8_t* pHead) = 0;
  // The own windows refresh (flags 1 status, 4 money, 8 techniques, 0 all).
  virtual void RefreshOwnWindows(uint32_t dwFlags) = 0;

  virtual void SetOwnStatus(const uint8_t* pWords114) = 0;
  virtual void SetOwnMoney(uint32_t dwMoney) = 0;
  virtual void SetGauge(const t_CharaRef& chara, int nGauge, int32_t nCurrent) = 0;
  virtual void SetGaugeMax(const t_CharaRef& chara, int nGauge, uint32_t dwMax) = 0;
  virtual void SetSpeedWords(const t_CharaRef& chara, uint32_t dwA, uint32_t dwB) = 0;
  // The status word that record 111 or 115 names.
  virtual void SetStatusWord(const t_CharaRef& chara, uint16_t ushRecord, uint32_t dwValue) = 0;
  // The battle actor's action speed from its speed words and base speed.
  virtual void UpdateActionSpeed(CBtlActorCl* pActor) = 0;
  virtual void SetManagerValues(uint32_t dwA, uint32_t dwB) = 0;

  // Gauge changes: the number over a battle actor with the record's flags
  // and style value, the sounds.
  virtual void ShowBattleNumber(CBtlActorCl* pActor, int nGauge, int32_t nAmount,
                                uint32_t dwFlags, uint32_t dwStyle) = 0;
  virtual void PlayDamageVoice(const t_CharaRef& chara) = 0;
  virtual void PlaySoundAt(const t_CharaRef& chara, uint32_t dwSound) = 0;
  virtual void PlayEventVoice(const t_CharaRef& chara) = 0;
  virtual void PlayBattleVoice(CBtlActorCl* pActor, uint32_t dwVoice) = 0;
  virtual void PlayUiSound(uint32_t dwSound) = 0;
  virtual void StartEffect(const t_CharaRef& chara, uint32_t dwEffect) = 0;

  // Records handed to a battle actor whole (90 action, 129), and its values:
  // the counters (0 first, 1 second) of records 121 and 123, the value of
  // record 130, the frame speed of 134 and the side of 145.
  virtual void ApplyBattleRecord(CBtlActorCl* pActor, uint16_t ushId, const uint8_t* pRecord,
                                 size_t uSize, bool bOwn) = 0;
  virtual void AddBattleCounter(CBtlActorCl* pActor, int nCounter, int32_t nValue) = 0;
  virtual void SetBattleValue(CBtlActorCl* pActor, uint32_t dwValue) = 0;
  virtual void SetFrameSpeed(CBtlActorCl* pActor, float fSpeed) = 0;
  virtual void SetSide(CBtlActorCl* pActor, uint8_t bySide) = 0;
  virtual void SetBanner(CBtlActorCl* pActor, uint32_t dwValue) = 0;
  virtual void ShowBattleText(CBtlActorCl* pActor, const std::u16string& text) = 0;
  virtual void SetResultCount(uint32_t dwCount) = 0;

  // Field actors.
  virtual void SetTarget(const t_CharaRef& chara, uint64_t qwBattleId, uint64_t qwTargetId) = 0;
  // A time of 0 or less removes the actor's lasting effect, else a non-zero
  // effect starts; the actor keeps both as its lasting effect state.
  virtual void SetLastingEffect(CActorCl* pActor, float fTime, uint32_t dwEffect) = 0;
  virtual void SetMotion(CActorCl* pActor, uint32_t dwMotion, uint16_t ushVariant) = 0;
  virtual void ShowInfoIcon(uint32_t dwIcon) = 0;
  virtual void UpdateStatusWindow() = 0;
  // The message balloon over an actor built from three messages from the
  // first one on, with the two names and the text.
  virtual void ShowMessageBalloon(CActorCl* pActor, uint32_t dwFirstMessage,
                                  const std::u16string& first, const std::u16string& second,
                                  const std::u16string& text) = 0;

  // The own lists and windows. The technique list is the own actor's list 0.
  // Every cool-down restarts empty (total 0).
  virtual void ResetTechTimers() = 0;
  // The technique of that id starts a cool-down of dwUnits 1/60 s now.
  virtual void StartTechTimer(uint32_t dwTechId, uint32_t dwUnits) = 0;
  virtual bool HasTechList() = 0;
  virtual bool HasCookingList() = 0;
  // The own recipe of that id takes the proficiency (a percentage).
  virtual t_RecipeChange SetRecipeProficiency(uint32_t dwRecipeId, float fProficiency) = 0;
  virtual void EndCooking() = 0;
  virtual void RequestRelearnList() = 0;
};
