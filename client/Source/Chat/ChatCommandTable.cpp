/*
 * Holds the table of slash commands and the functions that carry them out. A row ties a command
 * word to a handler, an extra value and a usage text; the handler receives the text after the
 * word, the usage and the extra value, so one function can serve several rows. Handlers typically
 * read the player's own state through the ports, test it in order, and then either print one
 * numbered refusal or send one request. Nothing is kept here between commands, and the handlers
 * return 1 whether they sent, refused or silently did nothing.
 */
#include "CChatCommandPorts.h"
#include "CChatCommandSet.h"
#include "ChatKinds.h"

#include "CCarryRequestCl.h"
#include "CUIRequestCl.h"
#include "Social/CPartyManagerCl.h"
#include "Social/PartyNameEntry.h"

namespace {

constexpr uint32_t kRefuseColorId = 65;
constexpr size_t kNameMax = 31;
constexpr uint8_t N = kCmdNormal;
constexpr uint8_t NA = kCmdNormal | kCmdAbbreviable;
constexpr uint8_t E = kCmdEmote;

// A refusal and, with a usage text, the usage as a second line.
int Refuse(CChatCommandPorts& ports, int nChatType, uint32_t dwNumber, const char16_t* pszUsage,
           const std::vector<std::u16string>& args = {}) {
  // The numbered message comes first and the usage below it. The constant result lets a handler
  // end with "return Refuse(...)" in one step.
  ports.PutMsg(nChatType, kRefuseColorId, dwNumber, args);
  if (pszUsage != nullptr && pszUsage[0] != 0) ports.PutText(nChatType, kRefuseColorId, pszUsage);
  return 1;
}

int RefuseSystem(CChatCommandPorts& ports, uint32_t dwNumber) {
  return Refuse(ports, kChatTypeSystem, dwNumber, nullptr);
}

bool GetOwn(CChatCommandPorts& ports, t_ChatCmdOwn& own) { return ports.GetOwn(own); }

// ---- chat lines ----

int SayAs(CChatCommandPorts& ports, const std::u16string& text, const char16_t* pszUsage, int nKind,
          uint32_t dwEmpty) {
  // The refusal is printed under the same chat kind the line would have had, so an empty shout is
  // answered as a shout.
  if (text.empty()) return Refuse(ports, nKind, dwEmpty, pszUsage);
  ports.SendChat(text, u"", nKind);
  return 1;
}

int Shout(CChatCommandPorts& p, uint32_t, const std::u16string& a, const char16_t* u, uint32_t) {
  return SayAs(p, a, u, kChatShout, 1064);
}
int Say(CChatCommandPorts& p, uint32_t, const std::u16string& a, const char16_t* u, uint32_t) {
  return SayAs(p, a, u, kChatSay, 1063);
}
int Emote(CChatCommandPorts& p, uint32_t, const std::u16string& a, const char16_t* u, uint32_t) {
  return SayAs(p, a, u, kChatEmote, 1065);
}

int Whisper(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  // For "Ann hello there" the first word, Ann, is the receiver and the rest, "hello there", is the
  // message. A missing name and a missing message have separate numbers, and the name is tested
  // first because the rest means nothing without it.
  const std::vector<std::u16string> words = SplitChatWords(args, kNameMax);
  if (words.empty()) return Refuse(ports, kChatWhisper, 1000, pszUsage);
  const std::u16string text = ChatRestAfterWord(args);
  if (text.empty()) return Refuse(ports, kChatWhisper, 1001, pszUsage);
  ports.SendChat(text, words[0], kChatWhisper);
  return 1;
}

int Reply(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  // The receiver comes from the ports, not from the arguments, so the whole argument text is the
  // message. Having nobody to answer is refused without the usage, since typing the command
  // differently would not help.
  const std::u16string target = ports.GetReplyTarget().substr(0, kNameMax);
  if (target.empty()) return Refuse(ports, kChatWhisper, 1002, nullptr);
  if (args.empty()) return Refuse(ports, kChatWhisper, 1003, pszUsage);
  ports.SendChat(args, target, kChatWhisper);
  return 1;
}

int Party(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  t_ChatCmdOwn own;
  // A failed read of the own state is answered like having no party; party id 0 means none.
  if (!GetOwn(ports, own) || own.m_dwPartyId == 0) return Refuse(ports, kChatParty, 1009, nullptr);
  if (args.empty()) return Refuse(ports, kChatParty, 1005, pszUsage);
  ports.SendChat(args, u"", kChatParty);
  return 1;
}

// ---- emotes ----

struct t_Motion {
  // One row per motion. bText and bTurn are only defaults, which the player's words can override.
  uint32_t dwEmote;
  bool bText;
  bool bTurn;
};

// Rows are picked by position, not by emote number: index 7 is emote 11 and index 8 is emote 8.
// The command table stores these positions, so reordering the rows here changes what the commands
// play.
constexpr t_Motion kMotions[] = {{1, true, true},  {2, true, true},  {4, true, false}, {3, true, false},
                                 {5, true, false}, {6, true, false}, {7, true, false}, {11, true, false},
                                 {8, true, false}, {9, true, true}};
constexpr uint32_t kSit = 6;
constexpr uint32_t kSleep = 7;

// The extra value is the motion's index.
int Motion(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t dwIndex) {
  t_ChatCmdOwn own;
  // A player who cannot act gets no message; the command just ends.
  if (!GetOwn(ports, own) || !own.m_bCanAct) return 1;
  const t_Motion& motion = kMotions[dwIndex];
  bool bText = motion.bText;
  bool bTurn = motion.bTurn;
  // Only sit and sleep have an on/off state: 1 is on, 2 is off, and −1 marks a motion without one.
  // The test uses the emote number, not the index.
  int32_t nExtra = motion.dwEmote == kSit || motion.dwEmote == kSleep ? 1 : -1;
  // Words may come in any order, and the last of a pair wins. "/sit off moff" starts from emote 6
  // with text on and turning off, then ends as PlayEmote(6, false, false, 2). For "/wave off" the
  // word is ignored, because the extra value stays −1.
  for (const std::u16string& word : SplitChatWords(args)) {
    if (ChatWordIs(word, u"mon") || ChatWordIs(word, u"moff")) bText = ChatWordIs(word, u"mon");
    if (ChatWordIs(word, u"don") || ChatWordIs(word, u"doff")) bTurn = ChatWordIs(word, u"don");
    if (nExtra != -1 && (ChatWordIs(word, u"on") || ChatWordIs(word, u"off"))) nExtra = ChatWordIs(word, u"on") ? 1 : 2;
  }
  ports.PlayEmote(static_cast<int32_t>(motion.dwEmote), bText, bTurn, nExtra);
  return 1;
}

int Balloon(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t dwBalloon) {
  t_ChatCmdOwn own;
  // While the own emote balloon is still showing, a new request is dropped without a message.
  if (GetOwn(ports, own) && !own.m_bShowsEmoteBalloon) ports.RequestBalloon(dwBalloon);
  return 1;
}

// ---- modes and options ----

// -1 without an on/off word, else 1 or 0.
int OnOffWord(const std::u16string& args) {
  // Only the first word counts, so "/follow now off" is read as having no on/off word. Callers
  // choose what −1 means: a toggle for modes and options, plain on for show flags and follow.
  const std::vector<std::u16string> words = SplitChatWords(args);
  if (words.empty()) return -1;
  if (ChatWordIs(words[0], u"on")) return 1;
  if (ChatWordIs(words[0], u"off")) return 0;
  return -1;
}

// The extra value is the mode (1 away, 2 looking for a group).
int PlayerMode(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t dwMode) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  const int nWord = OnOffWord(args);
  // Without a word the mode flips. With flags 1 and mode 2 the test 1 & 2 is 0, so the mode goes
  // on and (2, 2) is sent; "off" sends (2, 0). The first value names the bit and the second its
  // new state, so the extra value must be a single bit.
  const bool bOn = nWord < 0 ? (own.m_dwModeFlags & dwMode) == 0 : nWord == 1;
  ports.SendPlayerMode(dwMode, bOn ? dwMode : 0);
  return 1;
}

