/*
 * Runs the server side of the network system: it takes in new members, reads their streams and
 * passes their blocks on to other peers. ReceiveMembers hands each received block to
 * ProcessServerBlock, which updates peer state, delivers data meant for the server itself and
 * relays the rest through SendBlock. SendBlockAsServer and PassOnUserBlock choose the recipients
 * from the block's ID and address fields. User data for a peer that is not ready can go to
 * m_WaitRoot, which ServeWaitListServer works through. These methods share the m_pUserSys table,
 * which can hold disconnected entries, so they test IsNetOk before using a peer.
 */
#include <cstring>
#include <vector>

#include "Net_CNetSys.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

// Counts node visits per ServeWaitListServer call, not distinct nodes: the walk often restarts at
// the front, and nodes seen again count again.
constexpr int kWaitVisitsServer = 300;
constexpr ULONGLONG kWaitRoundMs = 10000;
constexpr ULONGLONG kFlagAskMs = 5000;
// A node at byTryCnt 0 reaches 6 after six expired rounds; the seventh expiry closes the peer's
// connection instead of asking again.
constexpr BYTE kWaitRoundsMax = 6;

// Results of the block callback in ReceiveMembers. kStreamGone differs from both -1 and
// kBlockRefused, so a peer that vanished while its block was processed is not closed a second
// time.
enum : int { kBlockNext = 1, kBlockStop = 0, kBlockRefused = -2, kStreamGone = -9 };

// The ports come from the caller, and the callers here pass the server's own port numbers; only
// the address is taken from the peer's TCP connection.
t_NNetDataAddUserOne EntryOf(const CNNetUserSys* pUserSys, WORD tcpPort, WORD udpPort) {
  t_NNetDataAddUserOne one{};
  one.m_Sock = static_cast<DWORD>(pUserSys->m_SockSvSide);
  one.m_tyNetUID = pUserSys->m_tyNetUID;
  one.m_ulAddr = pUserSys->m_TcpAddr.sin_addr.s_addr;
  one.m_ushTcpPort = tcpPort;
  one.m_ushUdpPort = udpPort;
  one.m_tyNatFlg = pUserSys->m_tyNatFlg;
  one.m_tySysType = pUserSys->m_tySysType;
  one.m_bySendOkFlg = pUserSys->m_bySendOkFlg;
  return one;
}

}  // namespace

// ---- members

