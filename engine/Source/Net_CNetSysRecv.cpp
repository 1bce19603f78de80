/*
 * Turns received TCP bytes, UDP datagrams and echo replies into checked blocks and acts on them.
 * The stream walk joins carried bytes with new ones, cuts out whole blocks, converts them to
 * native order and hands each to a handler, whose code decides whether the walk goes on. Datagrams
 * follow a similar path but must be complete in themselves. TCP and UDP reception share
 * m_ReceiveTmpBuf, so their passes must not overlap. Sends requested inside a receive callback are
 * queued and run once the block has been handled.
 */
#include <cstring>
#include <new>

#include "Net_CNetSys.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {
namespace {

// What a block handler tells the stream walk.
enum : int {
  kBlockNext = 1,      // go on with the next block
  kBlockStop = 0,      // end the pass, dropping the rest
  kBlockRefused = -2,  // the block was refused: the connection goes
  kBlockFailed = -6,   // the block could not be taken
  kStreamGone = -9,    // the connection ended while the block was acted on
};

constexpr int kHeadSize = sizeof(t_NNetDataHead);
// Bounds the work of one ReceiveUdp call, so a steady flow of datagrams cannot keep the caller
// from its TCP pass.
constexpr int kUdpDatagramsMax = 49;
constexpr int kEchoReplyMax = 324;
// Counts how often a kept fragment may grow, which limits how long an unfinished block is held.
constexpr SHORT kCarryTriesMax = 301;

bool NeedsKnownSender(SHORT id) {
  // For these ids the head must name a connected peer, or CheckBlock drops the block.
  // DATA_ID_NATFLG is not among them; its handler looks up the peer named in the body instead.
  return id == DATA_ID_DEL_USER || id == DATA_ID_USER_ANY || id == DATA_ID_USER_ONE ||
         id == DATA_ID_SET_SENDOKFLG || id == DATA_ID_GET_SENDOKFLG;
}

// The user data of a user block must fill it exactly, so that nothing past
// the block is ever read as data.
// The user data must end before the block's end code; a length shorter than
// the block delivers that many bytes.
bool HoldsUserData(const t_NNetDataHead* pHead) {
  // The last four bytes belong to the end code. If the header takes 36 bytes, a 60-byte block can
  // hold at most 20 bytes of data: 36 + 20 + 4 = 60.
  int header = NNetDataGetHeaderSize(pHead);
  return header + NNetDataGetUserCont(pHead)->m_ushUserBufSize + 4 <= pHead->m_ushSize;
}

// A user block whose data would run past it is dropped; the connection stays.
int CheckUserBlock(const t_NNetDataHead* pHead) {
  // Tested first, so the container read below lies inside the block. A block that is nothing but a
  // header is refused with -2, which costs the connection, unlike the -1 for an overlong data
  // length.
  if (pHead->m_ushSize <= NNetDataGetHeaderSize(pHead)) return -2;
  if (HoldsUserData(pHead)) return 1;
  if (CNLogFile* pLog = NGetGlobalLog())
    pLog->Printf("Error, net: block %d of %d bytes names %d bytes of user data.", pHead->m_shID,
                 pHead->m_ushSize, NNetDataGetUserCont(pHead)->m_ushUserBufSize);
  return -1;
}

// Keeps the bytes of an incomplete block for the next read.
void KeepCarry(t_NNetRcvStatus** ppCarry, const BYTE* pBytes, int n) {
  // pBytes holds the whole pending stretch, because WalkStream has already put the earlier carry
  // at the front of its buffer. The stored bytes are therefore overwritten, not appended to.
  t_NNetRcvStatus* pRcvStat = *ppCarry;
  if (pRcvStat == nullptr) {
    if (n < 1) return;
    pRcvStat = new (std::nothrow) t_NNetRcvStatus;
    // The 256 spare bytes let a fragment grow a little without a new allocation.
    BYTE* pData = pRcvStat ? new (std::nothrow) BYTE[n + 256] : nullptr;
    NASSERT(pData != nullptr);
    if (pData == nullptr) {
      delete pRcvStat;
      return;
    }
    pRcvStat->m_pData.reset(pData);
    pRcvStat->m_iSizeMax = n + 256;
    pRcvStat->m_iSize = n;
    std::memcpy(pData, pBytes, static_cast<size_t>(n));
    *ppCarry = pRcvStat;
    return;
  }
  // After 301 growths the fragment is thrown away, so a block that trickles in without ever
  // completing is not kept forever.
  if (pRcvStat->m_shTryCnt >= kCarryTriesMax) {
    NASSERT_FAIL("m_shTryCnt");
    delete pRcvStat;
    *ppCarry = nullptr;
    return;
  }
  // The same length means that no bytes arrived since the last call, so this does not count as a
  // try.
  if (n == pRcvStat->m_iSize) return;
  NASSERT(pRcvStat->GetSize() < n);
  if (n > pRcvStat->m_iSizeMax) {
    // The old bytes need not be moved over, as the copy below supplies all n of them. If memory
    // runs out, the whole carry is given up and the caller's pointer is cleared.
    BYTE* pData = new (std::nothrow) BYTE[n + 256];
    if (pData == nullptr) {
      delete pRcvStat;
      *ppCarry = nullptr;
      return;
    }
    pRcvStat->m_pData.reset(pData);
    pRcvStat->m_iSizeMax = n + 256;
  }
  std::memcpy(pRcvStat->m_pData.get(), pBytes, static_cast<size_t>(n));
  pRcvStat->m_iSize = n;
  ++pRcvStat->m_shTryCnt;
}

}  // namespace

