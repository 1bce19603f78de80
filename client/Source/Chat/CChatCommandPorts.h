// What the chat commands reach: the chat sender, the own character and its
// emotes, the messages, and the requests they send. The client's ports
// (CChatCommandPortsCl) reach the running game; tests give their own.
#pragma once

#include "CUIRequestCl.h"

#include <cstdint>
#include <string>
#include <vector>

struct t_ChatCmdOwn {
  uint64_t m_qwId = 0;
  uint64_t m_qwTargetId = 0;  // 0: none
  uint32_t m_dwStatusFlags = 0;
  uint32_t m_dwModeFlags = 0;  // bit 1 away, bit 2 looking for a group
  uint32_t m_dwPartyId = 0;
  uint64_t m_qwCarryPartnerId = 0;
  bool m_bInBattle = false;
  bool m_bCanAct = false;
  bool m_bShowsEmoteBalloon = false;
  bool m_bFollowing = false;
  bool m_bCarried = false;  // another character carries the own one
};

// An own item the item commands name: its key and its bag index or
// equipment slot.
struct t_ChatCmdItem {
  t_UIItemKey m_Key;
  int32_t m_nIndex = -1;
};

struct t_ChatCmdSkill {
  uint32_t m_dwId = 0;
  bool m_bPassive = false;
};

class CChatCommandSet;
class CCarryRequestCl;
class CPartyManagerCl;
class CUIRequestCl;

enum class EChatOption { ShowSysCursor, EnterChatMode };

class CChatCommandPorts {
 public:
  virtual ~CChatCommandPorts() = default;

  virtual bool GetOwn(t_ChatCmdOwn& out) = 0;
  // The set the command ran from (for /help).
  virtual const CChatCommandSet* GetCommandSet() = 0;
  // The chat sender (restrictions, then the chat data's router).
  virtual void SendChat(const std::u16string& text, const std::u16string& target, int nKind) = 0;
  virtual std::u16string GetReplyTarget() = 0;
  // A system line: the message's text formatted with the arguments.
  virtual void PutMsg(int nChatType, uint32_t dwColorId, uint32_t dwNumber,
                      const std::vector<std::u16string>& args) = 0;
  virtual void PutText(int nChatType, uint32_t dwColorId, const std::u16string& text) = 0;

  virtual void PlayEmote(int32_t nEmote, bool bText, bool bTurn, int32_t nExtra) = 0;
  virtual void RequestBalloon(uint32_t dwBalloon) = 0;
  virtual void SendPlayerMode(uint32_t dwMode, uint32_t dwValue) = 0;
  virtual void SendShowFlag(uint32_t dwKind, uint32_t dwOn) = 0;
  virtual bool GetOption(EChatOption eOption) = 0;
  virtual void SetOption(EChatOption eOption, bool bOn) = 0;
  virtual void SendLogout(uint32_t dwKind) = 0;
  // Targets: an actor by its exact name (0: none), the
  // next (1), previous (-1) or nearest (0) actor from the current target,
  // and the target request.
  virtual uint64_t FindActorByName(const std::u16string& name) = 0;
  virtual uint64_t PickTarget(int nStep) = 0;
  // Flag 0 makes the actor the target, 1 takes over its target (assist).
  virtual void SendTarget(uint32_t dwAssist, uint64_t qwId) = 0;
  virtual void SendFollow(uint64_t qwTargetId, bool bOn) = 0;
  virtual void SendRelief() = 0;
  virtual void SendSupport(uint64_t qwTargetId) = 0;
  // The target's status flags (0 when unknown).
  virtual uint32_t GetActorStatusFlags(uint64_t qwId) = 0;
  virtual void SendSearch(const std::u16string& args) = 0;
  // The own items and techniques the item, equip and skill commands name:
  // the first carried item of that shown name, the item worn in a slot,
  // the first technique of that name in the own list.
  virtual bool FindCarriedItem(const std::u16string& name, t_ChatCmdItem& out) = 0;
  virtual bool GetWornItem(uint32_t dwSlot, t_ChatCmdItem& out) = 0;
  virtual bool FindOwnSkill(const std::u16string& name, t_ChatCmdSkill& out) = 0;
  // An equipment slot (1 to 16) by its number or its name; 0 for none.
  virtual uint32_t FindEquipSlot(const std::u16string& word) = 0;
  // The slot is one the own character's kind wears (slots 4 and 15 share
  // a place and each kind has only one of them).
  virtual bool IsEquipSlotWorn(uint32_t dwSlot) = 0;
  // A character by its exact name and the own target: in a battle among
  // the battle's participants, else among the known actors; 0 for none.
  virtual uint64_t FindParticipant(const std::u16string& name) = 0;
  virtual uint64_t GetCurrentTarget() = 0;
  // The owners the party, lottery, carry and escape commands run through;
  // null when the game has none, and such a command then does nothing.
  virtual CPartyManagerCl* GetPartyManager() = 0;
  virtual CCarryRequestCl* GetCarryRequest() = 0;
  virtual CUIRequestCl* GetUIRequest() = 0;
};
