/*
 * Holds the connected users in a dense table where a record's position is also its user number.
 * Init sets the extension size and the table, AddUser appends a record and announces it, and
 * DeleteUser announces the removal, destroys the record and closes the gap. The lookups by id rely
 * on ascending ids, and since AddUser appends without sorting, callers have to add users in that
 * order. Callbacks run inside these calls, while the user is still in the table.
 */
#include "Net_CNetUsers.h"

#include <cstring>
#include <new>

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

bool IsValidNatFlg(BYTE flg) {
  return flg == CNETSYS_NATFLG_NON || flg == CNETSYS_NATFLG_NOUSE || flg == CNETSYS_NATFLG_USE;
}

// Port 0 leaves the whole address zeroed. The address is stored as it comes, so it must already be
// in network byte order, while the port is taken in host order.
void SetPeerAddr(sockaddr_in& addr, DWORD ulAddr, WORD port) {
  std::memset(&addr, 0, sizeof addr);
  if (port == 0) return;
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = ulAddr;
  addr.sin_port = htons(port);
}

// Which records of a net type get a send buffer.
bool GetsSendData(int eNetType, bool bMyUser) {
  switch (eNetType) {
    case NET_CLIENT:
    case NET_STANDALONE:
      return bMyUser;
    case NET_SERVER1:
    case NET_SERVER2:
      return true;
    default:
      return false;
  }
}

// User numbers are kept in a SHORT, which ends at 32767; the bound comes to 32667.
constexpr int kUserNoLimit = 32767 - 100;

}  // namespace

CNNetUsers::CNNetUsers() = default;

CNNetUsers::~CNNetUsers() {
  NASSERT(m_UserNum == 0);
  NASSERT(m_pMyUserSys == nullptr);
  CNNetUsers::Shutdown();
}

// The users go first because DeleteUser still works through the table. With a maximum of 0,
// AddUser then refuses until a new table is set.
void CNNetUsers::Shutdown() {
  DeleteAllUsers();
  delete[] m_pUserSys;
  m_pUserSys = nullptr;
  m_UserNumMax = 0;
}

// Old users are deleted while their callbacks are still registered, and only then are the
// callbacks cleared, so callbacks have to be set after Init. The extension size is raised to at
// least t_NNetUserBase, whose fields AddUser writes.
bool CNNetUsers::Init(int iExtSize, int iUserNumMax) {
  DeleteAllUsers();
  m_AddUser = m_DeleteUser = m_DisconnectUser = Callback{};
  NASSERT(iExtSize >= static_cast<int>(sizeof(t_NNetUserBase)));
  iNetUserExtensionBufSize = iExtSize < static_cast<int>(sizeof(t_NNetUserBase))
                                 ? static_cast<int>(sizeof(t_NNetUserBase))
                                 : iExtSize;
  return SetUserNumMax(iUserNumMax);
}

// The new table is allocated before the old one is released, so a failure keeps the old table and
// its limit.
bool CNNetUsers::SetUserNumMax(int n) {
  NASSERT(m_UserNum == 0);
  if (m_UserNum != 0 || n < 0) return false;
  if (n == m_UserNumMax && (n == 0 || m_pUserSys != nullptr)) return true;
  CNNetUserSys** pNew = nullptr;
  if (n > 0) {
    pNew = new (std::nothrow) CNNetUserSys*[n]();
    if (pNew == nullptr) return false;
  }
  delete[] m_pUserSys;
  m_pUserSys = pNew;
  m_UserNumMax = n;
  return true;
}