// Works on a copy, so the buffer keeps its received byte order and can still be searched by
// NNetDataFindBlockHead, which does its own conversion.
t_NNetDataHead CNNetSys::ReadHead(const BYTE* p) const {
  t_NNetDataHead head;
  std::memcpy(&head, p, kHeadSize);
  if (m_bEndian) NNetDataSwapHead(&head);
  return head;
}

// The head checks of a block found whole: id, sender number, start code,
// and an end code place that lies inside the block and the buffer.
bool CNNetSys::IsTakenHead(const t_NNetDataHead& head) const {
  SHORT no = head.m_tySendNetUserNo;
  // Echo blocks are exempt from the size rule because their end code lies beyond m_ushSize. For
  // the others, an end code at 56 needs a size of at least 60.
  bool blockOk = head.m_ushEndCodeOfs >= kHeadSize && head.m_ushSize >= kHeadSize &&
                 (head.m_shID == DATA_ID_ECHO || head.m_ushSize >= head.m_ushEndCodeOfs + 4);
  return head.m_shID >= DATA_ID_ADD_USER && head.m_shID < DATA_ID_END &&
         (no == -1 || (no >= 0 && no < m_UserNumMax)) &&
         std::memcmp(head.m_abyStartCode, NNETDATA_CODE, 4) == 0 &&
         head.m_ushEndCodeOfs + 4 <= m_iNetBufSize2 && blockOk;
}

// The head must be native before this call, since the body conversion reads the id and the block's
// extent from it.
void CNNetSys::ConvertBody(BYTE* pBlock) const {
  if (m_bEndian) NNetDataSwapBody(pBlock);
}

bool CNNetSys::VerifyCheckWord(const t_NNetDataHead* pHead) const {
  // The sender computes the word with the field set to zero, so the same is done here, on a copy
  // that leaves the block intact.
  t_NNetDataHead head = *pHead;
  head.m_ushCheck = 0;
  return pHead->m_ushCheck == CNBaseSock::Checksum(&head, 2);
}

