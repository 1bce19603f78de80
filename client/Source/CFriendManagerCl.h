// The friend requests other players send, queued in arrival order and
// presented one at a time: the first queued request becomes the current
// one in the frame after the one before it was answered or withdrawn.
// Made with the play data; cleared when the field is left.
#pragma once

#include <cstdint>
#include <list>
#include <string>

// A request: who asks, by name, and its kind (0 a friend request, 1 the
// server's second kind).
struct t_FriendRequest {
  uint64_t m_qwId = 0;
  std::u16string m_Name;
  uint32_t m_dwKind = 0;
};

class CFriendManagerCl {
 public:
  static constexpr int kAlreadyQueued = -127;

  // 0, or kAlreadyQueued when a request from that id waits already.
  int AddRequest(uint64_t qwId, const std::u16string& name, uint32_t dwKind);
  // Withdraws the request of that id (the current one too). 0.
  int RemoveRequest(uint64_t qwId);
  // Once a frame: without a current request the first queued one becomes
  // current and its notice is shown.
  void OnFrame();
  // The friend notice clicked: the notice goes and the current request is
  // asked through the friend window.
  void OnInfoIconClick();
  // The player's answer (2, 1 or 0) to the current request, which must be
  // that requester's: sent (operation 5), and the request goes. -1 for
  // another id or none current, else 0.
  int Answer(uint64_t qwId, uint32_t dwAnswer);
  // Asks the player through the friend window; mode 1 when the requester
  // is a friend already, else the kind.
  void ShowRequest(uint64_t qwId, const std::u16string& name, uint32_t dwKind);
  // Removes the notice and closes the friend window's question.
  void HideNotice();
  // Forgets every request.
  void Clear();

  const t_FriendRequest* GetCurrent() const { return m_pCurrent; }
  size_t Count() const { return m_Requests.size(); }

 private:
  std::list<t_FriendRequest> m_Requests;
  t_FriendRequest* m_pCurrent = nullptr;
};
