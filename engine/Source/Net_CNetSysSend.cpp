/*
 * Builds outgoing blocks, delivers them locally where the own user is addressed, and passes them
 * to the server or the peers. A user block is built in the own send buffer, delivered or
 * dispatched, and then sent by UDP or over the connection. Bytes that a connection does not accept
 * go to the peer's send pool, which must be emptied before anything newer is sent, to keep the
 * stream in order. Blocks for a peer that does not allow data may wait in a list until its flag
 * changes. Sends made inside a receive callback are queued first, because the buffer is still in
 * use.
 */
#include <algorithm>
#include <cstring>

#include "Net_CNetSys.h"
#include "Net_CSendPool.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

// "The packet sent exceeds the receive buffer", in code page 932.
#define NNETSYS_LOG_OVERSIZE                                                                                 \
  "\x8e\xf3\x90\x4d\x97\x70\x82\xcc\x83\x65\x83\x93\x83\x7c\x83\x89\x83\x8a\x83\x6f\x83\x62\x83\x74\x83\x40" \
  "\x82"                                                                                                     \
  "\xf0\x91\x97\x82\xe7\x82\xea\x82\xc4\x97\x88\x82\xbd\x83\x70\x83\x50\x83\x62\x83\x67\x82\xaa\x83\x49\x81" \
  "\x5b"                                                                                                     \
  "\x83\x6f\x81\x5b\x82\xb5\x82\xbd: id:%d, sz:%d, ty:%08x"

// Limits the visits of one ServeWaitList call, counting repeated visits to the same node.
constexpr int kWaitVisitsClient = 60;

// Tells whether a user block is kept in the wait list when the peer does not allow data; without
// this flag it is dropped.
bool HoldsLoose(BYTE tySendFlg) {
  return (tySendFlg & SEND_FLG_DIRECT_LOOSE) != 0;
}

}  // namespace

void CNNetSys::SendData(SHORT tySendNetUserNo, BYTE tySendFlg, const void* pMsg) {
  NASSERT((tySendNetUserNo == (-16)) || (tySendNetUserNo == (-17)));
  // Only the two group addresses are accepted; single users are reached through SendDataAll, which
  // works with UIDs.
  if (tySendNetUserNo != NETUSER_TO_ALL && tySendNetUserNo != NETUSER_TO_SERVER) return;
  BuildUserBlock(tySendNetUserNo, nullptr, 0, tySendFlg, pMsg, nullptr, 0);
}

void CNNetSys::SendDataAll(t_NNetUserBase* const* ppUsers, int iNum, BYTE tySendFlg, const void* pMsg) {
  NASSERT((1 <= iNum) && (iNum <= NNETDATA_USER_ANY_MAX));
  if (ppUsers == nullptr || iNum < 1) return;
  if (iNum > NNETDATA_USER_ANY_MAX) iNum = NNETDATA_USER_ANY_MAX;
  DWORD uids[NNETDATA_USER_ANY_MAX];
  // A null entry becomes UID 0, which BuildUserBlock skips, so the remaining receivers still get
  // the block.
  for (int i = 0; i < iNum; ++i) uids[i] = ppUsers[i] ? ppUsers[i]->GetNetUID() : 0;
  BuildUserBlock(NETUSER_TO_LIST, uids, iNum, tySendFlg, pMsg, nullptr, 0);
}