int ShowFlag(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t dwKind) {
  // This does not toggle: anything but "off", even no word, turns the flag on.
  ports.SendShowFlag(dwKind, OnOffWord(args) == 0 ? 0 : 1);
  return 1;
}

// Returns the new state, so that the caller can report it without reading the option again.
bool ToggleOption(CChatCommandPorts& ports, EChatOption eOption, const std::u16string& args) {
  const int nWord = OnOffWord(args);
  const bool bOn = nWord < 0 ? !ports.GetOption(eOption) : nWord == 1;
  ports.SetOption(eOption, bOn);
  return bOn;
}

int ShowSysCursor(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t) {
  ToggleOption(ports, EChatOption::ShowSysCursor, args);
  return 1;
}

int EnterChatMode(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t) {
  const bool bOn = ToggleOption(ports, EChatOption::EnterChatMode, args);
  ports.PutMsg(kChatTypeSystem, 66, 1032, {bOn ? u"ON" : u"OFF"});
  return 1;
}

int Logout(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1007);
  const std::vector<std::u16string> words = SplitChatWords(args);
  // Leaving needs an explicit choice: "title" sends 0 and "desktop" sends 1. Any other word, or
  // none, only shows the usage, so a bare "/logout" never logs the player out.
  if (!words.empty() && (ChatWordIs(words[0], u"title") || ChatWordIs(words[0], u"desktop")))
    ports.SendLogout(ChatWordIs(words[0], u"title") ? 0 : 1);
  else
    ports.PutText(kChatTypeSystem, kRefuseColorId, pszUsage);
  return 1;
}

