// The chat commands' ports in the running game: the own actor, the chat
// sender, the emote and balloon requests, the options and the requests of
// the game-server client.
#pragma once

#include "CChatCommandPorts.h"

// Carries out the CChatCommandPorts interface, so RunChatCommand, ChatHelp and the command
// handlers reach the running game through a base reference and need no knowledge of it. The class
// declares no data of its own. Lookups that can miss return bool and pass their result through an
// out parameter, while the Send methods return nothing, so a handler gets no word of failure from
// them.
class CChatCommandPortsCl : public CChatCommandPorts {
 public:
  bool GetOwn(t_ChatCmdOwn& out) override;
  // The set is handed out as const, so a command can search or list it but not register rows.
  const CChatCommandSet* GetCommandSet() override;
  void SendChat(const std::u16string& text, const std::u16string& target, int nKind) override;
  std::u16string GetReplyTarget() override;
  // Takes a message number and its arguments, where PutText takes finished text. ChatHelp uses
  // both: numbered messages around the list, plain names inside it.
  void PutMsg(int nChatType, uint32_t dwColorId, uint32_t dwNumber, const std::vector<std::u16string>& args) override;
  void PutText(int nChatType, uint32_t dwColorId, const std::u16string& text) override;
  void PlayEmote(int32_t nEmote, bool bText, bool bTurn, int32_t nExtra) override;
  void RequestBalloon(uint32_t dwBalloon) override;
  void SendPlayerMode(uint32_t dwMode, uint32_t dwValue) override;
  void SendShowFlag(uint32_t dwKind, uint32_t dwOn) override;
  bool GetOption(EChatOption eOption) override;
  void SetOption(EChatOption eOption, bool bOn) override;
  void SendLogout(uint32_t dwKind) override;
  uint64_t FindActorByName(const std::u16string& name) override;
  uint64_t PickTarget(int nStep) override;
  void SendTarget(uint32_t dwAssist, uint64_t qwId) override;
  void SendFollow(uint64_t qwTargetId, bool bOn) override;
  void SendRelief() override;
  void SendSupport(uint64_t qwTargetId) override;
  uint32_t GetActorStatusFlags(uint64_t qwId) override;
  void SendSearch(const std::u16string& args) override;
  bool FindCarriedItem(const std::u16string& name, t_ChatCmdItem& out) override;
  bool GetWornItem(uint32_t dwSlot, t_ChatCmdItem& out) override;
  bool FindOwnSkill(const std::u16string& name, t_ChatCmdSkill& out) override;
  uint32_t FindEquipSlot(const std::u16string& word) override;
  bool IsEquipSlotWorn(uint32_t dwSlot) override;
  uint64_t FindParticipant(const std::u16string& name) override;
  uint64_t GetCurrentTarget() override;
  CPartyManagerCl* GetPartyManager() override;
  CCarryRequestCl* GetCarryRequest() override;
  CUIRequestCl* GetUIRequest() override;
};