t_NNetUserBase* CNNetSys::AcceptUser() {
  NASSERT(IsNetConnect());
  NASSERT(IsServer());
  if (!IsNetConnect() || !IsServer()) return nullptr;
  CNNetMember* pExisting = nullptr;
  CNNetMember* pMem = m_pNet->Accept(&pExisting);
  if (pMem == nullptr) return nullptr;
  // CloseConnection finds its user by socket, so two users with one socket value could not be told
  // apart. The new member is closed, and the null result also ends the loop in AcceptUsers.
  if (GetNetUserSysBySock(pMem->GetSocket()) != nullptr) {
    m_pNet->CloseMember(pMem);
    return nullptr;
  }
  t_NNetDataAddUserOne one{};
  one.m_Sock = static_cast<DWORD>(pMem->GetSocket());
  one.m_tyNetUID = NewNetUID();
  one.m_ulAddr = pMem->GetAddr().sin_addr.s_addr;
  one.m_ushTcpPort = static_cast<WORD>(m_pNet->GetPort(PORT_TYPE_TCP));
  if (m_pNet->m_tyType & CNBaseNetwork::TYPE_UDP)
    one.m_ushUdpPort = static_cast<WORD>(m_pNet->GetPort(PORT_TYPE_UDP));
  one.m_tySysType = NETUSERSYS_TYPE_ETCT;
  // The user must be in the table before BuildUserList runs, because under NET_SERVER1 the list is
  // filled from that table and has to include the newcomer.
  t_NNetUserBase* pUser = AddUser(m_iUserBufSize, m_eNetSysType, pMem, one, false);
  if (pUser == nullptr) {
    // Without a user entry nothing would own this member, so it is closed here.
    m_pNet->CloseMember(pMem);
    return nullptr;
  }
  NASSERT(m_pNet->FindMemberFromSock(pMem->GetSocket()) == pMem);
  CNNetUserSys* pNewUser = pUser->GetUserSys();
  std::vector<BYTE> list;
  BuildUserList(list, pNewUser, pMem);
  SendBlock(list.data(), static_cast<int>(list.size()));
  // IsNetOk is tested again because sending the list may have lost the newcomer. The other peers
  // are told only under NET_SERVER1; SendBlockAsServer leaves the newcomer out, as it already has
  // the list.
  if (m_eNetSysType == NET_SERVER1 && pNewUser->IsNetOk()) {
    t_NNetDataAddUser add{};
    add.m_Head.Init(DATA_ID_ADD_USER);
    add.m_Head.m_ushSize = sizeof add;
    add.m_Head.SetEndCode(offsetof(t_NNetDataAddUser, m_abyEndCode), static_cast<int>(sizeof add));
    add.m_One = EntryOf(pNewUser, one.m_ushTcpPort, one.m_ushUdpPort);
    SendBlock(reinterpret_cast<BYTE*>(&add), sizeof add);
  }
  if (pNewUser->IsNetOk()) return pUser;
  // The newcomer was lost during the sends above, so its entry is purged and the caller gets null
  // rather than a dead user.
  DeleteDisconnected();
  return nullptr;
}

// The peer list for a newcomer: every connected peer (NET_SERVER1), or the
// server and the newcomer (NET_SERVER2).
void CNNetSys::BuildUserList(std::vector<BYTE>& list, CNNetUserSys* pNewUser, CNNetMember* pMem) {
  bool all = m_eNetSysType == NET_SERVER1;
  // An upper bound used to size the buffer. The fill loop stops at this limit even if the table
  // has more connected users, and the buffer is cut to the entries really used at the end.
  int room = all ? m_pNet->GetMemberNum() : 2;
  list.assign(static_cast<size_t>(t_NNetDataAddUserList::SizeFor(room)), 0);
  auto* pList = reinterpret_cast<t_NNetDataAddUserList*>(list.data());
  std::memcpy(pList->m_abySvAdapterAddr, m_abyMyAdapterAddr, 6);
  pList->m_pToUserSys = pNewUser->m_tyNetUID;
  pList->m_SockTo = static_cast<DWORD>(pMem->GetSocket());
  WORD tcpPort = static_cast<WORD>(m_pNet->GetPort(PORT_TYPE_TCP));
  WORD udpPort =
      (m_pNet->m_tyType & CNBaseNetwork::TYPE_UDP) ? static_cast<WORD>(m_pNet->GetPort(PORT_TYPE_UDP)) : 0;
  t_NNetDataAddUserOne* pEntries = pList->GetEntries();
  int Idx = 0;
  if (all) {
    for (int i = 0; i < m_UserNum && Idx < room; ++i)
      if (m_pUserSys[i]->IsNetOk()) pEntries[Idx++] = EntryOf(m_pUserSys[i], tcpPort, udpPort);
    NASSERT(Idx == m_pNet->GetMemberNum());
  } else {
    CNNetUserSys* pMyNetUserSys = m_pMyUserSys;
    NASSERT(pMyNetUserSys && pMyNetUserSys->IsNetOk());
    if (pMyNetUserSys) pEntries[Idx++] = EntryOf(pMyNetUserSys, tcpPort, udpPort);
    pEntries[Idx++] = EntryOf(pNewUser, tcpPort, udpPort);
  }
  // Size and end code follow from the entries written, not from room. With 3 entries the end code
  // sits at 40 + 20 * 3 = 100.
  int size = t_NNetDataAddUserList::SizeFor(Idx);
  pList->m_dwNum = static_cast<DWORD>(Idx);
  pList->m_Head.Init(DATA_ID_ADD_USER_LIST);
  pList->m_Head.m_ushSize = static_cast<WORD>(size);
  pList->m_Head.SetEndCode(40 + 20 * Idx, size);
  list.resize(static_cast<size_t>(size));
}