t_NNetUserBase* CNNetUsers::AddUser(int iSendDataSize, int eNetType, CNNetMember* pMem,
                                    const t_NNetDataAddUserOne& AddUser, bool bMyUser) {
  if (m_UserNum >= m_UserNumMax) return nullptr;
  const t_NNetDataAddUserOne* pAddUser = &AddUser;
  NASSERT(pAddUser->m_tyNetUID != 0);
  NASSERT(IsValidNatFlg(pAddUser->m_tyNatFlg));
  NASSERT(m_UserNum < kUserNoLimit);
  CNNetUserSys* p = CNNetUserSys::Create(iNetUserExtensionBufSize);
  if (p == nullptr) return nullptr;
  SetPeerAddr(p->m_TcpAddr, AddUser.m_ulAddr, AddUser.m_ushTcpPort);
  SetPeerAddr(p->m_UdpAddr, AddUser.m_ulAddr, AddUser.m_ushUdpPort);
  p->m_tyNetUID = AddUser.m_tyNetUID;
  p->m_bySendOkFlg = AddUser.m_bySendOkFlg;
  p->m_tyNatFlg = AddUser.m_tyNatFlg;
  p->m_tySysType = AddUser.m_tySysType;
  p->m_pMem = pMem;
  // On 64-bit Windows a SOCKET is wider than 32 bits, so a zero-extended 0xFFFFFFFF would not
  // equal INVALID_SOCKET.
  p->m_SockSvSide = AddUser.m_Sock == 0xFFFFFFFF ? INVALID_SOCKET : static_cast<SOCKET>(AddUser.m_Sock);
  if (GetsSendData(eNetType, bMyUser)) {
    NASSERT((eNetType != NET_SERVER1 && eNetType != NET_SERVER2) || pMem != nullptr);
    p->m_pSendData = new (std::nothrow) BYTE[iSendDataSize + 80]();
    if (p->m_pSendData == nullptr) {
      // The record is not in the table yet, so destroying it is the whole rollback.
      CNNetUserSys::Destroy(p);
      return nullptr;
    }
  }
  int index = m_UserNum;
  m_pUserSys[index] = p;
  p->m_tyNetUserNo = static_cast<SHORT>(index);
  t_NNetUserBase* pExt = p->m_pExt;
  pExt->m_pUserSys = p;
  pExt->m_pUsers = this;
  pExt->m_iUserNoTmp = index;
  pExt->m_adwWork[0] = pExt->m_adwWork[1] = 0;
  if (bMyUser) {
    m_tyMyNetUserNo = static_cast<SHORT>(index);
    m_pMyUserSys = p;
  }
  // Counting comes before the callback, so the callback already finds the new user through the
  // list.
  ++m_UserNum;
  m_AddUser(pExt);
  return pExt;
}

// Returns -1 for a bad index, 1 when the removed user was of type NETUSERSYS_TYPE_SV, otherwise 0.
// The callback comes first, while number and links still hold; by its end m_pMem and m_pRcvStatus
// are expected to be null.
int CNNetUsers::DeleteUser(int index) {
  if (index < 0 || index >= m_UserNum) return -1;
  CNNetUserSys* p = m_pUserSys[index];
  NASSERT(p != nullptr);
  m_DeleteUser(p->m_pExt);
  NASSERT(p->m_pMem == nullptr);
  NASSERT(p->m_pRcvStatus == nullptr);
  // The type must be read before Destroy, which resets and frees the record.
  int iRes = p->m_tySysType == NETUSERSYS_TYPE_SV ? 1 : 0;
  p->m_pExt->m_pUserSys = nullptr;
  p->m_pExt->m_pUsers = nullptr;
  CNNetUserSys::Destroy(p);
  --m_UserNum;
  // Later records move down and their numbers follow. Deleting 1 of 4 users brings 2 and 3 to 1
  // and 2 and empties slot 3.
  for (int i = index; i < m_UserNum; ++i) {
    m_pUserSys[i] = m_pUserSys[i + 1];
    --m_pUserSys[i]->m_tyNetUserNo;
  }
  m_pUserSys[m_UserNum] = nullptr;
  if (m_tyMyNetUserNo == index) {
    m_tyMyNetUserNo = -1;
    m_pMyUserSys = nullptr;
  } else if (m_tyMyNetUserNo > index) {
    --m_tyMyNetUserNo;
  }
  return iRes;
}

int CNNetUsers::DeleteUsers(bool bAll) {
  int iRes = 0;
  // Going backwards keeps the positions still to be visited unchanged when DeleteUser closes a
  // gap.
  for (int i = m_UserNum - 1; i >= 0; --i)
    if (bAll || m_pUserSys[i] != m_pMyUserSys) iRes |= DeleteUser(i);
  return iRes;
}

