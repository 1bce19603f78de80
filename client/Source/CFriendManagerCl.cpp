/*
 * Leads each friend request from the queue through a notice and a question to the player's answer.
 * OnFrame makes the front request current and shows the icon, a click turns it into the window's
 * question, and Answer sends the reply and frees the place for the next. The current pointer
 * points into the list itself: list nodes stay put while others come and go, but the pointer must
 * be reset before its own node is removed.
 */
#include "CFriendManagerCl.h"

#include "CFriendListCl.h"
#include "CGameContextCl.h"
#include "NetRequestSenders.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CInfoIconList.h"
#include "Ui/CGWFriendFrame.h"

#include <algorithm>

int CFriendManagerCl::AddRequest(uint64_t qwId, const std::u16string& name, uint32_t dwKind) {
  const auto sameId = [qwId](const t_FriendRequest& r) { return r.m_qwId == qwId; };
  if (std::any_of(m_Requests.begin(), m_Requests.end(), sameId)) return kAlreadyQueued;
  m_Requests.push_back({qwId, name, dwKind});
  return 0;
}

int CFriendManagerCl::RemoveRequest(uint64_t qwId) {
  if (m_pCurrent != nullptr && m_pCurrent->m_qwId == qwId) {
    m_pCurrent = nullptr;
    HideNotice();
  }
  m_Requests.remove_if([qwId](const t_FriendRequest& r) { return r.m_qwId == qwId; });
  return 0;
}

namespace {

CGWUIManager* UIManager() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr ? pGame->m_pUIManager : nullptr;
}

}  // namespace

void CFriendManagerCl::OnFrame() {
  if (m_pCurrent != nullptr || m_Requests.empty()) return;
  m_pCurrent = &m_Requests.front();
  if (CGWUIManager* pUI = UIManager()) pUI->ShowInfoIcon(CInfoIconList::kFriend);
}

void CFriendManagerCl::OnInfoIconClick() {
  if (CGWUIManager* pUI = UIManager()) pUI->HideInfoIcon(CInfoIconList::kFriend);
  // The request stays current after the click, so OnFrame raises no further notice until it is
  // answered, withdrawn or cleared.
  if (m_pCurrent != nullptr) ShowRequest(m_pCurrent->m_qwId, m_pCurrent->m_Name, m_pCurrent->m_dwKind);
}

int CFriendManagerCl::Answer(uint64_t qwId, uint32_t dwAnswer) {
  // An answer that comes after its request was withdrawn ends here, and nothing is sent for it.
  if (m_pCurrent == nullptr || m_pCurrent->m_qwId != qwId) return -1;
  NetSendFriendOp5(qwId, dwAnswer);
  m_pCurrent = nullptr;
  m_Requests.remove_if([qwId](const t_FriendRequest& r) { return r.m_qwId == qwId; });
  return 0;
}

void CFriendManagerCl::ShowRequest(uint64_t qwId, const std::u16string& name, uint32_t dwKind) {
  const CFriendListCl* pLists = GetOwnFriendList();
  // Friendship is tested by id alone; a friend entry still known only by name does not count.
  const bool bFriend = pLists != nullptr && pLists->GetList(CFriendListCl::kFriends)->IndexById(qwId) >= 0;
  if (CGWFriendFrame* pFrame = GetFriendFrm()) pFrame->ShowQuestion(qwId, name, bFriend ? 1 : dwKind);
}

void CFriendManagerCl::HideNotice() {
  if (CGWUIManager* pUI = UIManager()) pUI->HideInfoIcon(CInfoIconList::kFriend);
  if (CGWFriendFrame* pFrame = GetFriendFrm()) pFrame->CloseQuestion();
}

void CFriendManagerCl::Clear() {
  if (m_pCurrent != nullptr) HideNotice();
  m_pCurrent = nullptr;
  m_Requests.clear();
}
