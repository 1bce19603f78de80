// The one recording fake of the play hooks: every operation of the network
// side's play hooks and of the character state hooks is recorded by name in
// m_Ops and answers as if its owner were absent (no own player, no actor,
// nothing done; a list run is skipped so that its walk goes on). The tests'
// fakes derive from it and override what a test sets, so an operation added
// to the interfaces is added here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CCharaStateHooks.h"
#include "CNetPlayHooks.h"

namespace zorvtest {

// Combines both hook interfaces in one object, so calls from either side land in one list and
// their order across the two can be checked. Operations with a result go through Answer, those
// without through Op, and both append the name first. Arguments are not recorded: two calls with
// different values leave the same entry. An override in a derived class replaces the recording
// too, so it has to call Op or Answer itself if the call should still show in m_Ops. The override
// keyword makes the build fail here when an interface changes a signature.
class RecordingHooks : public CNetPlayHooks, public CCharaStateHooks {
 public:

  // The network side's play operations.

  bool GetOwnPlayer(t_NetOwnPlayer&) override { return Answer("GetOwnPlayer", false); }
  bool HasOwnCharaData() override { return Answer("HasOwnCharaData", false); }
  // Answer deduces std::nullptr_t from the bare nullptr, and that converts to the actor pointer on
  // return, so the pointer answers need no cast.
  CActorCl* FindActor(uint64_t) override { return Answer("FindActor", nullptr); }
  // The string is left as the caller passed it. The same holds for the reference parameters of the
  // other getters here that answer false, so a caller may read them only after true.
  bool GetActorName(uint64_t, std::u16string&) override { return Answer("GetActorName", false); }
  qvk::t_NNetMessangerHandle* GetRequestLink(ENetOwnRequest) override { return Answer("GetRequestLink", nullptr); }
  // Nothing is held here that could be taken, so a second call answers just like the first.
  bool TakePendingPlayState(uint32_t&) override { return Answer("TakePendingPlayState", false); }
  bool GetReturnPoint(uint32_t&) override { return Answer("GetReturnPoint", false); }
  // Not tied to SetPendingChoice: that call stores nothing, so this one still answers false after
  // it. A test that needs the choice to come back has to override both.
  bool GetPendingChoice(int32_t&, int32_t&) override { return Answer("GetPendingChoice", false); }
  void SetPendingChoice(int32_t, int32_t) override { Op("SetPendingChoice"); }
  void SetLastMemoTime(const FILETIME&) override { Op("SetLastMemoTime"); }
  bool GetSkitWords(uint32_t (&)[3]) override { return Answer("GetSkitWords", false); }
  // Adds no candidates and does not clear the vector, so whatever the caller had in it stays.
  void CollectActorsAround(std::vector<t_RefreshCandidate>&) override { Op("CollectActorsAround"); }
  void SetRefreshAsked(uint64_t, uint32_t) override { Op("SetRefreshAsked"); }
  void SetGameError(int) override { Op("SetGameError"); }
  void OnCarryTimeout() override { Op("OnCarryTimeout"); }
  // Answers null although this object implements those hooks as well. A test that wants character
  // state calls to arrive in the same list has to override this and return the object itself.
  CCharaStateHooks* GetCharaStateHooks() override { return Answer("GetCharaStateHooks", nullptr); }
  bool TakeFirstData() override { return Answer("TakeFirstData", false); }
  bool ClearFloorMarkers(uint32_t) override { return Answer("ClearFloorMarkers", false); }
  void AddFloorMarker(uint32_t, uint64_t, int16_t, int16_t, int8_t, int8_t) override { Op("AddFloorMarker"); }
  // The bytes are neither read nor kept. A test that checks them must override this and copy them,
  // as the pointer need not stay valid after the call.
  void ApplyNodeRuns(uint32_t, uint32_t, const uint8_t*, size_t) override { Op("ApplyNodeRuns"); }
  void PlayMovie(uint32_t, const std::string&) override { Op("PlayMovie"); }
  void RequestPartyData(uint32_t) override { Op("RequestPartyData"); }
  void SetOwnFlag(bool) override { Op("SetOwnFlag"); }
  void SetFollowState(int8_t, uint32_t, uint32_t) override { Op("SetFollowState"); }
  void ShowFollowFrame(bool) override { Op("ShowFollowFrame"); }
  // Creates nothing, so there is no object to release, and the caller has to get along with a null
  // member.
  CBtlActorCl* CreateBattleMember(uint32_t, uint64_t, uint64_t, const std::u16string&, const uint8_t*, bool) override { return Answer("CreateBattleMember", nullptr); }
  bool StartSkit(const uint8_t*, size_t) override { return Answer("StartSkit", false); }
  bool HasFriendWindow() override { return Answer("HasFriendWindow", false); }
  // Recorded whatever HasFriendWindow answers: the fake does not check one operation against
  // another, so an entry here shows that the caller made the call, not that a window was there.
  void FriendWindowTakeState(const uint8_t*, size_t) override { Op("FriendWindowTakeState"); }
  void FriendWindowEntry(bool, uint32_t, uint64_t, const std::u16string&) override { Op("FriendWindowEntry"); }
  void FriendListEntry(int, uint64_t, const std::u16string&) override { Op("FriendListEntry"); }
  bool QueueHelpRequest(uint32_t, uint32_t, uint32_t) override { return Answer("QueueHelpRequest", false); }
  void ShowWindowById(uint32_t, bool) override { Op("ShowWindowById"); }
  void CloseQuestWindow() override { Op("CloseQuestWindow"); }
  // The values structure is not filled in, so a test of texts with tokens has to supply its own.
  bool GetChatTokenValues(t_ChatTokenValues&) override { return Answer("GetChatTokenValues", false); }
  void ShowCarryRequestBox(bool, const std::u16string&) override { Op("ShowCarryRequestBox"); }
  void ShowTitleGiftBox(int, const std::u16string&, const std::u16string&) override { Op("ShowTitleGiftBox"); }
  void ToOwner(ENetOwnerMsg, const uint8_t*, size_t) override { Op("ToOwner"); }
  void SetFollowTarget(CActorCl*) override { Op("SetFollowTarget"); }
  void SetBattleDispEquip(CActorCl&, const CDispEquipCl&, uint8_t) override { Op("SetBattleDispEquip"); }
  // Answers 0 and leaves the second string, the one that can be written to, unchanged.
  int RunChatCommand(const std::u16string&, std::u16string&) override { return Answer("RunChatCommand", 0); }
  void SendChatText(const std::u16string&, const std::u16string&, int, uint32_t) override { Op("SendChatText"); }
  void PlayOwnEmote(uint32_t) override { Op("PlayOwnEmote"); }
  bool IsShopWindowShown() override { return Answer("IsShopWindowShown", false); }
  // The recipe pointer is not followed, so null can be passed here too.
  void ShowCookingRecipe(uint32_t, const t_CookingRecipe*) override { Op("ShowCookingRecipe"); }
  void RefreshCookingWindow() override { Op("RefreshCookingWindow"); }
  void ShowRecipeLimitBox() override { Op("ShowRecipeLimitBox"); }
  bool GetShortcutBarPage(bool, uint32_t&) override { return Answer("GetShortcutBarPage", false); }
  void TurnShortcutBarPage(bool, int) override { Op("TurnShortcutBarPage"); }
  // Null for both values of the flag; a test that needs only one of the two lists has to look at
  // the flag in its override.
  CItemListCl* GetOwnItems(bool) override { return Answer("GetOwnItems", nullptr); }
  CItemDataCl* GetOwnEquipment(bool) override { return Answer("GetOwnEquipment", nullptr); }
  bool HasCarryRole(CActorCl*) override { return Answer("HasCarryRole", false); }
  // Keeps no link, and HasCarryRole goes on answering false afterwards.
  void SetCarryLink(CActorCl*, uint32_t, uint64_t, uint64_t) override { Op("SetCarryLink"); }
  void PlaceOnCell(CActorCl*, int16_t, int16_t) override { Op("PlaceOnCell"); }
  void UpdateOwnCarryPose() override { Op("UpdateOwnCarryPose"); }
  void ShowCarryFrame(bool, const std::u16string&, int) override { Op("ShowCarryFrame"); }