int Help(CChatCommandPorts& ports, uint32_t dwContext, const std::u16string& args, const char16_t*, uint32_t) {
  // This is the one handler that uses the context value; it passes it on to the help text. Without
  // a command set nothing is printed.
  if (const CChatCommandSet* pSet = ports.GetCommandSet()) ChatHelp(*pSet, ports, dwContext, args);
  return 1;
}

int Who(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t) {
  ports.SendSearch(args);
  return 1;
}

// ---- targets ----

void SendTargetIfChanged(CChatCommandPorts& ports, const t_ChatCmdOwn& own, uint32_t dwAssist, uint64_t qwId) {
  // Id 0 means nobody was found and is dropped. A plain target request is also dropped when that
  // actor is already the target, but an assist is sent even then, because it asks for that actor's
  // target rather than the actor.
  if (qwId != 0 && (dwAssist != 0 || qwId != own.m_qwTargetId)) ports.SendTarget(dwAssist, qwId);
}

// The extra value: 0 the named actor, 1 its target (assist).
int TargetByName(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage,
                 uint32_t dwAssist) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  // The whole argument text is the name, spaces included, cut to 31 characters. Only an empty name
  // is refused; a name that matches no actor ends without a message.
  const std::u16string name = args.substr(0, kNameMax);
  if (name.empty()) return Refuse(ports, kChatTypeSystem, 1016, pszUsage);
  SendTargetIfChanged(ports, own, dwAssist, ports.FindActorByName(name));
  return 1;
}

// The extra value: 0 next, 1 previous, 2 nearest.
int TargetStep(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t dwWhich) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  // Turns the extra value into the direction PickTarget takes: 0 becomes 1, 1 becomes −1 and 2
  // becomes 0. The index is not checked, so a table row must pass 0 to 2.
  constexpr int kSteps[] = {1, -1, 0};
  SendTargetIfChanged(ports, own, 0, ports.PickTarget(kSteps[dwWhich]));
  return 1;
}

// ---- follow and battle ----

int Follow(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1007);
  // A target is needed even for "/follow off"; FollowRelease can stop without one, as it tests the
  // following state instead.
  if (own.m_qwTargetId == 0) return RefuseSystem(ports, 1016);
  if (own.m_bCarried) return RefuseSystem(ports, 1031);
  ports.SendFollow(own.m_qwTargetId, OnOffWord(args) != 0);
  return 1;
}

int FollowRelease(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1007);
  if (!own.m_bFollowing) return RefuseSystem(ports, 1036);
  ports.SendFollow(own.m_qwTargetId, false);
  return 1;
}

// One status bit read from two sides: ReliefReq refuses when the player already has it, and
// SupportBattle refuses when the target does not.
constexpr uint32_t kStatusRelief = 0x400;

int ReliefReq(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  if (!own.m_bInBattle) return RefuseSystem(ports, 1033);
  if ((own.m_dwStatusFlags & kStatusRelief) != 0) return RefuseSystem(ports, 1034);
  ports.SendRelief();
  return 1;
}

int SupportBattle(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1007);
  if (own.m_qwTargetId == 0) return RefuseSystem(ports, 1016);
  if ((ports.GetActorStatusFlags(own.m_qwTargetId) & kStatusRelief) == 0) return RefuseSystem(ports, 1035);
  ports.SendSupport(own.m_qwTargetId);
  return 1;
}

