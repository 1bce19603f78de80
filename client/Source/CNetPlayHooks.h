// What the network side reads and changes of the play data that other parts
// of the client own: the own character and its actor, the actors the client
// knows, and the managers, floors and windows that requests and server
// messages reach. The game context hands one to the network context once
// those exist. Every operation is pure: the client's CPlayHooksCl calls its
// owner, the tests' fakes derive from one recording fake, so an operation
// nobody wires does not build.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ENetOwnerMsg.h"

namespace qvk {
class t_NNetMessangerHandle;
}
class CActorCl;
class CBtlActorCl;
class CCharaStateHooks;
class CDispEquipCl;
class CItemDataCl;
class CItemListCl;
struct t_CookingRecipe;

// The own player as the requests name it.
struct t_NetOwnPlayer {
  CActorCl* m_pActor = nullptr;  // the own actor
  uint64_t m_qwId = 0;           // the own character's id
  uint32_t m_dwFloorId = 0;      // the floor the own actor stands on (the "own word")
  uint64_t m_qwBattleId = 0;     // the own actor's current battle, 0 outside one
  uint64_t m_qwTargetId = 0;     // its target (in battle, its battle actor's)
  uint32_t m_dwStatusFlags = 0;  // the own actor's status bits
  uint32_t m_dwPartyId = 0;      // 0 outside a party
  uint64_t m_qwCarryPartnerId = 0;  // the actor it carries or is carried by, 0 for none
  std::u16string m_Name;         // the own actor's name
};

// What the text tokens of a typed chat line expand to, besides the own
// player's name and target.
struct t_ChatTokenValues {
  std::u16string m_ReplyTarget;     // the last whisper partner, empty for none
  std::u16string m_PartyNames[3];   // the first three other party members, empty where none
  int32_t m_nHp = 0;
  int32_t m_nHpMax = 0;
  int32_t m_nTp = 0;
  int32_t m_nTpMax = 0;
  bool m_bFloorKnown = false;     // the current floor is in the floor manager
  bool m_bPositionShown = false;  // its flags let the own position be shown
  int32_t m_nCellX = 0;
  int32_t m_nCellY = 0;
};

// The own character's requests that wait for an answer without their
// caller passing the handle.
enum class ENetOwnRequest { PlayState, BattleCommand, ReturnHome };

// An actor around the own actor, for the refresh request: its id, when the
// server last spoke of it (receive time stamp 3) and when it was last asked
// for (request time stamp 4), both timeGetTime.
struct t_RefreshCandidate {
  uint64_t m_qwId = 0;
  uint32_t m_dwLastRecv = 0;
  uint32_t m_dwLastAsked = 0;
};

class CNetPlayHooks {
 public:
  virtual ~CNetPlayHooks() = default;

  // The own character and its actor; false while either is missing.
  virtual bool GetOwnPlayer(t_NetOwnPlayer& out) = 0;
  // Whether the own character's data exists (it does before its actor).
  virtual bool HasOwnCharaData() = 0;
  // An actor the actor manager knows, or null.
  virtual CActorCl* FindActor(uint64_t qwId) = 0;
  // The name of a known actor; false when no actor has that id.
  virtual bool GetActorName(uint64_t qwId, std::u16string& name) = 0;

  // The own character's request link of that kind; null without own
  // character data.
  virtual qvk::t_NNetMessangerHandle* GetRequestLink(ENetOwnRequest eKind) = 0;
  // Takes the pending play-state value (it is cleared); false when none is
  // pending.
  virtual bool TakePendingPlayState(uint32_t& dwValue) = 0;
  // The own character's return point; false without own character data.
  virtual bool GetReturnPoint(uint32_t& dwPoint) = 0;
  // The open selection of the server (id, value); the id is 0 when none is
  // open.
  virtual bool GetPendingChoice(int32_t& nId, int32_t& nValue) = 0;
  virtual void SetPendingChoice(int32_t nId, int32_t nValue) = 0;
  // Stores the time of the last friend-memo request.
  virtual void SetLastMemoTime(const FILETIME& time) = 0;
  // The skit manager's current skit id and its two values; false without a
  // skit manager.
  virtual bool GetSkitWords(uint32_t (&adwWords)[3]) = 0;
  // The actors within 800 x 600 world units on each side of the own actor
  // (clamped to the field map) that the floor's lookup with the kind mask
  // 0x8300 finds.
  virtual void CollectActorsAround(std::vector<t_RefreshCandidate>& out) = 0;
  // Stamps an actor's request time stamp 4.
  virtual void SetRefreshAsked(uint64_t qwId, uint32_t dwNow) = 0;

  // Stores a game error in the game context (the first one stays).
  virtual void SetGameError(int nCode) = 0;
  // The carry request timed out at the server.
  virtual void OnCarryTimeout() = 0;

  // What the character state message changes; null while nobody gives it.
  virtual CCharaStateHooks* GetCharaStateHooks() = 0;