// Takes in up to iMax users and stops at the first null from AcceptUser, whether nothing was
// waiting or a newcomer was turned away. Returns the number of newcomers that did not displace an
// older user.
int CNNetSys::AcceptUsers(int iMax) {
  NASSERT(GetNetType() & NET_BASE_SEREVER);
  NASSERT(iMax < 100);
  if (!IsServer()) return 0;
  // The frame's one readiness check: no accept call when nothing waits.
  if (m_pNet != nullptr) m_pNet->CheckReadiness();
  int kept = 0;
  for (int i = 0; i < iMax; ++i) {
    t_NNetUserBase* pUser = AcceptUser();
    if (pUser == nullptr) break;
    CNNetUserSys* pNew = pUser->GetUserSys();
    CNNetUserSys* pOlder = nullptr;
    // Looks for another connected user with the same server-side socket. If there is one, the
    // older user is closed and the newcomer is not counted, as it replaces rather than adds.
    for (int j = 0; j < m_UserNum && pOlder == nullptr; ++j)
      if (m_pUserSys[j] != pNew && m_pUserSys[j]->IsNetOk() &&
          m_pUserSys[j]->m_SockSvSide == pNew->m_SockSvSide)
        pOlder = m_pUserSys[j];
    if (pOlder != nullptr)
      CloseUser(pOlder->m_tyNetUID);
    else
      ++kept;
  }
  return kept;
}

// Returns 0 for an unknown UID and for the server's own user, which cannot be closed this way.
// Otherwise returns 1, even if the peer was already disconnected, and purges dead entries; don't
// keep user pointers across this call.
int CNNetSys::CloseUser(DWORD uid) {
  if (!IsServer()) return 0;
  CNNetUserSys* pUserSys = GetNetUserSysByUID(uid);
  if (pUserSys == nullptr || pUserSys == m_pMyUserSys) return 0;
  if (pUserSys->IsNetOk()) CloseConnection(pUserSys->m_SockSvSide, pUserSys->m_pMem);
  DeleteDisconnected();
  return 1;
}

// Expects to run outside any nested receive. pMem may be null, as when ReceiveMembers reports a
// failed read; the transport member is then left alone and only the user-level state is cleared.
// The table entry is not purged here: CloseUser calls DeleteDisconnected afterwards.
void CNNetSys::CloseConnection(SOCKET sock, CNNetMember* pMem) {
  if (pMem != nullptr) m_pNet->CloseMember(pMem);
  NASSERT(IsNetConnect());
  NASSERT(m_iReceiveNestCnt == 0);
  NASSERT(sock != (SOCKET)(~0));
  if (sock == INVALID_SOCKET) return;
  CNNetUserSys* pUserSys = GetNetUserSysBySock(sock);
  if (pUserSys != nullptr && pUserSys != m_pMyUserSys) {
    DisconnectPeer(pUserSys);
    // Waiting data and the last ask time are both kept by UID, so they go with the connection;
    // otherwise ServeWaitListServer would still find them.
    DropWaitNodes(pUserSys->m_tyNetUID);
    m_FlagAskTime.erase(pUserSys->m_tyNetUID);
  }
  // Under NET_SERVER2 a newcomer's list names just the server and itself, so the other peers have
  // no entry to delete.
  if (m_eNetSysType != NET_SERVER1) return;
  t_NNetDataDelUser del{};
  del.m_Head.Init(DATA_ID_DEL_USER);
  del.m_Head.m_ushSize = sizeof del;
  del.m_Head.SetEndCode(offsetof(t_NNetDataDelUser, m_abyEndCode), static_cast<int>(sizeof del));
  del.m_Sock = static_cast<DWORD>(sock);
  ++m_iSendNestCnt;
  SendBlock(reinterpret_cast<BYTE*>(&del), sizeof del);
  --m_iSendNestCnt;
}