// Cuts a stream into blocks: the carried bytes first, then reads until the
// socket has no more. read(dst, room) gives a count, 0 or -1 (lost);
// onBlock acts on each whole block. Results: 1, -1 lost, or the handler's
// refusal, failure or end of the stream.
int CNNetSys::WalkStream(t_NNetRcvStatus** ppCarry, const std::function<int(BYTE*, int)>& read,
                         const std::function<int(t_NNetDataHead*)>& onBlock) {
  BYTE* buf = m_ReceiveTmpBuf.data();
  const int cap = m_iNetBufSize2;
  int total = 0;
  // The carry is copied but not yet freed; it is released only once a whole block lies in the
  // buffer.
  if (*ppCarry != nullptr) {
    total = (*ppCarry)->m_iSize < cap ? (*ppCarry)->m_iSize : cap;
    std::memcpy(buf, (*ppCarry)->m_pData.get(), static_cast<size_t>(total));
  }
  auto moveToFront = [&](int ofs) {
    // The ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(buf, buf + ofs, static_cast<size_t>(total - ofs));
    total -= ofs;
  };
  for (;;) {
    int iRcvBufSize = cap - total;
    NASSERT(0 < iRcvBufSize);
    if (iRcvBufSize <= 0) {
      // A block larger than the buffer can never complete.
      delete *ppCarry;
      *ppCarry = nullptr;
      return 1;
    }
    int n = read(buf + total, iRcvBufSize);
    if (n < 0) return -1;
    // With 50 bytes of an 84-byte block pending, those 50 go to the carry; the next call puts them
    // at the front and reads on behind them.
    if (n == 0) {
      if (total > 0) KeepCarry(ppCarry, buf, total);
      return 1;
    }
    // A read that filled all the room suggests that the socket holds more, so the outer loop reads
    // again after these blocks.
    bool filled = n == iRcvBufSize;
    total += n;
    int ofs = 0;
    bool readMore = false;
    while (ofs < total && !readMore) {
      int avail = total - ofs;
      // The usual case is a head exactly at ofs. Only when it is too short or does not pass does
      // the slower search run, which skips stray bytes up to the next possible head.
      if (avail < kHeadSize || !ReadHead(buf + ofs).IsValidHead(cap)) {
        int rel;
        if (NNetDataFindBlockHead(buf + ofs, avail, m_UserNumMax, cap, m_bEndian != 0, &rel) == 0) return 1;
        ofs += rel;
        avail -= rel;
      }
      t_NNetDataHead head{};
      // After a search fewer bytes than a head may remain; the zeroed head is then not evaluated,
      // as the short count alone asks for more data.
      if (avail >= kHeadSize) head = ReadHead(buf + ofs);
      if (avail < kHeadSize || head.m_ushSize > avail) {
        // Moving the fragment to the front frees the room behind it for the next read, and ofs
        // starts again at 0.
        moveToFront(ofs);
        NASSERT(m_ReceiveTmpBuf.size() != static_cast<size_t>(total));
        readMore = true;
        continue;
      }
      delete *ppCarry;
      *ppCarry = nullptr;
      // The end code must be present as well as the head, so payload bytes that merely resemble a
      // head are not taken for a block.
      bool taken = IsTakenHead(head) && head.m_ushEndCodeOfs + 4 <= avail &&
                   std::memcmp(buf + ofs + head.m_ushEndCodeOfs, NNETDATA_CODE, 4) == 0;
      if (!taken) {
        int rel;
        // The search restarts one byte later, or it would find the same rejected head again. With
        // ofs 0 and rel 30, the next candidate lies at 31.
        int found = NNetDataFindBlockHead(buf + ofs + 1, avail - 1, m_UserNumMax, cap, m_bEndian != 0, &rel);
        if (found == 0) return 1;
        ofs += 1 + rel;
        if (found == 1) {
          moveToFront(ofs);
          readMore = true;
        }
        continue;
      }
      BYTE* pBlock = buf + ofs;
      auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
      // Conversion waits until the block is accepted, because the searches above expect the
      // received byte order. The head goes first, as ConvertBody reads it.
      if (m_bEndian) {
        NNetDataSwapHead(pHead);
        ConvertBody(pBlock);
      }
      int r = onBlock(pHead);
      // Stop ends the pass as a success and drops the remaining bytes; the negative codes go
      // unchanged to the caller, which closes the connection.
      if (r != kBlockNext) return r == kBlockStop ? 1 : r;
      pHead->m_shID = 0;
      // The step uses the local head copy, so changes that a handler makes to the block cannot
      // alter where the next one begins.
      int OfsSize = ofs + head.m_ushSize;
      NASSERT(total >= OfsSize);
      ofs = OfsSize;
    }
    if (readMore) continue;
    // A read shorter than the room means the socket had no more, so no further read is tried.
    // Otherwise the buffer is fully consumed and filled again from its start.
    if (!filled) return 1;
    total = 0;
  }
}

// Echo replies come first, then datagrams, then the stream. A stream result other than 1 takes
// precedence over the datagram result, since it reports the state of the connection.
int CNNetSys::ReceiveAll(DWORD dwOption) {
  if (!IsNetConnect() && !IsNetConnectting()) return -1;
  if ((dwOption & NETSYS_OPT_ICMP) && !IsNetConnectting()) ReceiveEcho(dwOption);
  int iUdp = (dwOption & NETSYS_OPT_UDP) ? ReceiveUdp() : 1;
  int iTcp = ReceiveTcp();
  if (iTcp != 1) return iTcp;
  return (dwOption & NETSYS_OPT_UDP) ? iUdp : 1;
}