// Builds one user block in the own send buffer and hands it on. With pData
// the payload is given (a deferred send); otherwise the send function
// writes it from pMsg.
void CNNetSys::BuildUserBlock(SHORT tySendNetUserNo, const DWORD* pToUIDs, int iNum, BYTE tySendFlg,
                              const void* pMsg, const BYTE* pData, int iDataSize) {
  // Without the UDP option the flag is removed, so the block goes over the connection instead of
  // being lost.
  if ((tySendFlg & SEND_FLG_UDP) && !(m_dwOption & NETSYS_OPT_UDP)) {
    NASSERT(!IsNetConnectting());
    tySendFlg &= static_cast<BYTE>(~SEND_FLG_UDP);
  }
  if (m_UserNum == 0 || IsNetConnectting()) return;
  if (!IsNetConnect() && m_eNetSysType != NET_STANDALONE) return;
  NASSERT(m_SendFuncCall.pFunc);
  NASSERT(CNNetUsers::m_pMyUserSys);
  if (m_SendFuncCall.pFunc == nullptr || m_pMyUserSys == nullptr) return;
  NASSERT(m_iReceiveNestCnt < 10);
  // A callback may be reading a block that lies in the own send buffer, so building another one
  // there would overwrite it. The send is queued and built later by RunNestedSends.
  if (m_iReceiveNestCnt > 0) {
    NASSERT(pData == nullptr);
    QueueNestedSend(tySendNetUserNo, pToUIDs, iNum, tySendFlg, pMsg);
    return;
  }
  // Two or more listed receivers need the long form with its arrays; a list of one and the group
  // addresses use the short form.
  BYTE* pBlock = m_pMyUserSys->InitSendData(iNum > 1);
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  auto* pMe = reinterpret_cast<t_NNetDataUserMe*>(pBlock);
  int ownIndex = -1;
  int receivers = 0;
  if (iNum > 1) {
    auto* pAny = reinterpret_cast<t_NNetDataUserAny*>(pBlock);
    for (int i = 0; i < NNETDATA_USER_ANY_MAX; ++i) {
      // All slots are reset first, so unused ones hold -1 and 0 rather than receivers from an
      // earlier block.
      pAny->m_tyToUserNo[i] = -1;
      pAny->m_tyNetUID[i] = 0;
    }
    for (int i = 0; i < iNum; ++i) {
      CNNetUserSys* pPeer = pToUIDs[i] ? FindPeer(-1, pToUIDs[i]) : nullptr;
      // Unreachable receivers are skipped and the slots filled without gaps: of A, a lost peer and
      // C, A takes slot 0 and C slot 1. ownIndex is therefore a slot, not a position in pToUIDs.
      if (pPeer == nullptr || !pPeer->IsNetOk()) continue;
      pAny->m_tyToUserNo[receivers] = pPeer->m_tyNetUserNo;
      NASSERT(pAny->m_tyToUserNo[receivers] >= 0);
      pAny->m_tyNetUID[receivers] = pPeer->m_tyNetUID;
      if (pPeer == m_pMyUserSys) ownIndex = receivers;
      ++receivers;
    }
  } else {
    auto* pOne = reinterpret_cast<t_NNetDataUserOne*>(pBlock);
    pOne->m_tyToUserNo = -1;
    pOne->m_tyToNetUID = 0;
    CNNetUserSys* pPeer = (iNum == 1 && pToUIDs[0]) ? FindPeer(-1, pToUIDs[0]) : nullptr;
    if (pPeer != nullptr && pPeer->IsNetOk()) {
      pOne->m_tyToUserNo = pPeer->m_tyNetUserNo;
      pOne->m_tyToNetUID = pPeer->m_tyNetUID;
      if (pPeer == m_pMyUserSys) ownIndex = 0;
      receivers = 1;
    }
  }
  // A list without a reachable receiver ends here. For the group addresses zero receivers is
  // normal, as tySendNetUserNo itself names the target.
  if (tySendNetUserNo == NETUSER_TO_LIST && receivers == 0) return;
  pMe->m_tySendFlg = tySendFlg;
  pMe->m_chToUserNoNum = static_cast<CHAR>(receivers);
  pMe->m_tySendNetUserNo = tySendNetUserNo;
  t_NNetDataUserCont* pCont = NNetDataGetUserCont(pHead);
  pCont->m_tySendNetUserNo = m_tyMyNetUserNo;
  pCont->m_tySendNetUID = m_pMyUserSys->m_tyNetUID;
  int iCapacity = m_iUserBufSize - 1 - 8;
  int UserDataSize;
  if (pData == nullptr) {
    UserDataSize =
        m_SendFuncCall.pFunc(m_tyMyNetUserNo, pCont->GetData(), iCapacity, pMsg, m_SendFuncCall.pContext);
    NASSERT(UserDataSize <= iCapacity);
    // A result of 0 or less from the send function means that there is nothing to send; sends
    // queued meanwhile are still carried out.
    if (UserDataSize <= 0 || UserDataSize > iCapacity) {
      RunNestedSends();
      return;
    }
  } else {
    UserDataSize = iDataSize;
    NASSERT((0 <= UserDataSize) && (UserDataSize < (GetUserBufSize() - 1 - 8)));
    if (UserDataSize < 0 || UserDataSize >= iCapacity) return;
    std::memcpy(pCont->GetData(), pData, static_cast<size_t>(UserDataSize));
  }
  NASSERT(UserDataSize < m_iUserBufSize - 5);
  int iHeaderSize = NNetDataGetHeaderSize(pHead);
  pCont->m_ushUserBufSize = static_cast<WORD>(UserDataSize);
  // The end code directly follows the data, and the size includes it. With a 36-byte header and 20
  // data bytes, the code lies at 56 and the size is 60, which just meets the test in
  // HoldsUserData.
  pHead->SetEndCode(iHeaderSize + UserDataSize, m_iUserBufSize + 80);
  pHead->m_ushSize = static_cast<WORD>(iHeaderSize + UserDataSize + 4);
  // Placeholders only; SendBlock enters the real sender when the block goes out.
  pHead->m_tySendNetUserNo = -1;
  pHead->m_tySendNetUID = NNETDATA_NO_UID;
  DispatchUserBlock(pMe, ownIndex, receivers);
  // Local delivery may have queued new sends, and the send buffer is free again only now.
  RunNestedSends();
}