// ---- party and loot lottery ----

constexpr uint32_t kRequestFailed = 1014;

// A refused check of the party manager: the leader tests (and the rename
// test) and the disband and invite tests name their refusals apart.
int RefuseParty(CChatCommandPorts& ports, int nCheck, bool bLeaderTest) {
  // nCheck must be a failed check, that is, not zero. The same result can lead to different
  // numbers: kNotLeader gives 1017 after a leader test but 1008 after a disband or invite test.
  // Results without a case of their own end in 1008.
  switch (nCheck) {
    case CPartyManagerCl::kNoParty: return Refuse(ports, kChatParty, 1009, nullptr);
    case CPartyManagerCl::kInBattle: return RefuseSystem(ports, 1007);
    case CPartyManagerCl::kNotLeader: return RefuseSystem(ports, bLeaderTest ? 1017 : 1008);
    case CPartyManagerCl::kNoRename: return bLeaderTest ? Refuse(ports, kChatParty, 1069, nullptr) : RefuseSystem(ports, 1008);
    default: return RefuseSystem(ports, 1008);
  }
}

// Ends a handler with the outcome of a send: silence when it went out, otherwise the given failure
// number, or 1014 if none is named.
int Sent(CChatCommandPorts& ports, bool bSent, uint32_t dwFailure = kRequestFailed) {
  return bSent ? 1 : RefuseSystem(ports, dwFailure);
}

int PartyDisband(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  CPartyManagerCl* pParty = ports.GetPartyManager();
  if (pParty == nullptr) return 1;
  // A waiting invitation takes priority: the command then declines it and leaves any disband check
  // untouched.
  if (pParty->IsInvitePending()) {
    pParty->AnswerInvite(false);
    return 1;
  }
  // The party manager's checks return 0 when the action is allowed, so the body runs only for a
  // refusal.
  if (const int nCheck = pParty->CheckDisband()) return RefuseParty(ports, nCheck, false);
  return Sent(ports, pParty->SendDisband());
}

int PartyInvite(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  CPartyManagerCl* pParty = ports.GetPartyManager();
  t_ChatCmdOwn own;
  if (pParty == nullptr || !GetOwn(ports, own)) return 1;
  // With an invitation waiting, this command accepts it instead of inviting someone. In battle it
  // is declined and message 1015 is shown. This must come before CheckInvite, which concerns
  // sending an invitation of one's own.
  if (pParty->IsInvitePending()) {
    if (own.m_bInBattle) RefuseSystem(ports, 1015);
    pParty->AnswerInvite(!own.m_bInBattle);
    return 1;
  }
  if (const int nCheck = pParty->CheckInvite()) return RefuseParty(ports, nCheck, false);
  if (own.m_qwTargetId == 0) return RefuseSystem(ports, 1016);
  return Sent(ports, pParty->SendInvite(own.m_qwTargetId));
}

// The extra value is the operation: 1 leader, 2 kick (of member n, 1..3).
int PartyMemberOp(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t dwOp) {
  CPartyManagerCl* pParty = ports.GetPartyManager();
  t_ChatCmdOwn own;
  if (pParty == nullptr || !GetOwn(ports, own)) return 1;
  if (const int nCheck = pParty->CheckLeaderOp()) return RefuseParty(ports, nCheck, true);
  if (pParty->FindParty(own.m_dwPartyId) == nullptr) return Refuse(ports, kChatParty, 1009, nullptr);
  const std::vector<std::u16string> words = SplitChatWords(args);
  // Accepts exactly one character: "2" gives 2, while "12" becomes 0 and "x" becomes 72, both
  // outside 1 to 3 and refused.
  const int n = words.empty() || words[0].size() != 1 ? 0 : words[0][0] - u'0';
  if (n < 1 || n > 3) return RefuseSystem(ports, 1019);
  // The number counts the other members, which is why the own id is passed along. Id 0 means that
  // place is empty.
  const uint64_t qwMember = pParty->GetOtherMemberId(own.m_dwPartyId, own.m_qwId, n);
  if (qwMember == 0) return RefuseSystem(ports, 1020);
  return Sent(ports, pParty->SendSet(dwOp, qwMember, 0));
}