// ---- reading members

int CNNetSys::ReceiveMembers() {
  // 1 means no trouble, -2 a refused block and -3 a failed read. The loop goes on to the remaining
  // members after a failure, so with several failures the last one decides the result.
  int iResult = 1;
  if (m_pNet != nullptr) m_pNet->CheckReadinessForPass();
  for (int i = 0; i < m_UserNum; ++i) {
    CNNetUserSys* pUserSys = m_pUserSys[i];
    if (pUserSys == m_pMyUserSys || !pUserSys->IsNetOk() || pUserSys->m_pMem == nullptr) continue;
    // Copied before the pass, because handling a block can disconnect this peer and the socket
    // value is still needed for the close below.
    SOCKET sock = pUserSys->m_SockSvSide;
    // A member with nothing waiting and nothing kept has no pass to make.
    if (pUserSys->m_pRcvStatus == nullptr && m_pNet != nullptr && m_pNet->TakeQuiet(pUserSys->m_pMem))
      continue;
    // The first callback fetches raw bytes from the member, the second judges one block at a time.
    // m_pRcvStatus carries what is kept between passes.
    int r = WalkStream(
        &pUserSys->m_pRcvStatus,
        [this, pUserSys](BYTE* p, int room) {
          SOCKET failed = INVALID_SOCKET;
          return m_pNet->RecvFromMember(pUserSys->m_pMem, p, room, &failed);
        },
        [this, pUserSys](t_NNetDataHead* pHead) {
          // -2 refuses the block and leads to a close, while -1 merely skips it and lets the
          // stream go on.
          int iCheck = CheckBlock(pHead, true);
          if (iCheck == -2) return int{kBlockRefused};
          if (iCheck == -1) return int{kBlockNext};
          int iRes = ProcessServerBlock(pHead);
          // Processing and the nested sends can both close this very peer, so its state is tested
          // after them and before more of its stream is read.
          RunNestedSends();
          if (!pUserSys->IsNetOk() || pUserSys->m_pMem == nullptr) return int{kStreamGone};
          return iRes == 0 ? int{kBlockStop} : int{kBlockNext};
        });
    if (r == -1) {
      CloseConnection(sock, nullptr);
      iResult = -3;
    } else if (r == kBlockRefused) {
      CloseConnection(sock, pUserSys->m_pMem);
      iResult = -2;
    }
  }
  return iResult;
}