bool CNNetSys::QueueNestedSend(SHORT tySendNetUserNo, const DWORD* pToUIDs, int iNum, BYTE tySendFlg,
                               const void* pMsg) {
  int iSize = static_cast<int>(ms_SendTmpBuf.size());
  // The payload is written now, because the node keeps no pMsg and the deferred build works only
  // from the stored bytes. The receiver UIDs are copied for the same reason.
  int n = m_SendFuncCall.pFunc(m_tyMyNetUserNo, ms_SendTmpBuf.data(), iSize, pMsg, m_SendFuncCall.pContext);
  if (n <= 0 || n > iSize) return false;
  t_NestSendNode node;
  node.bySendFlg = tySendFlg;
  if (m_eNetSysType == NET_STANDALONE) {
    // Without a network, a queued send is addressed to the own UID, whatever its original target
    // was.
    node.tySendNetUserNo = NETUSER_TO_LIST;
    node.ToUIDs.push_back(m_pMyUserSys->m_tyNetUID);
  } else {
    node.tySendNetUserNo = tySendNetUserNo;
    node.ToUIDs.assign(pToUIDs, pToUIDs + iNum);
  }
  node.Data.assign(ms_SendTmpBuf.begin(), ms_SendTmpBuf.begin() + n);
  m_NestSendRoot.push_back(std::move(node));
  return true;
}

// Local delivery and sending, by the addressed user number.
void CNNetSys::DispatchUserBlock(t_NNetDataUserMe* pMe, int ownIndex, int iReceivers) {
  auto* pHead = &pMe->m_Head;
  const t_NNetDataUserCont* pCont = NNetDataGetUserCont(pHead);
  SHORT to = pMe->m_tySendNetUserNo;
  if (m_eNetSysType == NET_STANDALONE) {
    // A standalone system has no server and no peers, so only blocks that include the own user are
    // delivered.
    if (to == NETUSER_TO_SERVER || (to == NETUSER_TO_LIST && ownIndex < 0)) return;
    Deliver(m_pMyUserSys->m_pExt, pCont);
    return;
  }
  if (to == NETUSER_TO_LIST && ownIndex >= 0) {
    Deliver(m_pMyUserSys->m_pExt, pCont);
    if (pHead->m_shID == DATA_ID_USER_ANY) {
      auto* pAny = reinterpret_cast<t_NNetDataUserAny*>(pMe);
      // The own slot is cleared so that the block does not come back to its author. The count
      // stays unchanged because later slots are still in use: with A, own and C it remains 3, and
      // RefreshReceivers skips the slot with UID 0.
      pAny->m_tyNetUID[ownIndex] = 0;
      pAny->m_tyToUserNo[ownIndex] = -1;
    } else {
      auto* pOne = reinterpret_cast<t_NNetDataUserOne*>(pMe);
      pOne->m_tyToNetUID = 0;
      pOne->m_tyToUserNo = -1;
    }
    // The own user was the only receiver, so nothing remains to be sent.
    if (iReceivers <= 1) return;
  } else if (to == NETUSER_TO_SERVER && IsServer()) {
    Deliver(m_pMyUserSys->m_pExt, pCont);
    return;
  } else if (to == NETUSER_TO_ALL) {
    Deliver(m_pMyUserSys->m_pExt, pCont);
  }
  // Tested again here, as the callback run by Deliver may have ended the connection.
  if (!IsNetConnect()) return;
  ++m_iSendNestCnt;
  SendBlock(reinterpret_cast<BYTE*>(pHead), pHead->m_ushSize);
  --m_iSendNestCnt;
}