// The extra value is the operation (3 experience, 4 loot, 5 follow); the
// mode word must be 0 or 1.
int PartyMode(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t dwOp) {
  // Indexed by the distance from kSetExpMode: operation 3 gives 1023, 4 gives 1025 and 5 gives
  // 1027. The three operations must stay consecutive, and a new mode needs its own entry.
  constexpr uint32_t kBadMode[] = {1023, 1025, 1027};
  const std::vector<std::u16string> words = SplitChatWords(args);
  // The word is tested before the party, so a wrong mode shows the usage even to a player who
  // could not change it. Only the exact words "0" and "1" pass; "on" is refused.
  if (words.empty() || (words[0] != u"0" && words[0] != u"1"))
    return Refuse(ports, kChatTypeSystem, kBadMode[dwOp - CPartyManagerCl::kSetExpMode], pszUsage);
  CPartyManagerCl* pParty = ports.GetPartyManager();
  if (pParty == nullptr) return 1;
  if (const int nCheck = pParty->CheckLeaderOp()) return RefuseParty(ports, nCheck, true);
  return Sent(ports, pParty->SendSet(dwOp, 0, words[0] == u"1" ? 1 : 0));
}

int PartyRename(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t) {
  CPartyManagerCl* pParty = ports.GetPartyManager();
  if (pParty == nullptr) return 1;
  // The right to rename is tested before the name, so a player without it is not told about faults
  // in the text. The whole argument is the name, spaces included.
  if (const int nCheck = pParty->CheckRename()) return RefuseParty(ports, nCheck, true);
  // The name rules and the word list say their own refusals.
  if (!CheckPartyNameEntry(args)) return 1;
  return Sent(ports, pParty->SendRename(args), 1070);
}

int GiveUpQuest(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  CPartyManagerCl* pParty = ports.GetPartyManager();
  t_ChatCmdOwn own;
  if (pParty == nullptr || !GetOwn(ports, own)) return 1;
  if (const int nCheck = pParty->CheckLeaderOp()) return RefuseParty(ports, nCheck, true);
  // The leader test does not hand over the party record, so it is looked up here and tested before
  // its quest is read. A null quest means there is nothing to give up.
  const CPartyDataCl* pRecord = pParty->FindParty(own.m_dwPartyId);
  if (pRecord == nullptr) return Refuse(ports, kChatParty, 1009, nullptr);
  if (pRecord->m_pQuest == nullptr) return RefuseSystem(ports, 1056);
  pParty->SendQuestGiveUp();
  return 1;
}

int LotIn(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t*, uint32_t) {
  CPartyManagerCl* pParty = ports.GetPartyManager();
  if (pParty == nullptr) return 1;
  bool bAll = false, bPass = false;
  // Both words may appear, in any order, and unknown words are ignored: "/lotin pass all" and
  // "/lotin all pass" send the same request, and a bare "/lotin" sends both flags false.
  for (const std::u16string& word : SplitChatWords(args)) {
    bAll = bAll || ChatWordIs(word, u"all");
    bPass = bPass || ChatWordIs(word, u"pass");
  }
  pParty->SendLotReq(0, bPass, bAll);
  return 1;
}

// ---- carry and escape ----

int Carry(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  CCarryRequestCl* pCarry = ports.GetCarryRequest();
  t_ChatCmdOwn own;
  if (pCarry == nullptr || !GetOwn(ports, own)) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1007);
  if (own.m_qwTargetId == 0) return RefuseSystem(ports, 1016);
  // Asked last, after battle and target, so the player sees the more specific reason first.
  if (!pCarry->CanRequest()) return RefuseSystem(ports, 1029);
  pCarry->SendRequest(own.m_qwTargetId);
  return 1;
}

int CarryRelease(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  t_ChatCmdOwn own;
  // The carry request object is only tested for presence here; the state test and the release go
  // through free functions.
  if (ports.GetCarryRequest() == nullptr || !GetOwn(ports, own)) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1007);
  if (own.m_qwCarryPartnerId == 0) return RefuseSystem(ports, 1030);
  if (!IsOwnCarryActive()) return RefuseSystem(ports, 1008);
  SendCarryRelease();
  return 1;
}

constexpr uint32_t kEscapeCommand = 10002;

int Escape(CChatCommandPorts& ports, uint32_t, const std::u16string&, const char16_t*, uint32_t) {
  t_ChatCmdOwn own;
  if (!GetOwn(ports, own)) return 1;
  // Unlike most commands here, this one works only in battle.
  if (!own.m_bInBattle) return RefuseSystem(ports, 1033);
  CUIRequestCl* pRequest = ports.GetUIRequest();
  if (pRequest == nullptr) return 1;
  // A request still under way is reported apart from a failed send: 1037 against 1038.
  if (pRequest->IsBusy()) return RefuseSystem(ports, 1037);
  return Sent(ports, pRequest->SendUICommand(kEscapeCommand, 0), 1038);
}

