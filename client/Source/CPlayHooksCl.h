// The running game's answers to the network side while play runs: the own
// player from the actor manager's own actor and the own character's data,
// other actors from the actor manager, the own requests' links, markers and
// node runs from the floors, the own items and equipment from the own
// actor, the look answers for the look cache, and the game error from the
// game context. Made by the game context with the play members and given
// to the network context. Every answer reads the game context anew, so a
// member that is gone answers as absent.
//
// The character state message's side is a CPlayStateHooksCl.
#pragma once

#include "CNetPlayHooks.h"
#include "CPlayStateHooksCl.h"

class CPlayHooksCl : public CNetPlayHooks {
 public:
  bool GetOwnPlayer(t_NetOwnPlayer& out) override;
  bool HasOwnCharaData() override;
  CActorCl* FindActor(uint64_t qwId) override;
  bool GetActorName(uint64_t qwId, std::u16string& name) override;

  qvk::t_NNetMessangerHandle* GetRequestLink(ENetOwnRequest eKind) override;
  bool TakePendingPlayState(uint32_t& dwValue) override;
  bool GetReturnPoint(uint32_t& dwPoint) override;
  bool GetPendingChoice(int32_t& nId, int32_t& nValue) override;
  void SetPendingChoice(int32_t nId, int32_t nValue) override;
  void SetLastMemoTime(const FILETIME& time) override;
  void CollectActorsAround(std::vector<t_RefreshCandidate>& out) override;
  void SetRefreshAsked(uint64_t qwId, uint32_t dwNow) override;
  // The skit player of the game context (CPlayHooksCl_Skit.cpp).
  bool StartSkit(const uint8_t* pMsg, size_t uSize) override;
  bool GetSkitWords(uint32_t (&adwWords)[3]) override;

  void SetGameError(int nCode) override;
  void OnCarryTimeout() override;
  CCharaStateHooks* GetCharaStateHooks() override { return &m_State; }
  // The battle actor of record 89 in its battle, its field actor joined to
  // the battle (in CPlayHooksClBattle.cpp).
  CBtlActorCl* CreateBattleMember(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId, const std::u16string& name,
                                  const uint8_t* pRecord, bool bOwn) override;
  // An actor's new shown equipment on its battle actor (in CPlayHooksClBattle.cpp).
  void SetBattleDispEquip(CActorCl& actor, const CDispEquipCl& equip, uint8_t byFlag) override;
  // Whole messages to the party and guild managers, the look cache, the
  // search, the UI manager and its windows.
  void ToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) override;
  // The UI manager's follow target, follow frame, quest window, shop window
  // and the windows the server opens and closes by id (338); the party
  // manager's data request.
  void SetFollowTarget(CActorCl* pOwn) override;
  void ShowFollowFrame(bool bShow) override;
  void RequestPartyData(uint32_t dwPartyId) override;
  void ShowWindowById(uint32_t dwWindowId, bool bOpen) override;
  void CloseQuestWindow() override;
  bool IsShopWindowShown() override;
  // The carry and title-gift questions open and close the UI manager's boxes.
  void ShowCookingRecipe(uint32_t dwRecipeId, const t_CookingRecipe* pLearned) override;
  void RefreshCookingWindow() override;
  void ShowRecipeLimitBox() override;
  void ShowCarryRequestBox(bool bShow, const std::u16string& asker) override;
  void ShowCarryFrame(bool bShow, const std::u16string& name, int nRole) override;
  // A help trigger of the server goes to the guide frame's queue.
  bool QueueHelpRequest(uint32_t dwRequester, uint32_t dwFile, uint32_t dwIndex) override;
  void ShowTitleGiftBox(int nShow, const std::u16string& giver, const std::u16string& title) override;
  // The friend window and the friend manager (CPlayHooksClFriend.cpp).
  bool HasFriendWindow() override;
  void FriendWindowTakeState(const uint8_t* pMsg, size_t uSize) override;
  void FriendWindowEntry(bool bAdd, uint32_t dwList, uint64_t qwId, const std::u16string& name) override;
  void FriendListEntry(int nOperation, uint64_t qwId, const std::u16string& name) override;

  bool TakeFirstData() override;
  bool ClearFloorMarkers(uint32_t dwFloorId) override;
  void AddFloorMarker(uint32_t dwFloorId, uint64_t qwId, int16_t shCellX, int16_t shCellY, int8_t cA,
                      int8_t cB) override;
  void ApplyNodeRuns(uint32_t dwFloorId, uint32_t dwAttr, const uint8_t* pRuns, size_t uBytes) override;
  void PlayMovie(uint32_t dwId, const std::string& name) override;
  void SetOwnFlag(bool bOn) override;
  void SetFollowState(int8_t cMode, uint32_t dwA, uint32_t dwB) override;

  bool GetChatTokenValues(t_ChatTokenValues& out) override;
  // The chat-command processor of the game context with the own actor's
  // attribute word, and the chat data's sender.
  int RunChatCommand(const std::u16string& line, std::u16string& out) override;
  void SendChatText(const std::u16string& text, const std::u16string& whisper, int nMode, uint32_t dwFlags) override;
  // The motion request of the emote, while the own actor is free to act.
  void PlayOwnEmote(uint32_t dwEmoteNumber) override;
  // The field bar's page; a battle uses it too until the battle bar exists
  // (both bars show the same pages).
  bool GetShortcutBarPage(bool bBattle, uint32_t& dwPage) override;
  void TurnShortcutBarPage(bool bBattle, int nStep) override;
  CItemListCl* GetOwnItems(bool bCreate) override;
  CItemDataCl* GetOwnEquipment(bool bCreate) override;

  bool HasCarryRole(CActorCl* pActor) override;
  void SetCarryLink(CActorCl* pActor, uint32_t dwValue, uint64_t qwCarrier, uint64_t qwCarried) override;
  void PlaceOnCell(CActorCl* pActor, int16_t shCellX, int16_t shCellY) override;
  // The own actor's carry pair takes its pose: the carrier sits, the carried
  // one on it.
  void UpdateOwnCarryPose() override;

 private:
  CPlayStateHooksCl m_State;
};