void CNNetSys::RunNestedSends() {
  while (!m_NestSendRoot.empty()) {
    // The node leaves the queue before it is built, because BuildUserBlock calls this method again
    // and would otherwise send it twice. Sends queued meanwhile join the end, which keeps their
    // order. The nest count must be 0 here, or the build would queue instead of sending.
    t_NestSendNode node = std::move(m_NestSendRoot.front());
    m_NestSendRoot.pop_front();
    BuildUserBlock(node.tySendNetUserNo, node.ToUIDs.data(), static_cast<int>(node.ToUIDs.size()),
                   node.bySendFlg, nullptr, node.Data.data(), static_cast<int>(node.Data.size()));
  }
}

// ---- blocks by id

void CNNetSys::SendBlock(BYTE* pBlock, int iSize) {
  NASSERT(IsNetConnect() && m_pNet);
  if (!IsNetConnect() || m_pNet == nullptr || m_pMyUserSys == nullptr) return;
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  SHORT id = pHead->m_shID;
  // Ids in this range carry the own number and UID, which the receiver uses to look up the sender.
  // Others, such as the user lists, go out without a sender.
  bool named = id >= DATA_ID_DEL_USER && id <= DATA_ID_GET_SENDOKFLG;
  pHead->m_tySendNetUserNo = named ? m_tyMyNetUserNo : -1;
  pHead->m_tySendNetUID = named ? m_pMyUserSys->m_tyNetUID : NNETDATA_NO_UID;
  ++m_iSendNestCnt;
  if (m_eNetSysType == NET_CLIENT)
    SendBlockToServer(pBlock, iSize);
  else if (IsServer())
    SendBlockAsServer(pBlock, iSize);
  --m_iSendNestCnt;
}

void CNNetSys::StoreCheckWord(BYTE* pBlock, BYTE tySendFlg) {
  // UDP blocks carry the word in every case, others only when m_byCheckOpt is set.
  if (!(tySendFlg & SEND_FLG_UDP) && !m_byCheckOpt) return;
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  // The field counts as zero in the sum, as VerifyCheckWord assumes. The sum is taken in native
  // order, before SendToPeer converts the block.
  pHead->m_ushCheck = 0;
  pHead->m_ushCheck = CNBaseSock::Checksum(pBlock, 2);
}