// ---- items and techniques ----

// The character a use names (a second word), else 0 for the request's own
// choice; false when the name finds nobody.
bool NamedCharacter(CChatCommandPorts& ports, const std::vector<std::u16string>& words, uint64_t& qwId) {
  // Keeps "no name given" apart from "name not found": both leave the id 0, but only the second
  // returns false. Callers must test the result before using the id.
  qwId = 0;
  if (words.size() < 2) return true;
  qwId = ports.FindParticipant(words[1].substr(0, kNameMax));
  return qwId != 0;
}

int UseItem(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  const std::vector<std::u16string> words = SplitChatWords(args);
  if (words.empty()) return Refuse(ports, kChatTypeSystem, 1041, pszUsage);
  t_ChatCmdItem item;
  // The item is looked up before the character, so when both are wrong the player hears about the
  // item. In "/useitem herb Ann" the first word is the item and the second the receiver.
  if (!ports.FindCarriedItem(words[0], item)) return RefuseSystem(ports, 1042);
  uint64_t qwTarget = 0;
  if (!NamedCharacter(ports, words, qwTarget)) return RefuseSystem(ports, 1043);
  CUIRequestCl* pRequest = ports.GetUIRequest();
  if (pRequest == nullptr) return 1;
  return Sent(ports, pRequest->SendItemUse(item.m_Key, CUIRequestCl::kInventory, item.m_nIndex, 0, qwTarget), 1044);
}

// The technique goes to the named character, else to the current target.
int Skill(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  const std::vector<std::u16string> words = SplitChatWords(args);
  if (words.empty()) return Refuse(ports, kChatTypeSystem, 1049, pszUsage);
  t_ChatCmdSkill skill;
  if (!ports.FindOwnSkill(words[0], skill)) return RefuseSystem(ports, 1050);
  // Passive techniques cannot be used by hand; the player sees the same number as for a failed
  // send below.
  if (skill.m_bPassive) return RefuseSystem(ports, 1051);
  uint64_t qwTarget = 0;
  if (!NamedCharacter(ports, words, qwTarget)) return RefuseSystem(ports, 1052);
  // Id 0 here can only mean that no name was given, since an unknown name was refused just above.
  if (qwTarget == 0) qwTarget = ports.GetCurrentTarget();
  CUIRequestCl* pRequest = ports.GetUIRequest();
  if (pRequest == nullptr) return 1;
  return Sent(ports, pRequest->SendUICommand(skill.m_dwId, qwTarget), 1051);
}

// With an item name the carried item goes into the slot (taking the place
// of what is worn there); without one the slot's item comes off.
int Equip(CChatCommandPorts& ports, uint32_t, const std::u16string& args, const char16_t* pszUsage, uint32_t) {
  const std::vector<std::u16string> words = SplitChatWords(args);
  if (words.empty()) return Refuse(ports, kChatTypeSystem, 1045, pszUsage);
  // Slot 0 stands for an unknown slot word, so real slots start at 1.
  const uint32_t dwSlot = ports.FindEquipSlot(words[0]);
  if (dwSlot == 0) return Refuse(ports, kChatTypeSystem, 1046, pszUsage);
  t_ChatCmdOwn own;
  CUIRequestCl* pRequest = ports.GetUIRequest();
  if (!GetOwn(ports, own) || pRequest == nullptr) return 1;
  if (own.m_bInBattle) return RefuseSystem(ports, 1048);
  t_ChatCmdItem worn;
  // Read before the two cases split, because both need it: taking off needs the worn item itself,
  // and putting on needs its key as the item being replaced.
  const bool bWorn = ports.GetWornItem(dwSlot, worn);
  if (words.size() < 2) {
    if (!bWorn) return RefuseSystem(ports, 1058);
    // Moves the item from the equipment to the inventory. The −1 as destination leaves the place
    // open, and the empty key says that nothing is being replaced.
    return Sent(ports, pRequest->SendItemEquip(worn.m_Key, CUIRequestCl::kEquipment, worn.m_nIndex, -1,
                                               CUIRequestCl::kInventory, -1, t_UIItemKey{}),
                1058);
  }
  t_ChatCmdItem item;
  if (!ports.FindCarriedItem(words[1], item)) return RefuseSystem(ports, 1042);
  if (!ports.IsEquipSlotWorn(dwSlot)) return RefuseSystem(ports, 1047);
  // The same request the other way round, from the inventory to the numbered slot. The last key is
  // the worn item's, or an empty one when nothing was read from the slot.
  return Sent(ports, pRequest->SendItemEquip(item.m_Key, CUIRequestCl::kInventory, item.m_nIndex, -1,
                                             CUIRequestCl::kEquipment, static_cast<int32_t>(dwSlot),
                                             bWorn ? worn.m_Key : t_UIItemKey{}),
              1048);
}