// The client's (and a connecting client's) TCP pass.
int CNNetSys::ReceiveTcp() {
  if (IsServer()) return ReceiveMembers();
  if (m_pNet == nullptr || m_pNet->GetMyMember() == nullptr) return 1;
  // Before the own user exists there is no peer entry to hold a fragment, so m_BindStatus keeps it
  // while connecting.
  t_NNetRcvStatus** ppCarry = m_pMyUserSys ? &m_pMyUserSys->m_pRcvStatus : &m_BindStatus.m_pRcvStatus;
  int r = WalkStream(
      ppCarry, [this](BYTE* p, int room) { return m_pNet->RecvFromServer(p, room); },
      [this](t_NNetDataHead* pHead) {
        int res = ProcessReceived(pHead, false);
        // Acting on a block can end the connection. The walk must stop then, because its next read
        // would go through m_pNet.
        if (res == kBlockNext && (m_pNet == nullptr || m_pNet->GetMyMember() == nullptr))
          return int{kStreamGone};
        return res;
      });
  switch (r) {
    case -1:
      ServerLost();
      return -4;
    case kBlockRefused:
      ServerLost();
      return -5;
    case kBlockFailed:
      Disconnect();
      return -6;
    // The connection has already ended inside the handler, so ServerLost is not called here a
    // second time.
    case kStreamGone:
      return -4;
    default:
      return 1;
  }
}

// Checks and acts on one block of a client or standalone system.
int CNNetSys::ProcessReceived(t_NNetDataHead* pHead, bool bDatagram) {
  // Datagrams are left out because ReceiveUdp checks their word itself. A mismatch on the stream
  // skips only this block; the connection stays.
  if (!bDatagram && m_byCheckOpt &&
      (pHead->m_shID == DATA_ID_USER_ANY || pHead->m_shID == DATA_ID_USER_ONE) && !VerifyCheckWord(pHead)) {
    NASSERT_FAIL("CheckSum");
    return kBlockNext;
  }
  int iCheck = CheckBlock(pHead, bDatagram);
  if (iCheck == -2) return kBlockRefused;
  if (iCheck == -1) return kBlockNext;
  // While connecting, m_BindStatus supplies the type to be used for new users.
  int eType = IsNetConnectting() ? m_BindStatus.eType : m_eNetSysType;
  int iRes = ProcessBlock(pHead, eType);
  if (iRes == -1) return kBlockFailed;
  // Runs after the callback has returned, when the nest count is back at 0 and BuildUserBlock
  // sends instead of queueing.
  RunNestedSends();
  return iRes == 0 ? kBlockStop : kBlockNext;
}

// Gives 1 to act on the block, -1 to skip it and -2 to refuse it, which costs a client its server
// connection when the block came by TCP.
int CNNetSys::CheckBlock(const t_NNetDataHead* pHead, bool bDatagram) const {
  SHORT id = pHead->m_shID;
  if (id < DATA_ID_ADD_USER || id >= DATA_ID_END) return -2;
  if (!pHead->HasEndCode()) return -1;
  if (NeedsKnownSender(id)) {
    NASSERT(pHead->m_tySendNetUserNo != (-1));
    NASSERT(pHead->m_tySendNetUID != 0xffff);
    CNNetUserSys* pUserSys = FindPeer(pHead->m_tySendNetUserNo, pHead->m_tySendNetUID);
    if (pUserSys == nullptr || !pUserSys->IsNetOk()) return -1;
  }
  int size = pHead->m_ushSize;
  switch (id) {
    case DATA_ID_ADD_USER:
      return (size == 44 && !bDatagram) ? 1 : -2;
    case DATA_ID_ADD_USER_LIST: {
      // The count lies inside the list's own head: a shorter block has none.
      if (size < t_NNetDataAddUserList::SizeFor(0)) return -2;
      // Computed in 64 bits because the count comes from the block. Two entries want 20 * 2 + 44 =
      // 84 bytes; in 32 bits a count of 0x80000000 would wrap to 0 and match a 44-byte block.
      ULONGLONG want = 20ull * reinterpret_cast<const t_NNetDataAddUserList*>(pHead)->m_dwNum + 44;
      return static_cast<ULONGLONG>(size) == want ? 1 : -2;
    }
    case DATA_ID_DEL_USER:
      return (!bDatagram && size >= 28) ? 1 : -2;
    case DATA_ID_USER_ANY:
    case DATA_ID_USER_ONE:
      return CheckUserBlock(pHead);
    case DATA_ID_SET_SENDOKFLG:
      return size == 36 ? 1 : -2;
    case DATA_ID_NATFLG:
      return size == 32 ? 1 : -2;
    case DATA_ID_GET_SENDOKFLG:
      return size >= 32 ? 1 : -2;
    default:
      return 1;
  }
}

