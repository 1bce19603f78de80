// The running game's side of the character state message (type 178) for
// what exists: field actors' names, chat distances, gauges, targets and
// motions from the actor manager, the play session's floor and battle, and
// the own character's manager set (its skill deck, recipes and values) and
// the actors' holdings (the own money and techniques, the actors' buffs).
// Every answer reads the game context anew. Lists of characters without a
// keeper are read into scratch lists so that the walk goes on after them.
#pragma once

#include "CCharaStateHooks.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CPlayStateHooksCl : public CCharaStateHooks {
 public:
  // The status words the records set: the status flags (111), the second
  // status word (115), and the two speed words (110, percent added to a
  // battle actor's action speed) that a battle actor keeps from its
  // participant record.
  static constexpr size_t kFlagsWord = 4, kFlags2Word = 5, kSpeedWordA = 78, kSpeedWordB = 105;

  bool HasActorManager() override;
  void GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) override;
  // The battles of the floors and their actors; a record 90 is played by the
  // battle actor it names (in CPlayHooksClBattle.cpp).
  bool HasBattle(uint32_t dwFloorId, uint64_t qwBattleId) override;
  CBtlActorCl* FindBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId) override;
  // The number rises over the battle actor (in CPlayHooksClBattle.cpp).
  void ShowBattleNumber(CBtlActorCl* pActor, int nGauge, int32_t nAmount, uint32_t dwFlags,
                        uint32_t dwStyle) override;
  void ApplyBattleRecord(CBtlActorCl* pActor, uint16_t ushId, const uint8_t* pRecord, size_t uSize,
                         bool bOwn) override;
  // The battle actor's side (its facing), result totals (121, 123), effect
  // (130), sprite frame speed (134) and action speed from its speed words
  // (in CPlayHooksClBattle.cpp).
  void SetSide(CBtlActorCl* pActor, uint8_t bySide) override;
  void AddBattleCounter(CBtlActorCl* pActor, int nCounter, int32_t nValue) override;
  void SetBattleValue(CBtlActorCl* pActor, uint32_t dwValue) override;
  void SetFrameSpeed(CBtlActorCl* pActor, float fSpeed) override;
  void UpdateActionSpeed(CBtlActorCl* pActor) override;
  // The character voices (CPlayStateHooksClVoices.cpp).
  void PlayDamageVoice(const t_CharaRef& chara) override;
  void PlayEventVoice(const t_CharaRef& chara) override;
  void PlayBattleVoice(CBtlActorCl* pActor, uint32_t dwVoice) override;
  // The battle HUD's records: the chain (129), the count (133), the
  // banner (146) and an own-side fighter's line (128) as the technique-name
  // popup, in Battle/CPlayHooksClBattleHud.cpp.
  void ApplyChainRecord(const uint8_t* pRecord, size_t uSize);
  void SetResultCount(uint32_t dwCount) override;
  void SetBanner(CBtlActorCl* pActor, uint32_t dwValue) override;
  void ShowBattleText(CBtlActorCl* pActor, const std::u16string& text) override;
  std::u16string GetName(const t_CharaRef& chara) override;
  t_CharaChatInfo GetChatInfo(const t_CharaRef& chara) override;
  bool IsDown(CActorCl* pActor) override;

  bool DecodeList(uint16_t ushId, bool bOwn, const t_CharaRef& chara, CChunkRun& run,
                  const uint8_t* pHead) override;
  void SetOwnMoney(uint32_t dwMoney) override;
  // The own actor's status block takes the record's 114 words.
  void SetOwnStatus(const uint8_t* pWords114) override;
  void SetGauge(const t_CharaRef& chara, int nGauge, int32_t nCurrent) override;
  void SetGaugeMax(const t_CharaRef& chara, int nGauge, uint32_t dwMax) override;
  void SetManagerValues(uint32_t dwA, uint32_t dwB) override;
  // The status words of the battle actor (else the field actor): 111 the
  // status flags, 115 the second word, 110 the two speed words.
  void SetStatusWord(const t_CharaRef& chara, uint16_t ushRecord, uint32_t dwValue) override;
  void SetSpeedWords(const t_CharaRef& chara, uint32_t dwA, uint32_t dwB) override;

  // The own actor's technique list 0 and the manager set's recipes.
  bool HasTechList() override;
  void ResetTechTimers() override;
  void StartTechTimer(uint32_t dwTechId, uint32_t dwUnits) override;
  bool HasCookingList() override;
  t_RecipeChange SetRecipeProficiency(uint32_t dwRecipeId, float fProficiency) override;

  void SetTarget(const t_CharaRef& chara, uint64_t qwBattleId, uint64_t qwTargetId) override;
  void SetMotion(CActorCl* pActor, uint32_t dwMotion, uint16_t ushVariant) override;
  // The actor's lasting effect on its following effect holder.
  void SetLastingEffect(CActorCl* pActor, float fTime, uint32_t dwEffect) override;
  // The UI system's sound, and the re-learn window's list asked for again
  // while the window is open.
  void PlayUiSound(uint32_t dwSound) override;
  void RequestRelearnList() override;

  // Sounds at a field actor and its notice (three messages from the first
  // one, each formatted with the two names and the text, in colours 122 to
  // 124).
  void PlaySoundAt(const t_CharaRef& chara, uint32_t dwSound) override;
  // An effect at a field actor.
  void StartEffect(const t_CharaRef& chara, uint32_t dwEffect) override;
  // The own level-up: the points placed on the allocation page are dropped.
  void UpdateStatusWindow() override;
  void ShowInfoIcon(uint32_t dwIcon) override;
  void EndCooking() override;
  void RefreshOwnWindows(uint32_t dwFlags) override;
  void ShowMessageBalloon(CActorCl* pActor, uint32_t dwFirstMessage, const std::u16string& first,
                          const std::u16string& second, const std::u16string& text) override;

  // The lasting effect state of an actor (record 135), null before its first.
  struct t_LastingEffect {
    float m_fTime = 0.0f;
    uint32_t m_dwEffect = 0;
  };
  const t_LastingEffect* FindLastingEffect(uint64_t qwUid) const;

 private:
  std::map<uint64_t, t_LastingEffect> m_Lasting;
};