// Makes both the command word and its usage from one token: BALLOON(sweat, 10201002) gives
// u"sweat" and u"/sweat", so the two cannot drift apart.
#define BALLOON(name, number) {u## #name, 0, E, 0, 0, Balloon, number, u"/" u## #name}

// The value after the handler is its extra value, and its meaning depends on that handler: a
// kMotions index, a mode bit, a party operation or a balloon number. The fifth value is nonzero
// only in rows flagged NA. Several words may share a number, as good, goodjob and gj do. The row
// of nulls marks the end and must stay last.
constexpr t_ChatCommandRow kTable[] = {
    {u"shout", 0, NA, 0, 2, Shout, 0, u"/shout <message>"},
    {u"say", 0, NA, 0, 2, Say, 0, u"/say <message>"},
    {u"whisper", 0, NA, 0, 3, Whisper, 0, u"/whisper <name> <message>"},
    {u"reply", 0, NA, 0, 1, Reply, 0, u"/reply <message>"},
    {u"party", 0, NA, 0, 1, Party, 0, u"/party <message>"},
    {u"emote", 0, NA, 0, 2, Emote, 0, u"/emote <message>"},
    {u"wave", 0, E, 0, 0, Motion, 0, u"/wave"},
    {u"bow", 0, E, 0, 0, Motion, 1, u"/bow"},
    {u"glad", 0, E, 0, 0, Motion, 2, u"/glad"},
    {u"why", 0, E, 0, 0, Motion, 3, u"/why"},
    {u"love", 0, E, 0, 0, Motion, 4, u"/love"},
    {u"sit", 0, E, 0, 0, Motion, 5, u"/sit"},
    {u"sleep", 0, E, 0, 0, Motion, 6, u"/sleep"},
    {u"stand", 0, E, 0, 0, Motion, 7, u"/stand"},
    {u"eat", 0, E, 0, 0, Motion, 8, u"/eat"},
    {u"fighting", 0, E, 0, 0, Motion, 9, u"/fighting"},
    {u"partydisband", 0, N, 0, 0, PartyDisband, 0, u"/partydisband"},
    {u"partyinvite", 0, N, 0, 0, PartyInvite, 0, u"/partyinvite"},
    {u"partyleaderchange", 0, N, 0, 0, PartyMemberOp, CPartyManagerCl::kSetLeader, u"/partyleaderchange <partymemberNo>"},
    {u"partykick", 0, N, 0, 0, PartyMemberOp, CPartyManagerCl::kSetKick, u"/partykick <partymemberNo>"},
    {u"partyexpmode", 0, N, 0, 0, PartyMode, CPartyManagerCl::kSetExpMode, u"/partyexpmode <expmode>"},
    {u"partylootmode", 0, N, 0, 0, PartyMode, CPartyManagerCl::kSetLootMode, u"/partylootmode <lootmode>"},
    {u"partyfollowmode", 0, N, 0, 0, PartyMode, CPartyManagerCl::kSetFollowMode, u"/partyfollowmode <followmode>"},
    {u"partynamechange", 0, N, 0, 0, PartyRename, 0, u"/partynamechange <partyname>"},
    {u"lotin", 0, N, 0, 0, LotIn, 0, u"/lotin"},
    {u"target", 0, NA, 0, 3, TargetByName, 0, u"/target <name>"},
    {u"targetnext", 0, N, 0, 0, TargetStep, 0, u"/targetnext"},
    {u"targetprev", 0, N, 0, 0, TargetStep, 1, u"/targetprev"},
    {u"targetnear", 0, N, 0, 0, TargetStep, 2, u"/targetnear"},
    {u"afk", 0, N, 0, 0, PlayerMode, 1, u"/afk"},
    {u"assist", 0, NA, 0, 2, TargetByName, 1, u"/assist <name>"},
    {u"carry", 0, N, 0, 0, Carry, 0, u"/carry"},
    {u"carryrelease", 0, N, 0, 0, CarryRelease, 0, u"/carryrelease"},
    {u"follow", 0, NA, 0, 3, Follow, 0, u"/follow <on/off>"},
    {u"followrelease", 0, N, 0, 0, FollowRelease, 0, u"/followrelease"},
    {u"showsyscursor", 0, N, 0, 0, ShowSysCursor, 0, u"/showsyscursor <on/off>"},
    {u"enterchatmode", 0, N, 0, 0, EnterChatMode, 0, u"/enterchatmode <on/off>"},
    {u"who", 0, N, 0, 0, Who, 0, u"/who"},
    {u"lfg", 0, N, 0, 0, PlayerMode, 2, u"/lfg <on/off>"},
    {u"reliefreq", 0, N, 0, 0, ReliefReq, 0, u"/reliefreq"},
    {u"supportbattle", 0, N, 0, 0, SupportBattle, 0, u"/supportbattle"},
    {u"giveuppen", 0, N, 0, 0, GiveUpQuest, 0, u"/giveuppen"},
    {u"anon", 0, N, 0, 0, ShowFlag, 0, u"/anon"},
    {u"escape", 0, N, 0, 0, Escape, 0, u"/escape"},
    {u"help", 0, N, 0, 0, Help, 0, u"/help"},
    {u"useitem", 0, N, 0, 0, UseItem, 0, u"/useitem [itemname] <name>"},
    {u"skill", 0, N, 0, 0, Skill, 0, u"/skill [skillname] <name>"},
    {u"equip", 0, N, 0, 0, Equip, 0, u"/equip <slot> [itemname]"},
    {u"logout", 0, N, 0, 0, Logout, 1, u"/logout <title/desktop>"},
    {u"showsignboard", 0, N, 0, 0, ShowFlag, 1, u"/showsignboard <on/off>"},
    BALLOON(!, 10201000), BALLOON(?, 10201001), BALLOON(sweat, 10201002), BALLOON(silence, 10201003),
    BALLOON(delight, 10201004), BALLOON(hot, 10201005), BALLOON(flash, 10201006), BALLOON(shame, 10201007),
    BALLOON(panic, 10201008), BALLOON(joy, 10201009), BALLOON(angry, 10201010), BALLOON(item, 10201011),
    BALLOON(zzz, 10201012), BALLOON(dice, 10201013), BALLOON(stone, 10201017), BALLOON(scissors, 10201018),
    BALLOON(paper, 10201019), {u"???", 0, E, 0, 0, Balloon, 10201021, u"/???"}, BALLOON(heart1, 10201022),
    BALLOON(heart3, 10201024), BALLOON(circle, 10201014), BALLOON(cross, 10201015), BALLOON(triangle, 10201016),
    BALLOON(heart2, 10201023), BALLOON(heart4, 10201025), BALLOON(shock, 10201026), BALLOON(stop, 10201028),
    BALLOON(wait, 10201028), BALLOON(good, 10201029), BALLOON(goodjob, 10201029), BALLOON(gj, 10201029),
    BALLOON(soothe, 10201030), BALLOON(point, 10201031), BALLOON(punch, 10201032), BALLOON(coin, 10201033),
    BALLOON(note, 10201034), BALLOON(sun, 10201035), BALLOON(rain, 10201036), BALLOON(cloud, 10201037),
    BALLOON(arrow8, 10201038), BALLOON(arrow2, 10201039), BALLOON(arrow4, 10201040), BALLOON(arrow6, 10201041),
    BALLOON(arrow9, 10201042), BALLOON(arrow3, 10201043), BALLOON(arrow7, 10201044), BALLOON(arrow1, 10201045),
    {nullptr, 0, 0, 0, 0, nullptr, 0, nullptr},
};
#undef BALLOON

// The count includes the closing null row, so there are 97 commands. Adding or removing a row
// fails the build until this number is changed too.
static_assert(sizeof kTable / sizeof kTable[0] == 98);

}  // namespace

// Gives a pointer into constant static data without a length; a reader walks it until the row
// whose name is null.
const t_ChatCommandRow* GetChatCommandTable() {
  return kTable;
}