void CNNetSys::Deliver(t_NNetUserBase* pSender, const t_NNetDataUserCont* pCont) {
  NASSERT(m_ReceiveFuncCall.pFunc);
  NASSERT(m_iReceiveNestCnt == 0);
  if (m_ReceiveFuncCall.pFunc == nullptr) return;
  // While the count is above zero, BuildUserBlock queues what the callback sends, so the block
  // under delivery is not overwritten.
  ++m_iReceiveNestCnt;
  m_ReceiveFuncCall.pFunc(pSender, pCont->GetData(), pCont->m_ushUserBufSize, m_ReceiveFuncCall.pContext);
  --m_iReceiveNestCnt;
}

// Delivers a user block from the author its container names.
void CNNetSys::DeliverFromAuthor(const t_NNetDataHead* pHead) {
  const t_NNetDataUserCont* pCont = NNetDataGetUserCont(pHead);
  // The head names who passed the block on, while the container names who wrote it. CheckBlock has
  // verified only the former, so the author is looked up here and the block is dropped if that
  // peer is not connected.
  CNNetUserSys* pAuthor = FindPeer(pCont->m_tySendNetUserNo, pCont->m_tySendNetUID);
  if (pAuthor != nullptr && pAuthor->IsNetOk()) Deliver(pAuthor->m_pExt, pCont);
}

int CNNetSys::ProcessAddUserList(const t_NNetDataAddUserList* pList) {
  NASSERT(pList->m_Head.m_ushSize == t_NNetDataAddUserList::SizeFor(static_cast<int>(pList->m_dwNum)));
  std::memcpy(m_abySvAdapterAddr, pList->m_abySvAdapterAddr, 6);
  const t_NNetDataAddUserOne* pEntries = pList->GetEntries();
  for (DWORD i = 0; i < pList->m_dwNum; ++i) {
    t_NNetDataAddUserOne one;
    // Copied out because entries in the receive buffer need not be aligned.
    std::memcpy(&one, &pEntries[i], sizeof one);
    if (one.m_tySysType != NETUSERSYS_TYPE_SV && one.m_tySysType != NETUSERSYS_TYPE_ETCT) continue;
    // The list names the socket it was sent to, and the entry with the same socket is this
    // machine. Its UID is stored before AddUser runs, and only this entry is given the existing
    // connection.
    bool own = one.m_Sock == pList->m_SockTo;
    if (own) {
      NASSERT(m_pNet->GetMyMember());
      m_tyMyNetUID = one.m_tyNetUID;
    }
    int eType = IsNetConnectting() ? m_BindStatus.eType : m_eNetSysType;
    if (AddUser(m_iUserBufSize, eType, own ? m_pNet->GetMyMember() : nullptr, one, own) == nullptr) {
      NASSERT_FAIL("AddUser");
      return -1;
    }
  }
  return 1;
}