// Returns 1 for a known ID, even if the content was ignored, and 0 for an unknown one, which
// ReceiveMembers turns into kBlockStop.
int CNNetSys::ProcessServerBlock(t_NNetDataHead* pHead) {
  switch (pHead->m_shID) {
    case DATA_ID_USER_ANY:
    case DATA_ID_USER_ONE:
      ProcessServerUserBlock(pHead);
      return 1;
    case DATA_ID_SET_SENDOKFLG: {
      auto* pFlg = reinterpret_cast<t_NNetDataSendOkFlg*>(pHead);
      CNNetUserSys* pOwner = FindPeer(pFlg->m_tyNetUserNo, pFlg->m_tyNetUID);
      if (pOwner != nullptr && pOwner != m_pMyUserSys && pOwner->IsNetOk())
        pOwner->m_bySendOkFlg = pFlg->m_byFlg;
      // A target UID of 0 means the flag is for everyone. It is relayed only under NET_SERVER1,
      // and SendBlockAsServer skips the flag's owner.
      if (pFlg->m_tyToNetUID == 0 && m_eNetSysType == NET_SERVER1)
        SendBlock(reinterpret_cast<BYTE*>(pHead), 36);
      return 1;
    }
    case DATA_ID_NATFLG: {
      auto* pNat = reinterpret_cast<t_NNetDataNatFlg*>(pHead);
      CNNetUserSys* pUserSys = FindPeer(pNat->m_tyNetUserNo, pNat->m_tyNetUID);
      if (pUserSys != nullptr && pUserSys != m_pMyUserSys && pUserSys->IsNetOk()) {
        pUserSys->m_tyNatFlg = pNat->m_tyNatFlg;
        SendBlock(reinterpret_cast<BYTE*>(pHead), 32);
      }
      return 1;
    }
    case DATA_ID_GET_SENDOKFLG: {
      auto* pReq = reinterpret_cast<t_NNetDataGetSendOkFlg*>(pHead);
      // A question for another peer is just passed along, and only under NET_SERVER1. One for the
      // server is answered with SendFlagTo if its kind is 1.
      if (pReq->m_tyToNetUID != m_pMyUserSys->m_tyNetUID) {
        if (m_eNetSysType == NET_SERVER1)
          SendBlock(reinterpret_cast<BYTE*>(pHead), sizeof(t_NNetDataGetSendOkFlg));
        return 1;
      }
      CNNetUserSys* pAsker = FindPeer(pHead->m_tySendNetUserNo, pHead->m_tySendNetUID);
      if (pReq->m_dwKind == 1 && pAsker != nullptr && pAsker->IsNetOk()) SendFlagTo(pAsker->m_tyNetUID);
      return 1;
    }
    default:
      NASSERT_FAIL("ProcessServerBlock");
      pHead->m_shID = 0;
      return 0;
  }
}

void CNNetSys::ProcessServerUserBlock(t_NNetDataHead* pHead) {
  auto* pNetUser = reinterpret_cast<t_NNetDataUserMe*>(pHead);
  BYTE flg = pNetUser->m_tySendFlg;
  // A block already marked SEND_FLG_SERVER_THROUGH has been relayed once, so taking it again could
  // send it round in circles.
  bool flagsOk =
      (flg & (SEND_FLG_DIRECT | SEND_FLG_DIRECT_LOOSE)) && !(flg & (SEND_FLG_SERVER_THROUGH | SEND_FLG_ICMP));
  NASSERT(flagsOk);
  NASSERT(pNetUser->m_Head.m_tySendNetUserNo != (-1));
  NASSERT(pNetUser->m_Head.m_tySendNetUID != 0xffff);
  CNNetUserSys* pSender = FindPeer(pHead->m_tySendNetUserNo, pHead->m_tySendNetUID);
  if (!flagsOk || pSender == nullptr || !pSender->IsNetOk()) return;
  const t_NNetDataUserCont* pCont = NNetDataGetUserCont(pHead);
  // The author named in the content can differ from the sender in the header. The sender must be
  // connected for the block to count; the author's m_pExt is what Deliver receives.
  CNNetUserSys* pAuthor = FindPeer(pCont->m_tySendNetUserNo, pCont->m_tySendNetUID);
  // Anything not addressed by list is delivered to the server, but only NETUSER_TO_ALL is also
  // relayed.
  if (pNetUser->m_tySendNetUserNo != NETUSER_TO_LIST) {
    if (pAuthor != nullptr && pAuthor->IsNetOk()) Deliver(pAuthor->m_pExt, pCont);
    if (pNetUser->m_tySendNetUserNo == NETUSER_TO_ALL) {
      pNetUser->m_tySendFlg |= SEND_FLG_SERVER_THROUGH;
      SendBlock(reinterpret_cast<BYTE*>(pHead), pHead->m_ushSize);
    }
    return;
  }
  int n = pNetUser->m_chToUserNoNum;
  NASSERT((pNetUser->m_chToUserNoNum > 0) && (pNetUser->m_chToUserNoNum <= 8));
  NASSERT(pAuthor && pAuthor->GetNetMember());
  // The upper bound keeps the loop below inside the UID array of a t_NNetDataUserAny.
  if (n <= 0 || n > NNETDATA_USER_ANY_MAX || pAuthor == nullptr || !pAuthor->IsNetOk()) return;
  bool one = pHead->m_shID == DATA_ID_USER_ONE;
  auto* pOne = reinterpret_cast<t_NNetDataUserOne*>(pHead);
  auto* pAny = reinterpret_cast<t_NNetDataUserAny*>(pHead);
  int entries = one ? 1 : n;
  DWORD ownUid = m_pMyUserSys->m_tyNetUID;
  int others = 0;
  bool delivered = false;
  // Takes the server's own entry out of the list and counts the others. For {server, A, B} with n
  // = 3, slot 0 is zeroed and delivered here, others becomes 2, and the block goes on for A and B.
  for (int i = 0; i < entries; ++i) {
    DWORD uid = one ? pOne->m_tyToNetUID : pAny->m_tyNetUID[i];
    if (uid == 0) continue;
    if (uid != ownUid || delivered) {
      ++others;
      continue;
    }
    if (one) {
      pOne->m_tyToNetUID = 0;
      pOne->m_tyToUserNo = -1;
    } else {
      pAny->m_tyNetUID[i] = 0;
      pAny->m_tyToUserNo[i] = -1;
    }
    Deliver(pAuthor->m_pExt, pCont);
    delivered = true;
  }
  if (others == 0) return;
  pNetUser->m_tySendFlg |= SEND_FLG_SERVER_THROUGH;
  SendBlock(reinterpret_cast<BYTE*>(pHead), pHead->m_ushSize);
}