  // The character state message's operations.

  bool HasActorManager() override { return Answer("HasActorManager", false); }
  // Returns nothing that could tell the caller there is no session, so unlike the getters
  // answering false it must write both values; otherwise the caller would go on with whatever its
  // variables held.
  void GetPlaySession(uint32_t& dwFloorId, uint64_t& qwBattleId) override {
    Op("GetPlaySession");
    dwFloorId = 0;
    qwBattleId = 0;
  }
  // False for any pair of ids, including the two zeros GetPlaySession hands out.
  bool HasBattle(uint32_t, uint64_t) override { return Answer("HasBattle", false); }
  CBtlActorCl* FindBattleActor(uint32_t, uint64_t, uint64_t) override { return Answer("FindBattleActor", nullptr); }
  // An empty name, so a text built from it has nothing in that place until a test overrides this.
  std::u16string GetName(const t_CharaRef&) override { return Answer("GetName", std::u16string{}); }
  // The braces value-initialise the structure, so the caller gets a defined answer.
  t_CharaChatInfo GetChatInfo(const t_CharaRef&) override { return Answer("GetChatInfo", t_CharaChatInfo{}); }
  // The actor is not looked at, so this can be called with the null that FindActor and
  // FindBattleActor answer.
  bool IsDown(CActorCl*) override { return Answer("IsDown", false); }
  // A list nobody keeps is skipped: the walk goes on.
  bool DecodeList(uint16_t, bool, const t_CharaRef&, CChunkRun&, const uint8_t*) override { return Answer("DecodeList", true); }
  void RefreshOwnWindows(uint32_t) override { Op("RefreshOwnWindows"); }
  void SetOwnStatus(const uint8_t*) override { Op("SetOwnStatus"); }
  void SetOwnMoney(uint32_t) override { Op("SetOwnMoney"); }
  // The gauge's index and value are dropped. A test that must tell one gauge from another
  // overrides this and notes them.
  void SetGauge(const t_CharaRef&, int, int32_t) override { Op("SetGauge"); }
  void SetGaugeMax(const t_CharaRef&, int, uint32_t) override { Op("SetGaugeMax"); }
  void SetSpeedWords(const t_CharaRef&, uint32_t, uint32_t) override { Op("SetSpeedWords"); }
  void SetStatusWord(const t_CharaRef&, uint16_t, uint32_t) override { Op("SetStatusWord"); }
  void UpdateActionSpeed(CBtlActorCl*) override { Op("UpdateActionSpeed"); }
  void SetManagerValues(uint32_t, uint32_t) override { Op("SetManagerValues"); }
  void ShowBattleNumber(CBtlActorCl*, int, int32_t, uint32_t, uint32_t) override { Op("ShowBattleNumber"); }
  void PlayDamageVoice(const t_CharaRef&) override { Op("PlayDamageVoice"); }
  void PlaySoundAt(const t_CharaRef&, uint32_t) override { Op("PlaySoundAt"); }
  void PlayEventVoice(const t_CharaRef&) override { Op("PlayEventVoice"); }
  void PlayBattleVoice(CBtlActorCl*, uint32_t) override { Op("PlayBattleVoice"); }
  void PlayUiSound(uint32_t) override { Op("PlayUiSound"); }
  void StartEffect(const t_CharaRef&, uint32_t) override { Op("StartEffect"); }
  // As with the other byte runs, the record's content is not examined, so one of any size or form
  // is accepted.
  void ApplyBattleRecord(CBtlActorCl*, uint16_t, const uint8_t*, size_t, bool) override { Op("ApplyBattleRecord"); }
  void AddBattleCounter(CBtlActorCl*, int, int32_t) override { Op("AddBattleCounter"); }
  void SetBattleValue(CBtlActorCl*, uint32_t) override { Op("SetBattleValue"); }
  void SetFrameSpeed(CBtlActorCl*, float) override { Op("SetFrameSpeed"); }
  void SetSide(CBtlActorCl*, uint8_t) override { Op("SetSide"); }
  void SetBanner(CBtlActorCl*, uint32_t) override { Op("SetBanner"); }
  void ShowBattleText(CBtlActorCl*, const std::u16string&) override { Op("ShowBattleText"); }
  void SetResultCount(uint32_t) override { Op("SetResultCount"); }
  void SetTarget(const t_CharaRef&, uint64_t, uint64_t) override { Op("SetTarget"); }
  // Starts no timing of its own: one call gives one entry, whatever the float says.
  void SetLastingEffect(CActorCl*, float, uint32_t) override { Op("SetLastingEffect"); }
  void SetMotion(CActorCl*, uint32_t, uint16_t) override { Op("SetMotion"); }
  void ShowInfoIcon(uint32_t) override { Op("ShowInfoIcon"); }
  void UpdateStatusWindow() override { Op("UpdateStatusWindow"); }
  void ShowMessageBalloon(CActorCl*, uint32_t, const std::u16string&, const std::u16string&, const std::u16string&) override { Op("ShowMessageBalloon"); }
  void ResetTechTimers() override { Op("ResetTechTimers"); }
  void StartTechTimer(uint32_t, uint32_t) override { Op("StartTechTimer"); }
  bool HasTechList() override { return Answer("HasTechList", false); }
  bool HasCookingList() override { return Answer("HasCookingList", false); }
  // The proficiency is not stored, and the change handed back is value-initialised whatever was
  // passed in.
  t_RecipeChange SetRecipeProficiency(uint32_t, float) override { return Answer("SetRecipeProficiency", t_RecipeChange{}); }
  void EndCooking() override { Op("EndCooking"); }
  void RequestRelearnList() override { Op("RequestRelearnList"); }

  // The operations called, in order, by name.
  std::vector<std::string> m_Ops;

 protected:
  // Copies the name into a std::string, so the pointer need only be valid during the call; it must
  // not be null. Protected, so that derived fakes can record through it as well.
  void Op(const char* pszName) { m_Ops.emplace_back(pszName); }
  // The type follows from the value passed, not from the operation's return type; the conversion
  // between them happens in the operation's own return statement.
  template <class T>
  T Answer(const char* pszName, T value) {
    // Recorded before the answer goes back, so the entry stands ahead of those from calls the
    // caller makes because of it.
    Op(pszName);
    return value;
  }
};

}  // namespace zorvtest