int CNNetSys::ProcessBlock(t_NNetDataHead* pHead, int eNetType) {
  switch (pHead->m_shID) {
    case DATA_ID_ADD_USER: {
      auto* pAdd = reinterpret_cast<t_NNetDataAddUser*>(pHead);
      NASSERT(pHead->m_ushSize == 44);
      // A single new user makes sense only after the list has created the own user; before that
      // the block fails and the client disconnects.
      if (m_pMyUserSys == nullptr) return -1;
      t_NNetDataAddUserOne one;
      std::memcpy(&one, &pAdd->m_One, sizeof one);
      if (one.m_tySysType == NETUSERSYS_TYPE_SV || one.m_tySysType == NETUSERSYS_TYPE_ETCT)
        AddUser(m_iUserBufSize, eNetType, nullptr, one, false);
      return 1;
    }
    case DATA_ID_ADD_USER_LIST:
      return ProcessAddUserList(reinterpret_cast<t_NNetDataAddUserList*>(pHead));
    case DATA_ID_DEL_USER: {
      NASSERT(pHead->m_ushSize == 28);
      if (!IsServerOk()) return 1;
      SOCKET sock = reinterpret_cast<t_NNetDataDelUser*>(pHead)->m_Sock;
      NASSERT(CNNetUsers::GetNetUserSys(0)->GetSockSvSide() != sock);
      CNNetUserSys* pUserSys = GetNetUserSysBySock(sock);
      // The server's entry and the own user are not removed this way, whichever socket the block
      // names.
      if (pUserSys != nullptr && pUserSys != m_pUserSys[0] && pUserSys != m_pMyUserSys) {
        DisconnectPeer(pUserSys);
        DropWaitNodes(pUserSys->m_tyNetUID);
      }
      return 1;
    }
    case DATA_ID_USER_ANY:
    case DATA_ID_USER_ONE:
      DeliverFromAuthor(pHead);
      return 1;
    case DATA_ID_SET_SENDOKFLG: {
      auto* pSendFlg = reinterpret_cast<t_NNetDataSendOkFlg*>(pHead);
      NASSERT(pHead->m_ushSize == 36);
      CNNetUserSys* pUserSys = FindPeer(pSendFlg->m_tyNetUserNo, pSendFlg->m_tyNetUID);
      NASSERT(pUserSys != m_pMyUserSys);
      if (pUserSys != nullptr && pUserSys != m_pMyUserSys && pUserSys->IsNetOk())
        pUserSys->m_bySendOkFlg = pSendFlg->m_byFlg;
      return 1;
    }
    case DATA_ID_NATFLG: {
      auto* pNat = reinterpret_cast<t_NNetDataNatFlg*>(pHead);
      NASSERT(pHead->m_ushSize == 32);
      CNNetUserSys* pUserSys = FindPeer(pNat->m_tyNetUserNo, pNat->m_tyNetUID);
      NASSERT(pUserSys != GetMyNetUserSys());
      if (pUserSys != nullptr && pUserSys != m_pMyUserSys && pUserSys->IsNetOk())
        pUserSys->m_tyNatFlg = pNat->m_tyNatFlg;
      return 1;
    }
    case DATA_ID_GET_SENDOKFLG: {
      auto* pReq = reinterpret_cast<t_NNetDataGetSendOkFlg*>(pHead);
      // Answers only a request addressed to the own UID; the requester then gets the current flag
      // back through SendFlagTo.
      if (m_pMyUserSys == nullptr || pReq->m_tyToNetUID != m_pMyUserSys->m_tyNetUID) return 1;
      NASSERT(pReq->m_dwKind == 1);
      NASSERT(pHead->m_tySendNetUserNo != (-1));
      NASSERT(pHead->m_tySendNetUID != 0xffff);
      CNNetUserSys* pUserSys = FindPeer(pHead->m_tySendNetUserNo, pHead->m_tySendNetUID);
      if (pReq->m_dwKind == 1 && pUserSys != nullptr && pUserSys->IsNetOk() && IsNetConnect())
        SendFlagTo(pUserSys->m_tyNetUID);
      return 1;
    }
    default:
      NASSERT_FAIL("ProcessBlock");
      return 0;
  }
}