  // First play data: true once, when the own character data exists and has
  // not taken it yet (its first-data flag is then set).
  virtual bool TakeFirstData() = 0;
  // The floor's markers emptied; false when the floor manager has no such
  // floor.
  virtual bool ClearFloorMarkers(uint32_t dwFloorId) = 0;
  virtual void AddFloorMarker(uint32_t dwFloorId, uint64_t qwId, int16_t shCellX,
                              int16_t shCellY, int8_t cA, int8_t cB) = 0;
  // Sets the attribute word on the nodes the run bytes select.
  virtual void ApplyNodeRuns(uint32_t dwFloorId, uint32_t dwAttr, const uint8_t* pRuns,
                             size_t uBytes) = 0;
  virtual void PlayMovie(uint32_t dwId, const std::string& name) = 0;
  // The party data request (type 197) for the own actor's party.
  virtual void RequestPartyData(uint32_t dwPartyId) = 0;
  virtual void SetOwnFlag(bool bOn) = 0;
  virtual void SetFollowState(int8_t cMode, uint32_t dwA, uint32_t dwB) = 0;
  virtual void ShowFollowFrame(bool bShow) = 0;

  // A participant of a battle (record 89): the battle actor made from it,
  // wearing the record's equipment, its field actor joined to the battle
  // and its partner; null when its battle instance does not make one.
  virtual CBtlActorCl* CreateBattleMember(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwId,
                                          const std::u16string& name, const uint8_t* pRecord,
                                          bool bOwn) = 0;

  // Windows and managers the server's messages reach.
  virtual bool StartSkit(const uint8_t* pMsg, size_t uSize) = 0;
  virtual bool HasFriendWindow() = 0;
  virtual void FriendWindowTakeState(const uint8_t* pMsg, size_t uSize) = 0;
  virtual void FriendWindowEntry(bool bAdd, uint32_t dwValue, uint64_t qwId,
                                 const std::u16string& name) = 0;
  virtual void FriendListEntry(int nOperation, uint64_t qwId, const std::u16string& name) = 0;
  virtual bool QueueHelpRequest(uint32_t dwA, uint32_t dwB, uint32_t dwC) = 0;
  // Opens or closes the window of that id when the UI system has it.
  virtual void ShowWindowById(uint32_t dwWindowId, bool bOpen) = 0;
  virtual void CloseQuestWindow() = 0;
  // The values of the chat tokens; false while the own actor is missing.
  virtual bool GetChatTokenValues(t_ChatTokenValues& out) = 0;
  // The yes/no boxes of the server's questions: the carry request of
  // another player (closed when bShow is false) and the gift of a
  // user-named title (nShow 0 hides it).
  virtual void ShowCarryRequestBox(bool bShow, const std::u16string& asker) = 0;
  virtual void ShowTitleGiftBox(int nShow, const std::u16string& giver, const std::u16string& title) = 0;

  // A game-server message that goes whole to its owner.
  virtual void ToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) = 0;
  // The own actor's shown equipment changed: the follow target takes the
  // actor (the inventory's equipment figures follow it).
  virtual void SetFollowTarget(CActorCl* pOwn) = 0;
  // An actor in a battle changed its shown equipment: its battle actor,
  // when its battle holds one, wears it too.
  virtual void SetBattleDispEquip(CActorCl& actor, const CDispEquipCl& equip, uint8_t byFlag) = 0;
  // The chat subsystem: the chat-command processor's answer to a typed line
  // (0 no command, -1 refused with a text in out, else handled), and a line
  // sent as chat in a mode.
  virtual int RunChatCommand(const std::u16string& line, std::u16string& out) = 0;
  virtual void SendChatText(const std::u16string& text, const std::u16string& whisper, int nMode,
                            uint32_t dwFlags) = 0;
  // Shortcuts: the own actor plays a motion emote (by its number) when it
  // can act; the shop window is shown; the shortcut bar of the battle or the
  // field with its current page (false without the bar), turned a page back
  // (-1) or on (1).
  virtual void PlayOwnEmote(uint32_t dwEmoteNumber) = 0;
  virtual bool IsShopWindowShown() = 0;
  // The cooking window: shows a recipe (and itself when hidden), one the
  // answer brought (pLearned, not null) joining the own recipes first; takes
  // the own recipes again while shown; asks to forget a recipe when the
  // list is full.
  virtual void ShowCookingRecipe(uint32_t dwRecipeId, const t_CookingRecipe* pLearned) = 0;
  virtual void RefreshCookingWindow() = 0;
  virtual void ShowRecipeLimitBox() = 0;
  virtual bool GetShortcutBarPage(bool bBattle, uint32_t& dwPage) = 0;
  virtual void TurnShortcutBarPage(bool bBattle, int nStep) = 0;
  // The own actor's inventory and equipment, made when missing with bCreate;
  // null without the own actor.
  virtual CItemListCl* GetOwnItems(bool bCreate) = 0;
  virtual CItemDataCl* GetOwnEquipment(bool bCreate) = 0;
  // Carrying: whether an actor carries or is carried, its carry link (all
  // 0 clears it), a carried actor let go on a cell with its route reset,
  // the own actor's carry pose, and the carry frame with the partner's name
  // and the own role (hidden with bShow false).
  enum ECarryRole : int { kCarryNone = 0, kCarrier = 1, kCarried = 2 };
  virtual bool HasCarryRole(CActorCl* pActor) = 0;
  virtual void SetCarryLink(CActorCl* pActor, uint32_t dwValue, uint64_t qwCarrier,
                            uint64_t qwCarried) = 0;
  virtual void PlaceOnCell(CActorCl* pActor, int16_t shCellX, int16_t shCellY) = 0;
  virtual void UpdateOwnCarryPose() = 0;
  virtual void ShowCarryFrame(bool bShow, const std::u16string& name, int nRole) = 0;
};
