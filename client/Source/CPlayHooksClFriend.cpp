/*
 * Hands friend messages to the friend window or the game context's friend manager, looking the
 * receiver up anew on each call and dropping the message when it is absent.
 */
#include "CPlayHooksCl.h"

#include "CFriendManagerCl.h"
#include "CGameContextCl.h"
#include "Ui/CGWFriendFrame.h"

bool CPlayHooksCl::HasFriendWindow() {
  return GetFriendFrm() != nullptr;
}

void CPlayHooksCl::FriendWindowTakeState(const uint8_t* pMsg, size_t uSize) {
  if (CGWFriendFrame* pFrame = GetFriendFrm()) pFrame->OnFriendState(pMsg, uSize);
}

void CPlayHooksCl::FriendWindowEntry(bool bAdd, uint32_t dwList, uint64_t qwId, const std::u16string& name) {
  if (CGWFriendFrame* pFrame = GetFriendFrm()) pFrame->OnFriendOp(bAdd ? 1 : 2, dwList, qwId, name);
}

void CPlayHooksCl::FriendListEntry(int nOperation, uint64_t qwId, const std::u16string& name) {
  CGameContextCl* pGame = GetGameContext();
  CFriendManagerCl* pFriends = pGame != nullptr ? pGame->m_pFriends : nullptr;
  if (pFriends == nullptr) return;
  // Operation 7 takes the request away; other values add one, with the last argument 1 for
  // operation 4 and 0 otherwise.
  if (nOperation == 7)
    pFriends->RemoveRequest(qwId);
  else
    pFriends->AddRequest(qwId, name, nOperation == 4 ? 1 : 0);
}