int CNNetSys::ReceiveUdp() {
  NASSERT(m_dwOption & 0x00000002);
  NASSERT(m_pNet && (m_pNet->m_tyType & (1 << (3))));
  if (m_pNet == nullptr || !(m_pNet->m_tyType & CNBaseNetwork::TYPE_UDP)) return -1;
  BYTE* buf = m_ReceiveTmpBuf.data();
  int iResult = 1;
  // Checked in each round because acting on a datagram can close the network.
  for (int i = 0; i < kUdpDatagramsMax && m_pNet->IsCreated(); ++i) {
    sockaddr_in from{};
    int n = m_pNet->RecvUDP(&from, buf, m_iNetBufSize2);
    if (n == 0) break;
    if (n < 0) return -1;
    int ofs = 0;
    if (n < kHeadSize || !ReadHead(buf).IsValidHead(m_iNetBufSize2)) {
      // Only result 2 counts: a datagram cut short cannot be completed by the next one, so nothing
      // is carried over.
      if (NNetDataFindBlockHead(buf, n, m_UserNumMax, m_iNetBufSize2, m_bEndian != 0, &ofs) != 2) continue;
    }
    int avail = n - ofs;
    if (avail < kHeadSize) continue;
    t_NNetDataHead head = ReadHead(buf + ofs);
    if (!IsTakenHead(head) || head.m_ushEndCodeOfs + 4 > avail || head.m_ushSize > avail ||
        std::memcmp(buf + ofs + head.m_ushEndCodeOfs, NNETDATA_CODE, 4) != 0)
      continue;
    auto* pHead = reinterpret_cast<t_NNetDataHead*>(buf + ofs);
    if (m_bEndian) {
      NNetDataSwapHead(pHead);
      ConvertBody(buf + ofs);
    }
    // Checked for every datagram whatever m_byCheckOpt says, matching StoreCheckWord, which fills
    // the word for every UDP send.
    if (!VerifyCheckWord(pHead)) {
      NASSERT_FAIL("CheckSum");
      continue;
    }
    CNNetUserSys* pUserSys = FindPeer(pHead->m_tySendNetUserNo, pHead->m_tySendNetUID);
    if (pUserSys == nullptr || !pUserSys->IsNetOk()) continue;
    // Replies go to the address the datagram came from, which also follows a changed port. A
    // fixed-port peer that needs no translation keeps its stored address.
    if (!((m_dwOption & NETSYS_OPT_UDP_FIXED) && pUserSys->m_tyNatFlg == CNETSYS_NATFLG_NOUSE))
      pUserSys->m_UdpAddr = from;
    int iCheck = CheckBlock(pHead, true);
    if (iCheck == -2) {
      // The server closes only the connection of the sending peer. A client gives up its
      // connection only when the sender is the server's entry, not for a datagram from another
      // user.
      if (IsServer()) {
        if (pUserSys->m_pMem) CloseConnection(pUserSys->m_SockSvSide, pUserSys->m_pMem);
      } else if (pUserSys == m_pUserSys[0]) {
        ServerLost();
      }
      // The loop goes on with later datagrams, but the refusal stays as the result.
      iResult = -2;
    } else if (iCheck == 1) {
      if (IsServer()) {
        ProcessServerBlock(pHead);
      } else {
        int iRes = ProcessBlock(pHead, m_eNetSysType);
        NASSERT(iRes != -1);
      }
    }
    RunNestedSends();
  }
  return iResult;
}

void CNNetSys::ReceiveEcho(DWORD dwOption) {
  NASSERT(dwOption & 0x00000001);
  NASSERT(m_pNet);
  if (m_pNet == nullptr || !(m_pNet->m_tyType & CNBaseNetwork::TYPE_ICMP)) return;
  BYTE reply[512];
  for (int i = 0; i < m_UserNum; ++i) {
    CNNetUserSys* pUserSys = m_pUserSys[i];
    if (pUserSys == m_pMyUserSys || !pUserSys->IsNetOk()) continue;
    sockaddr_in from = pUserSys->m_TcpAddr;
    int ReceiveSize = m_pNet->RecvICMP(&from, reply, sizeof reply);
    if (ReceiveSize <= 0) continue;
    NASSERT(ReceiveSize <= kEchoReplyMax);
    // Thirty-six bytes are needed because the four-byte send time is read at offset 32.
    if (ReceiveSize > kEchoReplyMax || ReceiveSize < 36 || reply[1] != 0) continue;
    WORD id;
    DWORD sent;
    std::memcpy(&id, reply + 24, 2);
    // SendEcho stores the tick at byte 12 of the ICMP part; the 20-byte IPv4 header in front of it
    // moves that to 32.
    std::memcpy(&sent, reply + 32, 4);
    // Unsigned subtraction survives the wrap of the tick counter: sent at 0xFFFFFFF0 and received
    // at 0x10 gives 32 ms.
    if (id == DATA_ID_ECHO && m_PingFuncCall) m_PingFuncCall(pUserSys->m_tyNetUserNo, GetTickCount() - sent);
  }
}

}  // namespace qvk
