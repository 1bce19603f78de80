// Ports for the chat commands that record every call as a line of text.
#pragma once

#include "Chat/CChatCommandPorts.h"
#include "Chat/CChatCommandSet.h"
#include "FakeChatPorts.h"

#include <string>
#include <vector>

namespace chattest {

inline std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Calls that act are recorded as text in one list, so the order between different kinds of call
// can be checked; queries answer from the fields or from fixed values and leave no trace.
class FakeCommandPorts : public CChatCommandPorts {
 public:
  bool GetOwn(t_ChatCmdOwn& out) override {
    // The character is copied out even when the result is false, so the caller has to go by the
    // result.
    out = own;
    return hasOwn;
  }
  const CChatCommandSet* GetCommandSet() override { return set; }
  void SendChat(const std::u16string& text, const std::u16string& target, int kind) override {
    // A whisper reads "chat 2 [Bob] hi"; without a target the brackets stay and are empty.
    Call("chat " + std::to_string(kind) + " [" + Narrow(target) + "] " + Narrow(text));
  }
  std::u16string GetReplyTarget() override { return reply; }
  void PutMsg(int t, uint32_t c, uint32_t n, const std::vector<std::u16string>& args) override {
    // The message part has the form of Msg, so a message 1801 without arguments ends in "#1801()".
    Call("msg " + std::to_string(t) + "/" + std::to_string(c) + " " + Narrow(Msg(n, args)));
  }
  void PutText(int t, uint32_t c, const std::u16string& text) override {
    Call("text " + std::to_string(t) + "/" + std::to_string(c) + " " + Narrow(text));
  }
  void PlayEmote(int32_t e, bool bText, bool bTurn, int32_t x) override {
    // The two flags are printed without a space between them: emote 5 with text, without a turn
    // and with a last value of 0 reads "emote 5 10 0".
    Call("emote " + std::to_string(e) + " " + std::to_string(bText) + std::to_string(bTurn) + " " + std::to_string(x));
  }
  void RequestBalloon(uint32_t b) override { Call("balloon " + std::to_string(b)); }
  void SendPlayerMode(uint32_t m, uint32_t v) override { Call("mode " + std::to_string(m) + " " + std::to_string(v)); }
  void SendShowFlag(uint32_t k, uint32_t v) override { Call("show " + std::to_string(k) + " " + std::to_string(v)); }
  bool GetOption(EChatOption e) override { return options[static_cast<int>(e)]; }
  void SetOption(EChatOption e, bool on) override {
    // Stored before it is recorded, so a command that switches an option and reads it again gets
    // the new value.
    options[static_cast<int>(e)] = on;
    Call("option " + std::to_string(static_cast<int>(e)) + " " + std::to_string(on));
  }
  void SendLogout(uint32_t k) override { Call("logout " + std::to_string(k)); }
  // "Bob" is the one name that is found, as id 22; 0 means nobody. FindParticipant answers the
  // same.
  uint64_t FindActorByName(const std::u16string& name) override { return name == u"Bob" ? 22 : 0; }
  // A step forward gives 30, a step back 10, and a step of 0 the current target, so the id shows
  // which way the command went.
  uint64_t PickTarget(int step) override { return step > 0 ? 30 : step < 0 ? 10 : own.m_qwTargetId; }
  void SendTarget(uint32_t a, uint64_t id) override { Call("target " + std::to_string(a) + " " + std::to_string(id)); }
  void SendFollow(uint64_t id, bool on) override { Call("follow " + std::to_string(id) + " " + std::to_string(on)); }
  void SendRelief() override { Call("relief"); }
  void SendSupport(uint64_t id) override { Call("support " + std::to_string(id)); }
  uint32_t GetActorStatusFlags(uint64_t) override { return targetFlags; }
  void SendSearch(const std::u16string& args) override { Call("search " + Narrow(args)); }
  // One carried item "Potion" at bag index 3, a sword worn in slot 1, the
  // techniques "Heal" (id 501) and the passive "Guard"; slots by number.
  bool FindCarriedItem(const std::u16string& name, t_ChatCmdItem& out) override {
    if (name != u"Potion") return false;
    // Only the first word of the key is written; the others keep what the caller had in them. On a
    // false result nothing is written.
    out.m_Key.m_adwWords[0] = 7;
    out.m_nIndex = 3;
    return true;
  }
  bool GetWornItem(uint32_t slot, t_ChatCmdItem& out) override {
    if (slot != 1) return false;
    out.m_Key.m_adwWords[0] = 9;
    out.m_nIndex = 1;
    return true;
  }
  bool FindOwnSkill(const std::u16string& name, t_ChatCmdSkill& out) override {
    if (name != u"Heal" && name != u"Guard") return false;
    // "Heal" is 501 with the flag false, "Guard" is 502 with it true, which marks it as passive.
    out = {name == u"Heal" ? 501u : 502u, name == u"Guard"};
    return true;
  }
  uint32_t FindEquipSlot(const std::u16string& word) override {
    // Exactly one digit from 1 to 9 is a slot; "0", "10" and any other word give 0, meaning no
    // slot.
    return word.size() == 1 && word[0] >= u'1' && word[0] <= u'9' ? uint32_t(word[0] - u'0') : 0;
  }
  // Every slot but 4 counts as worn, although GetWornItem has an item for slot 1 alone. The two
  // answers are independent.
  bool IsEquipSlotWorn(uint32_t slot) override { return slot != 4; }
  uint64_t FindParticipant(const std::u16string& name) override { return FindActorByName(name); }
  uint64_t GetCurrentTarget() override { return own.m_qwTargetId; }
  // The owners' own commands are tried against the running game's owners.
  CPartyManagerCl* GetPartyManager() override { return nullptr; }
  CCarryRequestCl* GetCarryRequest() override { return nullptr; }
  CUIRequestCl* GetUIRequest() override { return nullptr; }

  void Call(const std::string& line) { calls.push_back(line); }

  bool hasOwn = true;
  t_ChatCmdOwn own;
  const CChatCommandSet* set = nullptr;
  std::u16string reply;
  // Indexed by the value of EChatOption, so there is room for the values 0 and 1; both options
  // start off.
  bool options[2] = {};
  uint32_t targetFlags = 0;
  std::vector<std::string> calls;
};

}  // namespace chattest
