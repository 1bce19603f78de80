// Battle invitations from other players: message 451 queues one, the first
// pending one is shown in a yes/no box (window 77), and message 452 answers
// it: accepted (0), declined or cancelled (-1), or timed out after 60
// seconds (-2). Message 453 tells both sides the outcome as a system line.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

// What the list reaches outside itself: the game-server link, the box and
// the own actor. An empty link sends nothing, opens no box or knows no own
// actor, as when the game has no such part.
struct t_InvitationLinks {
  // Sends a finished message on the game-server link; false without a link.
  std::function<bool(const uint8_t* pMessage)> SendToServer;
  // Opens (true) the box of the invitation with its title and text, or
  // closes (false) the box of that id.
  std::function<void(bool bOpen, uint32_t dwId, const std::u16string& title, const std::u16string& text)>
      ShowBox;
  std::function<bool()> IsBoxOpen;
  // The own actor's id; false without an actor manager or own actor.
  std::function<bool(uint64_t* pId)> GetOwnActorId;
};

// The game's own links: the game-server link of the network context, the UI
// manager's invitation box (window 77) and the actor manager's own actor.
t_InvitationLinks GameInvitationLinks();

struct t_Invitation {
  uint32_t dwKind = 0;  // 1: a battle invitation with box texts
  uint32_t dwWord = 0;
  uint64_t qwInviterId = 0;
  uint64_t qwInviteeId = 0;
  uint64_t qwBattleId = 0;
  std::u16string strText1, strText2, strText3;
  uint32_t dwArrival = 0;  // timeGetTime when the message was handled
  uint32_t dwId = 0;
  bool bShown = false;
  bool bAnswered = false;

  // Opens the box once: for kind 1 titled with message 9601 and the text of
  // message 9600 with text 1 and text 3; other kinds with empty texts.
  void Show(const t_InvitationLinks& links);
  // Message 452 with the answer, sent when there is a link. True.
  bool SendAnswer(const t_InvitationLinks& links, int32_t nAnswer) const;
};

class CInvitationList {
 public:
  static constexpr uint16_t kTypeArrive = 451;
  static constexpr uint16_t kTypeAnswer = 452;
  static constexpr uint16_t kTypeResult = 453;
  static constexpr uint32_t kArriveFixedSize = 176;
  static constexpr uint32_t kResultFixedSize = 180;
  static constexpr uint32_t kAnswerSize = 52;
  static constexpr uint32_t kTimeout = 60000;

  // With the game's own links.
  CInvitationList() : m_Links(GameInvitationLinks()) {}
  // Cancels every unanswered invitation (-1), then frees them.
  ~CInvitationList();
  CInvitationList(const CInvitationList&) = delete;
  CInvitationList& operator=(const CInvitationList&) = delete;

  void SetLinks(t_InvitationLinks links) { m_Links = std::move(links); }

  // Queues the invitation of message 451 (size: its bytes). False, queueing
  // nothing, for a message shorter than its fixed part.
  bool OnInvite(const uint8_t* pMessage, uint32_t dwSize);
  // Message 453: drops the invitation and tells the own character's side of
  // the outcome. False for a message shorter than its fixed part.
  bool OnResult(const uint8_t* pMessage, uint32_t dwSize);
  // Once a frame: answered entries go, unanswered ones 60,000 ms old are
  // answered -2 and their box closed; then the first entry's box opens when
  // no box is open.
  void Poll();
  // The box's answer for the invitation: sent once.
  void Answer(uint32_t dwId, int32_t nAnswer);
  // Answers -1 to every unanswered invitation of the battle (all for 0).
  void Cancel(uint64_t qwBattleId);
  // Closes the box of the first invitation of the id and drops it.
  void Remove(uint32_t dwId);
  void Clear() { m_Entries.clear(); }

  const std::list<t_Invitation>& GetEntries() const { return m_Entries; }

 private:
  // Sends the answer, marks the entry answered and closes its box.
  void Close(t_Invitation& entry, int32_t nAnswer);
  void RemoveAnswered();

  t_InvitationLinks m_Links;
  std::list<t_Invitation> m_Entries;
};

using CInvitationManagerCl = CInvitationList;