int CNNetUsers::DeleteAllUsers() {
  int iRes = DeleteUsers(true);
  m_pMyUserSys = nullptr;
  m_tyMyNetUserNo = -1;
  return iRes;
}

CNNetUserSys* CNNetUsers::GetNetUserSys(int i) const {
  NASSERT((0 <= i) && (i < m_UserNum));
  return (i >= 0 && i < m_UserNum) ? m_pUserSys[i] : nullptr;
}

// The middle id decides which half is scanned. With ids 10, 20, 30, 40 the middle is 30, so 20 is
// sought downwards from there and 40 upwards.
CNNetUserSys* CNNetUsers::GetNetUserSysByUID(DWORD uid) const {
  if (m_UserNum == 0) return nullptr;
  int start = m_UserNum / 2;
  if (m_pUserSys[start]->m_tyNetUID >= uid) {
    for (int i = start; i >= 0; --i)
      if (m_pUserSys[i]->m_tyNetUID == uid) return m_pUserSys[i];
  } else {
    for (int i = start + 1; i < m_UserNum; ++i)
      if (m_pUserSys[i]->m_tyNetUID == uid) return m_pUserSys[i];
  }
  return nullptr;
}

// Halving stops once low and high are neighbours or equal, and both are then tested. With ids 10
// to 50 in tens, a search for 50 moves low to 2 and then 3, and high matches.
t_NNetUserBase* CNNetUsers::GetUserByUID(DWORD uid) const {
  if (m_UserNum == 0) return nullptr;
  int low = 0;
  int high = m_UserNum - 1;
  while (high - low > 1) {
    int mid = (low + high) / 2;
    DWORD midUid = m_pUserSys[mid]->m_tyNetUID;
    if (midUid == uid) return m_pUserSys[mid]->m_pExt;
    if (midUid < uid)
      low = mid;
    else
      high = mid;
  }
  if (m_pUserSys[high]->m_tyNetUID == uid) return m_pUserSys[high]->m_pExt;
  if (m_pUserSys[low]->m_tyNetUID == uid) return m_pUserSys[low]->m_pExt;
  return nullptr;
}

// The hint is a position where the user was seen before. One deletion below it moves the user down
// by one, so a hint of 5 also tries 4 before the full search.
t_NNetUserBase* CNNetUsers::GetUserByUID(DWORD uid, int iHint) const {
  NASSERT((-1 <= iHint) && (iHint < m_UserNum + 50));
  if (iHint >= 0 && iHint < m_UserNum) {
    if (m_pUserSys[iHint]->m_tyNetUID == uid) return m_pUserSys[iHint]->m_pExt;
    if (iHint >= 1 && m_pUserSys[iHint - 1]->m_tyNetUID == uid) return m_pUserSys[iHint - 1]->m_pExt;
  }
  return GetUserByUID(uid);
}

// INVALID_SOCKET finds the first user that has no socket.
CNNetUserSys* CNNetUsers::GetNetUserSysBySock(SOCKET s) const {
  for (int i = 0; i < m_UserNum; ++i)
    if (m_pUserSys[i]->m_SockSvSide == s) return m_pUserSys[i];
  return nullptr;
}

void CNNetUsers::SetAddUserFuncCall(NNETUSERS_FUNC pFunc, void* pValue) {
  m_AddUser = Callback{pFunc, pValue};
}

void CNNetUsers::SetDeleteUserFuncCall(NNETUSERS_FUNC pFunc, void* pValue) {
  m_DeleteUser = Callback{pFunc, pValue};
}

void CNNetUsers::SetDisconnectUserFuncCall(NNETUSERS_FUNC pFunc, void* pValue) {
  m_DisconnectUser = Callback{pFunc, pValue};
}

// Only notifies; the user stays in the table until DeleteUser.
void CNNetUsers::CallDisconnectUser(CNNetUserSys* pUserSys) {
  m_DisconnectUser(pUserSys->m_pExt);
}

}  // namespace qvk
