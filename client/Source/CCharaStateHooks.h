// What the character state message (type 178) changes outside the network
// side: the actors, battle actors and battles of subsystem 9, the own
// character's lists, windows, sounds and effects. The game context provides
// it once those owners exist; every operation does nothing (or answers as
// if its owner were absent) by default.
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
  virtual bool HasActorManager() { return false; }
  // The play session's current floor id and battle id.
  virtual void GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) {
    dwFloorId = 0;
    qwBattleId = 0;
  }
  // Whether the battle instance exists on the floor.
  virtual bool HasBattle(uint32_t /*dwFloorId*/, uint64_t /*qwBattleId*/) { return false; }
  virtual CBtlActorCl* FindBattleActor(uint32_t /*dwFloorId*/, uint64_t /*qwBattleId*/, uint64_t /*qwId*/) {
    return nullptr;
  }
  virtual std::u16string GetName(const t_CharaRef& /*chara*/) { return {}; }
  virtual t_CharaChatInfo GetChatInfo(const t_CharaRef& /*chara*/) { return {}; }
  virtual bool IsDown(CActorCl* /*pActor*/) { return false; }

  // Record runs of the lists (73 shortcut deck, 92 techniques, 97 action
  // buffs, 173 cooking recipes) starting at pHead: the decoder takes its
  // records from the run and leaves it where the walk goes on; false when
  // it fails. bOwn false: a scratch list of another character.
  virtual bool DecodeList(uint16_t /*ushId*/, bool /*bOwn*/, const t_CharaRef& /*chara*/, CChunkRun& /*run*/,
                          const uint8_t* /*pHead*/) {
    return true;
  }
  // The own windows refresh (flags 1 status, 4 money, 8 techniques, 0 all).
  virtual void RefreshOwnWindows(uint32_t /*dwFlags*/) {}

  virtual void SetOwnStatus(const uint8_t* /*pWords114*/) {}
  virtual void SetOwnMoney(uint32_t /*dwMoney*/) {}
  virtual void SetGauge(const t_CharaRef& /*chara*/, int /*nGauge*/, int32_t /*nCurrent*/) {}
  virtual void SetGaugeMax(const t_CharaRef& /*chara*/, int /*nGauge*/, uint32_t /*dwMax*/) {}
  virtual void SetSpeedWords(const t_CharaRef& /*chara*/, uint32_t /*dwA*/, uint32_t /*dwB*/) {}
  // The status word that record 111 or 115 names.
  virtual void SetStatusWord(const t_CharaRef& /*chara*/, uint16_t /*ushRecord*/, uint32_t /*dwValue*/) {}
  // The battle actor's action speed from its speed words and base speed.
  virtual void UpdateActionSpeed(CBtlActorCl* /*pActor*/) {}
  virtual void SetManagerValues(uint32_t /*dwA*/, uint32_t /*dwB*/) {}

  // Gauge changes: the bar over a field actor (kind 0 healing, 1 second
  // gauge, 2 damage), the number over a battle actor, the sounds.
  virtual void ShowGaugeBar(CActorCl* /*pActor*/, int /*nKind*/, int32_t /*nAmount*/) {}
  // The number over a battle actor: the record's flags and style value.
  virtual void ShowBattleNumber(CBtlActorCl* /*pActor*/, int /*nGauge*/, int32_t /*nAmount*/,
                                uint32_t /*dwFlags*/, uint32_t /*dwStyle*/) {}
  virtual void PlayDamageVoice(const t_CharaRef& /*chara*/) {}
  virtual void PlaySoundAt(const t_CharaRef& /*chara*/, uint32_t /*dwSound*/) {}
  virtual void PlayEventVoice(const t_CharaRef& /*chara*/) {}
  virtual void PlayBattleVoice(CBtlActorCl* /*pActor*/, uint32_t /*dwVoice*/) {}
  virtual void PlayUiSound(uint32_t /*dwSound*/) {}
  virtual void StartEffect(const t_CharaRef& /*chara*/, uint32_t /*dwEffect*/) {}

  // Records handed to a battle actor whole (90 action, 129), and its values.
  virtual void ApplyBattleRecord(CBtlActorCl* /*pActor*/, uint16_t /*ushId*/, const uint8_t* /*pRecord*/,
                                 size_t /*uSize*/, bool /*bOwn*/) {}
  virtual void AddBattleCounter(CBtlActorCl* /*pActor*/, int /*nCounter*/, int32_t /*nValue*/) {}
  virtual void SetBattleValue(CBtlActorCl* /*pActor*/, uint32_t /*dwValue*/) {}
  virtual void SetFrameSpeed(CBtlActorCl* /*pActor*/, float /*fSpeed*/) {}
  virtual void SetSide(CBtlActorCl* /*pActor*/, uint8_t /*bySide*/) {}
  virtual void SetBanner(CBtlActorCl* /*pActor*/, uint32_t /*dwValue*/) {}
  virtual void ShowBattleText(CBtlActorCl* /*pActor*/, const std::u16string& /*text*/) {}
  virtual void SetResultCount(uint32_t /*dwCount*/) {}

  // Field actors.
  virtual void SetTarget(const t_CharaRef& /*chara*/, uint64_t /*qwBattleId*/, uint64_t /*qwTargetId*/) {}
  // A time of 0 or less removes the actor's lasting effect, else a non-zero
  // effect starts; the actor keeps both as its lasting effect state.
  virtual void SetLastingEffect(CActorCl* /*pActor*/, float /*fTime*/, uint32_t /*dwEffect*/) {}
  virtual void SetOwnMotionState(const uint8_t* /*pRecord*/) {}
  virtual void SetMotion(CActorCl* /*pActor*/, uint32_t /*dwMotion*/, uint16_t /*ushVariant*/) {}
  virtual void ShowInfoIcon(uint32_t /*dwIcon*/) {}
  virtual void UpdateStatusWindow() {}
  // The message balloon over an actor built from three messages from the
  // first one on, with the two names and the text.
  virtual void ShowMessageBalloon(CActorCl* /*pActor*/, uint32_t /*dwFirstMessage*/,
                                  const std::u16string& /*first*/, const std::u16string& /*second*/,
                                  const std::u16string& /*text*/) {}

  // The own lists and windows. The technique list is the own actor's list 0.
  // Every cool-down restarts empty (total 0).
  virtual void ResetTechTimers() {}
  // The technique of that id starts a cool-down of dwUnits 1/60 s now.
  virtual void StartTechTimer(uint32_t /*dwTechId*/, uint32_t /*dwUnits*/) {}
  virtual bool HasTechList() { return false; }
  virtual bool HasCookingList() { return false; }
  // The own recipe of that id takes the proficiency (a percentage).
  virtual t_RecipeChange SetRecipeProficiency(uint32_t /*dwRecipeId*/, float /*fProficiency*/) { return {}; }
  virtual void EndCooking() {}
  virtual void RequestRelearnList() {}
};