// ---- sending as a server

void CNNetSys::SendToMembersExcept(BYTE* pBlock, int iSize, DWORD exceptUid, DWORD exceptUid2) {
  for (int i = 0; i < m_UserNum; ++i) {
    CNNetUserSys* pUserSys = m_pUserSys[i];
    if (pUserSys == m_pMyUserSys || !pUserSys->IsNetOk() || pUserSys->m_pMem == nullptr) continue;
    if (pUserSys->m_tyNetUID == exceptUid || pUserSys->m_tyNetUID == exceptUid2) continue;
    SendToPeer(pUserSys, pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
  }
}

void CNNetSys::SendBlockAsServer(BYTE* pBlock, int iSize) {
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  switch (pHead->m_shID) {
    case DATA_ID_ADD_USER: {
      auto* pAddUser = reinterpret_cast<t_NNetDataAddUser*>(pBlock);
      SendToMembersExcept(pBlock, iSize, pAddUser->m_One.m_tyNetUID, 0);
      break;
    }
    case DATA_ID_ADD_USER_LIST: {
      t_NNetUserBase* pTo = GetUserByUID(reinterpret_cast<t_NNetDataAddUserList*>(pBlock)->m_pToUserSys);
      NASSERT(pTo && pTo->IsNetOk());
      if (pTo != nullptr && pTo->IsNetOk())
        SendToPeer(pTo->GetUserSys(), pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
      break;
    }
    case DATA_ID_DEL_USER:
      NASSERT(iSize);
      SendToMembersExcept(pBlock, iSize, 0, 0);
      break;
    case DATA_ID_USER_ANY:
    case DATA_ID_USER_ONE:
      PassOnUserBlock(pBlock, iSize);
      break;
    case DATA_ID_SET_SENDOKFLG: {
      auto* pFlg = reinterpret_cast<t_NNetDataSendOkFlg*>(pBlock);
      if (pFlg->m_tyToNetUID == 0) {
        SendToMembersExcept(pBlock, iSize, pFlg->m_tyNetUID, 0);
      } else if (t_NNetUserBase* pTo = GetUserByUID(pFlg->m_tyToNetUID); pTo && pTo->IsNetOk()) {
        if (pTo->GetUserSys() != m_pMyUserSys)
          SendToPeer(pTo->GetUserSys(), pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
      }
      break;
    }
    case DATA_ID_NATFLG:
      SendToMembersExcept(pBlock, iSize, reinterpret_cast<t_NNetDataNatFlg*>(pBlock)->m_tyNetUID, 0);
      break;
    case DATA_ID_GET_SENDOKFLG: {
      auto* pNetMsg = reinterpret_cast<t_NNetDataGetSendOkFlg*>(pBlock);
      CNNetUserSys* pNetUserSys = FindPeer(static_cast<SHORT>(pNetMsg->m_tyToUserNo), pNetMsg->m_tyToNetUID);
      if (pNetUserSys == nullptr || !pNetUserSys->IsNetOk() || pNetUserSys == m_pMyUserSys) break;
      NASSERT(pNetUserSys->GetNetMember());
      NASSERT(pNetUserSys->m_tyNetUID == pNetMsg->m_tyToNetUID);
      SendToPeer(pNetUserSys, pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
      break;
    }
    case DATA_ID_ECHO:
      SendEcho(pBlock);
      break;
    default:
      NASSERT_FAIL("このデータIDは有りません（送信）");
      break;
  }
}

// Passes user data on to the peers it is for.
void CNNetSys::PassOnUserBlock(BYTE* pBlock, int iSize) {
  auto* pNetUserMe = reinterpret_cast<t_NNetDataUserMe*>(pBlock);
  auto* pHead = &pNetUserMe->m_Head;
  NASSERT(iSize > NNetDataGetHeaderSize(pHead) + 4);
  NASSERT(pNetUserMe->m_tySendNetUserNo != (-17));
  BYTE flg = pNetUserMe->m_tySendFlg;
  // A ready peer gets the block now. For others it is queued only if the block's original flags
  // allow loose sending, and dropped otherwise; effFlg can't decide this, because a relayed
  // broadcast has the loose bit added.
  auto sendOrWait = [&](CNNetUserSys* pUserSys, BYTE effFlg) {
    if (pUserSys->m_bySendOkFlg)
      SendToPeer(pUserSys, pBlock, iSize, true, effFlg);
    else if (flg & SEND_FLG_DIRECT_LOOSE)
      AddWaitNode(pUserSys, pBlock, iSize, effFlg, true);
  };
  if (pNetUserMe->m_tySendNetUserNo == NETUSER_TO_LIST) {
    pNetUserMe->m_chToUserNoNum = 1;
    // Called after the count is changed, so further edits to the block's header belong above this
    // line.
    StoreCheckWord(pBlock, flg);
    bool one = pHead->m_shID == DATA_ID_USER_ONE;
    auto* pOne = reinterpret_cast<t_NNetDataUserOne*>(pBlock);
    auto* pAny = reinterpret_cast<t_NNetDataUserAny*>(pBlock);
    // Scans all slots instead of trusting the count, since ProcessServerUserBlock may have zeroed
    // a slot in the middle; zero UIDs are skipped.
    int entries = one ? 1 : NNETDATA_USER_ANY_MAX;
    for (int i = 0; i < entries; ++i) {
      DWORD uid = one ? pOne->m_tyToNetUID : pAny->m_tyNetUID[i];
      SHORT no = one ? pOne->m_tyToUserNo : pAny->m_tyToUserNo[i];
      if (uid == 0) continue;
      NASSERT(uid != m_pMyUserSys->m_tyNetUID);
      // The user number is only a search hint, so one out of range falls back to -1. With
      // m_UserNum at 10, 59 is kept and 60 becomes -1.
      int hint = (no >= -1 && no < m_UserNum + 50) ? no : -1;
      t_NNetUserBase* pTo = GetUserByUID(uid, hint);
      if (pTo == nullptr || !pTo->IsNetOk() || pTo->GetUserSys() == m_pMyUserSys) continue;
      sendOrWait(pTo->GetUserSys(), flg);
    }
    return;
  }
  NASSERT(pNetUserMe->m_chToUserNoNum == 0);
  if (pNetUserMe->m_tySendNetUserNo != NETUSER_TO_ALL) return;
  StoreCheckWord(pBlock, flg);
  // The author, not the relaying sender, is left out, so nobody gets their own data back.
  DWORD authorUid = NNetDataGetUserCont(pHead)->m_tySendNetUID;
  // For a relayed block only the UDP bit survives and loose sending is added; a block the server
  // started itself keeps its flags.
  BYTE effFlg =
      (flg & SEND_FLG_SERVER_THROUGH) ? static_cast<BYTE>((flg & SEND_FLG_UDP) | SEND_FLG_DIRECT_LOOSE) : flg;
  for (int i = 0; i < m_UserNum; ++i) {
    CNNetUserSys* pUserSys = m_pUserSys[i];
    if (pUserSys == m_pMyUserSys || !pUserSys->IsNetOk() || pUserSys->m_tyNetUID == authorUid) continue;
    sendOrWait(pUserSys, effFlg);
  }
}

// ---- wait list

void CNNetSys::ServeWaitListServer() {
  int visits = 0;
  for (auto it = m_WaitRoot.begin(); it != m_WaitRoot.end();) {
    if (++visits > kWaitVisitsServer) return;
    int hint = (it->tyNetUserNo >= -1 && it->tyNetUserNo < m_UserNum + 50) ? it->tyNetUserNo : -1;
    t_NNetUserBase* pUser = GetUserByUID(it->uid, hint);
    CNNetUserSys* pUserSys = pUser ? pUser->GetUserSys() : nullptr;
    if (pUserSys == nullptr || !pUserSys->IsNetOk()) {
      m_WaitRoot.erase(it);
      // Erasing invalidates the iterator, so the walk restarts at the front; the visit cap keeps
      // restarts from running on.
      it = m_WaitRoot.begin();
      continue;
    }
    it->tyNetUserNo = pUserSys->m_tyNetUserNo;
    if (pUserSys->m_bySendOkFlg) {
      // A false result ends this call and leaves the rest for a later one. After a success the
      // list may have changed, hence the restart.
      if (!SendWaitNode(it, pUserSys)) return;
      it = m_WaitRoot.begin();
      continue;
    }
    CNTimeCnt now;
    now.SetNow();
    if (now.GetDiffMs(it->Time) <= kWaitRoundMs) {
      ++it;
      continue;
    }
    if (it->byTryCnt >= kWaitRoundsMax) {
      // CloseConnection drops this peer's wait nodes, including the one the iterator points to, so
      // the walk must end here.
      CloseConnection(pUserSys->m_SockSvSide, pUserSys->m_pMem);
      return;
    }
    ++it->byTryCnt;
    it->Time.Set(now);
    // Limits questions per peer, not per node. If two nodes for one peer expire together, the
    // first sends the question and the second finds it under 5000 ms old, so it only uses up a
    // round.
    auto asked = m_FlagAskTime.find(pUserSys->m_tyNetUID);
    if (asked != m_FlagAskTime.end() && now.GetDiffMs(asked->second) <= kFlagAskMs) {
      ++it;
      continue;
    }
    m_FlagAskTime[pUserSys->m_tyNetUID].Set(now);
    t_NNetDataGetSendOkFlg req = m_NetFlgReq;
    req.m_tyToUserNo = static_cast<WORD>(pUserSys->m_tyNetUserNo);
    req.m_tyToNetUID = pUserSys->m_tyNetUID;
    // Kind 1 is the kind ProcessServerBlock answers by sending its flag back.
    req.m_dwKind = 1;
    SendBlock(reinterpret_cast<BYTE*>(&req), sizeof req);
    // SendBlock may alter the wait list, for instance by closing a peer, so the old iterator is
    // not used again.
    it = m_WaitRoot.begin();
  }
}

}  // namespace qvk