void CNNetSys::SendBlockToServer(BYTE* pBlock, int iSize) {
  NASSERT(IsServerOk());
  NASSERT(m_UserNum > 0 && CNNetUsers::GetNetUserSys(0)->IsNetOk());
  if (!IsServerOk()) return;
  // A client has only its connection to the server, so entry 0 is the target whoever the final
  // receivers are.
  CNNetUserSys* pServer = m_pUserSys[0];
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  switch (pHead->m_shID) {
    case DATA_ID_USER_ANY:
    case DATA_ID_USER_ONE:
      SendUserBlockToServer(pBlock, iSize);
      break;
    case DATA_ID_SET_SENDOKFLG:
      NASSERT(iSize == static_cast<int>(sizeof(t_NNetDataSendOkFlg)));
      // Control blocks go out without regard to the server's m_bySendOkFlg; only user blocks are
      // held back by it.
      SendToPeer(pServer, pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
      break;
    case DATA_ID_NATFLG:
      NASSERT(reinterpret_cast<t_NNetDataNatFlg*>(pBlock)->m_tyNetUID == m_pMyUserSys->m_tyNetUID);
      SendToPeer(pServer, pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
      break;
    case DATA_ID_GET_SENDOKFLG:
      SendToPeer(pServer, pBlock, iSize, true, SEND_FLG_DIRECT_LOOSE);
      break;
    case DATA_ID_ECHO:
      SendEcho(pBlock);
      break;
    default:
      NASSERT_FAIL("このデータIDは有りません（送信）");
      break;
  }
}

void CNNetSys::SendUserBlockToServer(BYTE* pBlock, int iSize) {
  auto* pMe = reinterpret_cast<t_NNetDataUserMe*>(pBlock);
  BYTE tySendFlg = pMe->m_tySendFlg;
  StoreCheckWord(pBlock, tySendFlg);
  std::vector<BYTE> copy;
  if (tySendFlg & SEND_FLG_UDP) {
    if (pMe->m_tySendNetUserNo == NETUSER_TO_LIST) {
      // Refreshing rewrites the receiver list, so it works on a copy and the caller's block stays
      // as built.
      copy.assign(pBlock, pBlock + iSize);
      if (!RefreshReceivers(copy.data())) return;
      pBlock = copy.data();
    } else {
      NASSERT(pMe->m_tySendNetUserNo == NETUSER_TO_SERVER);
    }
  }
  CNNetUserSys* pServer = m_pUserSys[0];
  // A flag of 0 means the server takes no user data now: a loose block waits in the list, any
  // other is dropped here.
  if (pServer->m_bySendOkFlg)
    SendToPeer(pServer, pBlock, iSize, true, tySendFlg);
  else if (HoldsLoose(tySendFlg))
    AddWaitNode(pServer, pBlock, iSize, tySendFlg, true);
}

// Keeps only the listed receivers that are still connected, with their
// current numbers; false when none is left.
bool CNNetSys::RefreshReceivers(BYTE* pBlock) {
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  if (pHead->m_shID == DATA_ID_USER_ONE) {
    auto* pOne = reinterpret_cast<t_NNetDataUserOne*>(pBlock);
    // UID 0 marks an empty slot, for example the own one cleared after local delivery, and counts
    // as no receiver.
    CNNetUserSys* pPeer = pOne->m_tyToNetUID ? FindPeer(pOne->m_tyToUserNo, pOne->m_tyToNetUID) : nullptr;
    if (pPeer == nullptr || !pPeer->IsNetOk()) return false;
    pOne->m_tyToUserNo = pPeer->m_tyNetUserNo;
    return true;
  }
  auto* pAny = reinterpret_cast<t_NNetDataUserAny*>(pBlock);
  int kept = 0;
  int n = pAny->m_chToUserNoNum;
  for (int i = 0; i < n && i < NNETDATA_USER_ANY_MAX; ++i) {
    DWORD uid = pAny->m_tyNetUID[i];
    CNNetUserSys* pPeer = uid ? FindPeer(pAny->m_tyToUserNo[i], uid) : nullptr;
    if (pPeer == nullptr || !pPeer->IsNetOk()) continue;
    // Kept entries move forward in place. kept cannot exceed i, so no slot is overwritten before
    // it has been read; with slot 0 gone, slot 1 moves to 0 and the count becomes 1.
    pAny->m_tyToUserNo[kept] = pPeer->m_tyNetUserNo;
    pAny->m_tyNetUID[kept] = uid;
    ++kept;
  }
  pAny->m_chToUserNoNum = static_cast<CHAR>(kept);
  return kept > 0;
}

// ---- one peer

bool CNNetSys::SendToPeer(CNNetUserSys* pUserSys, BYTE* pBlock, int iSize, bool bSwap, BYTE tySendFlg) {
  // Returns false only when the connection was lost. A skipped peer, a datagram and bytes that
  // could not be pooled all give true, so callers must not read true as delivered.
  NASSERT(pUserSys->IsNetOk());
  NASSERT(CNNetUsers::GetMyUser()->GetUserSys() != pUserSys);
  NASSERT((tySendFlg & (SEND_FLG_DIRECT | SEND_FLG_DIRECT_LOOSE)) && !(tySendFlg & SEND_FLG_ICMP));
  if (!pUserSys->IsNetOk() || pUserSys == m_pMyUserSys) return true;
  std::vector<BYTE> converted;
  const BYTE* pData = pBlock;
  // The conversion is done on a copy, because the caller may still need the native block.
  if (m_bEndian && bSwap) {
    converted.assign(pBlock, pBlock + iSize);
    NNetDataSwapAll(converted.data());
    pData = converted.data();
  }
  // Datagrams bypass the pool, since they have no place in the byte order of the stream, and the
  // result of sending them is not evaluated.
  if (tySendFlg & SEND_FLG_UDP) {
    m_pNet->SendUDP(pUserSys->m_UdpAddr, pData, iSize);
    return true;
  }
  // Older pooled bytes must leave first, or this block would overtake them in the stream.
  if (!FlushPool(pUserSys)) return false;
  // The pointer is read again because FlushPool deletes a pool it has emptied. If bytes are still
  // waiting, the block joins them instead of being sent ahead.
  if (pUserSys->m_pcSendPool != nullptr && pUserSys->m_pcSendPool->IsDataPooled()) {
    if (!pUserSys->m_pcSendPool->AddSendPoolData(pData, iSize)) LogPoolLoss(iSize);
    return true;
  }
  t_NSendRest rest;
  int eRes = SendOnConnection(pUserSys, pData, iSize, &rest);
  if (eRes == BASESOCK_SEND_RES_ERR_SHOUTDOWN) return false;
  // Only an unsent remainder has to be pooled. If 600 of 1000 bytes were accepted, the last 400
  // follow later.
  if (eRes >= BASESOCK_SEND_RES_OK || rest.iSize <= 0) return true;
  NASSERT(eRes <= BASESOCK_SEND_RES_ERR_NOSEND);
  bool pooled = (pUserSys->m_pcSendPool != nullptr || pUserSys->CreateSendPool(m_iSendPoolBufSize)) &&
                pUserSys->m_pcSendPool->AddSendPoolData(rest.pData, rest.iSize);
  if (!pooled) {
    LogPoolLoss(rest.iSize);
    pUserSys->DeleteSendPool();
    return true;
  }
  // Linking is what makes Flush visit this peer; the flag keeps it from entering the list twice.
  if (!pUserSys->m_pcSendPool->IsLinked()) {
    m_SendPoolLinkRoot.push_back(pUserSys);
    pUserSys->m_pcSendPool->m_bLinked = true;
  }
  return true;
}

// The peer keeps its connection; only the owner's log learns of the loss.
void CNNetSys::LogPoolLoss(int iSize) {
  LogPrintf("send pool full: %d bytes not sent", iSize);
}

// Sends on the peer's own connection; a lost connection is closed here.
int CNNetSys::SendOnConnection(CNNetUserSys* pUserSys, const BYTE* pData, int iSize, t_NSendRest* pRest) {
  if (!IsServer()) {
    int eRes = m_pNet->SendToServer(pData, iSize, pRest);
    // The connection is closed before the result returns, so after a shutdown result callers must
    // not touch the peer or its pool again.
    if (eRes == BASESOCK_SEND_RES_ERR_SHOUTDOWN) ServerLost();
    return eRes;
  }
  if (pUserSys->m_pMem == nullptr) return BASESOCK_SEND_RES_ERR_SHOUTDOWN;
  SOCKET failed = INVALID_SOCKET;
  int eRes = m_pNet->SendToMember(pUserSys->m_pMem, pData, iSize, &failed, pRest);
  if (eRes == BASESOCK_SEND_RES_ERR_SHOUTDOWN) CloseConnection(failed, nullptr);
  return eRes;
}

void CNNetSys::UnlinkPool(CNNetUserSys* pUserSys) {
  CNSendPool* pPool = pUserSys->m_pcSendPool;
  if (pPool == nullptr || !pPool->IsLinked()) return;
  // The linked flag lives in the pool, so this has to run before DeleteSendPool, or the peer would
  // stay in the list without a pool.
  m_SendPoolLinkRoot.remove(pUserSys);
  pPool->m_bLinked = false;
}

bool CNNetSys::FlushPool(CNNetUserSys* pUserSys) {
  CNSendPool* pcSendPool = pUserSys->m_pcSendPool;
  if (pcSendPool == nullptr) return true;
  // On a server a peer without a member has no connection to take the bytes, so its pool is
  // discarded. This is not reported as a loss.
  if (IsServer() && pUserSys->m_pMem == nullptr) {
    UnlinkPool(pUserSys);
    pUserSys->DeleteSendPool();
    return true;
  }
  // Entries go out oldest first and are removed only once fully sent.
  while (t_NSendPoolData* pPoolData = pcSendPool->GetFirst()) {
    NASSERT(pPoolData->GetSendPoolData() != 0);
    t_NSendRest rest;
    int eRes = SendOnConnection(pUserSys, pPoolData->GetSendPoolData(), pPoolData->GetSendPoolSize(), &rest);
    if (eRes == BASESOCK_SEND_RES_ERR_SHOUTDOWN) return false;
    if (eRes < BASESOCK_SEND_RES_OK) {
      // The entry is replaced by its unsent tail and stays first, so the next flush resumes at
      // exactly that byte. Later entries wait, as sending them now would break the order.
      if (rest.iSize > 0) pcSendPool->SetSendPoolData(pPoolData, rest.pData, rest.iSize);
      return true;
    }
    pcSendPool->RemoveSendPoolData(pPoolData);
  }
  UnlinkPool(pUserSys);
  pUserSys->DeleteSendPool();
  return true;
}

void CNNetSys::Flush() {
  // Works on a copy of the list, because FlushPool unlinks emptied peers while the loop runs.
  std::vector<CNNetUserSys*> pooled(m_SendPoolLinkRoot.begin(), m_SendPoolLinkRoot.end());
  for (CNNetUserSys* pUserSys : pooled) {
    // Closing one connection may take other peers out of the list, so each pointer is looked up
    // there again before it is used.
    if (std::find(m_SendPoolLinkRoot.begin(), m_SendPoolLinkRoot.end(), pUserSys) == m_SendPoolLinkRoot.end())
      continue;
    NASSERT(pUserSys->m_pcSendPool && pUserSys->m_pcSendPool->IsDataPooled());
    FlushPool(pUserSys);
  }
}

// ---- wait list

void CNNetSys::AddWaitNode(CNNetUserSys* pUserSys, const BYTE* pBlock, int iSize, BYTE tySendFlg,
                           bool bSwap) {
  t_WaitNode node;
  // The node keeps the UID and number instead of the pointer, so a peer that leaves meanwhile is
  // simply not found later. The block is copied, since the caller's buffer is reused.
  node.uid = pUserSys->m_tyNetUID;
  node.tyNetUserNo = pUserSys->m_tyNetUserNo;
  node.byTryCnt = 0;
  node.bySwap = bSwap ? 1 : 0;
  node.bySendFlg = tySendFlg;
  node.Time.SetNow();
  node.Block.assign(pBlock, pBlock + iSize);
  m_WaitRoot.push_back(std::move(node));
}

void CNNetSys::DropWaitNodes(DWORD uid) {
  m_WaitRoot.remove_if([uid](const t_WaitNode& node) { return node.uid == uid; });
}

// Takes a node whose peer allows data and sends it; false when the
// connection was lost on the way.
bool CNNetSys::SendWaitNode(std::list<t_WaitNode>::iterator it, CNNetUserSys* pUserSys) {
  // The node is taken out before sending, so the list does not hold it while SendToPeer may close
  // the connection.
  t_WaitNode node = std::move(*it);
  m_WaitRoot.erase(it);
  int iSize = static_cast<int>(node.Block.size());
  // Only writes a log entry; the block is still sent. The logged type comes from bytes 18 to 21,
  // hence the minimum of 22.
  if (iSize >= static_cast<int>(m_ReceiveTmpBuf.size())) {
    DWORD type = 0;
    if (iSize >= 22) std::memcpy(&type, node.Block.data() + 18, 4);
    SHORT id = reinterpret_cast<const t_NNetDataHead*>(node.Block.data())->m_shID;
    LogPrintf(NNETSYS_LOG_OVERSIZE, id, iSize, type);
  }
  return SendToPeer(pUserSys, node.Block.data(), iSize, node.bySwap != 0, node.bySendFlg);
}

void CNNetSys::ServeWaitList() {
  // Without a server nothing in the list can be sent any more, so all waiting blocks are dropped.
  if (!IsServerOk()) {
    m_WaitRoot.clear();
    return;
  }
  int visits = 0;
  for (auto it = m_WaitRoot.begin(); it != m_WaitRoot.end();) {
    // Every removal restarts at the front, so blocked nodes are counted again. One blocked node
    // before two sendable ones takes five visits: blocked, sent, blocked, sent, blocked.
    if (++visits > kWaitVisitsClient) {
      NASSERT_FAIL("WaitList");
      return;
    }
    CNNetUserSys* pUserSys = FindPeer(it->tyNetUserNo, it->uid);
    if (pUserSys == nullptr || !pUserSys->IsNetOk()) {
      m_WaitRoot.erase(it);
      it = m_WaitRoot.begin();
      continue;
    }
    if (!pUserSys->m_bySendOkFlg) {
      ++it;
      continue;
    }
    // A lost connection may have changed the peers and this list, so the walk ends instead of
    // going on.
    if (!SendWaitNode(it, pUserSys)) return;
    it = m_WaitRoot.begin();
  }
}

// ---- send-ok flag

int CNNetSys::SetSendOkFlg(BYTE byFlg, SHORT tySendNetUserNo) {
  if (!IsNetConnect() && m_eNetSysType != NET_STANDALONE) return 0;
  NASSERT(m_pNet);
  NASSERT(m_pMyUserSys);
  NASSERT(m_NetFlg.m_Head.m_shID == DATA_ID_SET_SENDOKFLG);
  NASSERT(tySendNetUserNo == NETUSER_TO_ALL || (0 <= tySendNetUserNo && tySendNetUserNo < m_UserNum));
  NASSERT(!((m_eNetSysType == NET_CLIENT) && (tySendNetUserNo != (-16))));
  if (m_pNet == nullptr || m_pMyUserSys == nullptr) return 0;
  // The own flag is set before the receiver is checked, so it stays changed even when the call
  // then returns 0 for an unknown or disconnected receiver.
  m_pMyUserSys->m_bySendOkFlg = byFlg;
  if (m_eNetSysType == NET_STANDALONE) return 1;
  DWORD toUid = 0;
  if (tySendNetUserNo != NETUSER_TO_ALL) {
    // Telling oneself needs no block, as the own flag has already been set above.
    if (tySendNetUserNo == m_tyMyNetUserNo) return 1;
    // The number serves as an index into m_pUserSys, so its range is tested before the entry is
    // read.
    if (tySendNetUserNo < 0 || tySendNetUserNo >= m_UserNum || !m_pUserSys[tySendNetUserNo]->IsNetOk())
      return 0;
    toUid = m_pUserSys[tySendNetUserNo]->m_tyNetUID;
  }
  SendFlagTo(toUid);
  return 1;
}

// m_NetFlg with the own flag, to one peer by UID or (0) to everybody.
void CNNetSys::SendFlagTo(DWORD toUid) {
  m_NetFlg.m_tyToNetUID = toUid;
  m_NetFlg.m_tyNetUID = m_pMyUserSys->m_tyNetUID;
  m_NetFlg.m_tyNetUserNo = m_tyMyNetUserNo;
  m_NetFlg.m_byFlg = m_pMyUserSys->m_bySendOkFlg;
  // m_NetFlg serves as a template; the copy takes the sender fields that SendBlock writes into the
  // head.
  t_NNetDataSendOkFlg block = m_NetFlg;
  SendBlock(reinterpret_cast<BYTE*>(&block), sizeof block);
}

// ---- echo

void CNNetSys::SendIcmpEcho(SHORT tyToUserNo) {
  if (!IsNetConnect()) return;
  // Sends a copy, because SendEcho writes the time and checksum into the block and may change the
  // receiver field.
  t_NNetDataEcho block = m_IcmpEcho;
  block.m_tyToUserNo = tyToUserNo;
  SendBlock(reinterpret_cast<BYTE*>(&block), sizeof block);
}

void CNNetSys::SendEcho(BYTE* pBlock) {
  NASSERT(m_pNet->m_tyType & (1 << (2)));
  if (!(m_pNet->m_tyType & CNBaseNetwork::TYPE_ICMP)) return;
  auto* pEcho = reinterpret_cast<t_NNetDataEcho*>(pBlock);
  // Read before the field can be overwritten below, so the loop still uses the requested receiver.
  SHORT to = pEcho->m_tyToUserNo;
  NASSERT(to != CNNetUsers::m_tyMyNetUserNo);
  BYTE* pIcmp = pEcho->m_abyIcmp;
  DWORD now = GetTickCount();
  // The time goes in first because the checksum covers it, and the checksum field must be zero
  // while the sum is formed. ReceiveEcho takes the time from the reply to get the round trip.
  std::memcpy(pIcmp + 12, &now, 4);
  std::memset(pIcmp + 2, 0, 2);
  WORD sum = CNBaseSock::Checksum(pIcmp, NNETDATA_ICMP_SIZE);
  std::memcpy(pIcmp + 2, &sum, 2);
  if (m_eNetSysType == NET_SERVER2) pEcho->m_tyToUserNo = 1;
  for (int i = 0; i < m_UserNum; ++i) {
    CNNetUserSys* pUserSys = m_pUserSys[i];
    bool target = to == NETUSER_TO_ALL ? (pUserSys != m_pMyUserSys && pUserSys->IsNetOk()) : i == to;
    if (!target || pUserSys == m_pMyUserSys) continue;
    // Only the ICMP part is sent, from m_ushSize up to the end code. With a size of 20 and an end
    // code at 60, that is 40 bytes starting at 20.
    int iDataSize = pEcho->m_Head.m_ushEndCodeOfs - pEcho->m_Head.m_ushSize;
    NASSERT(512 > iDataSize);
    m_pNet->SendICMP(pUserSys->m_TcpAddr, pBlock + pEcho->m_Head.m_ushSize, iDataSize);
  }
}

}  // namespace qvk
