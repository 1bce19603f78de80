/*
 * Runs one end of a network link: setup, connecting as client, server or standalone, the per-frame
 * pass and teardown. Connect only starts an attempt and keeps it in m_BindStatus; GetConnectStatus
 * must then be polled to finish it and collect the result. After that, Update flushes, serves the
 * wait list, receives, and finally deletes the peers that were marked as disconnected on the way.
 * Static members are shared by all systems, among them the temporary send buffer, the UID counter
 * and the NAT state, and a count of set-up systems decides when the buffer is freed.
 */
#include "Net_CNetSys.h"

#include <iphlpapi.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

// Marks a finished Create. The code here only compares m_dwAlloc with 0.
constexpr DWORD kAllocMark = 0x59002900;
constexpr ULONGLONG kConnectTimeOutMs = 60000;
constexpr int kNestBufExtra = 261;

// Takes the first adapter listed. When the query fails or the address is not six bytes long, pOut
// is left as it was, so the caller has to supply the default.
void ReadAdapterAddr(BYTE* pOut) {
  constexpr ULONG kBufSize = 2560;
  // The division drops a remainder and the extra element makes up for it, so at least kBufSize
  // bytes stand behind the size passed on.
  std::vector<IP_ADAPTER_INFO> info(kBufSize / sizeof(IP_ADAPTER_INFO) + 1);
  ULONG size = kBufSize;
  if (GetAdaptersInfo(info.data(), &size) != ERROR_SUCCESS) return;
  const IP_ADAPTER_INFO* pInfo = info.data();
  NASSERT(pInfo->AddressLength == 6);
  if (pInfo->AddressLength == 6) std::memcpy(pOut, pInfo->Address, 6);
}

// Maps a base network failure to the connect error kept in the bind status.
int ConnectErrorOf(int iNetRes) {
  switch (iNetRes) {
    case -1:
      return NET_RESULT_ERR_INUSE;
    case -2:
      return NET_RESULT_ERR_ADDRESS;
    case -3:
      return NET_RESULT_ERR_HOST;
    default:
      return NET_RESULT_ERR_SOCKET;
  }
}

}  // namespace

DWORD CNNetSys::ms_uiNetUIDBase = 0;
std::vector<BYTE> CNNetSys::ms_SendTmpBuf;
int CNNetSys::ms_iSetupCount = 0;
BYTE CNNetSys::ms_tyNatFlg = CNETSYS_NATFLG_NON;
CNNetSys* CNNetSys::ms_pNatChkNet = nullptr;
ULONG CNNetSys::ms_ulNatAddr = 0;
WORD CNNetSys::ms_ushNatPort = 0;

CNNetSys::CNNetSys() = default;

// Owners are expected to call Shutdown themselves; the call below covers a system that is still
// set up.
CNNetSys::~CNNetSys() {
  NASSERT(m_dwAlloc == 0);
  NASSERT(m_pNet == 0);
  if (m_dwAlloc != 0) Shutdown();
}

int CNNetSys::Create(BYTE byCheckOpt, bool bEndian, int iEndianTmpBufSize, int iSendTmpBufSize,
                     int iNetBufSize2, int iNetUserExtensionBufSize, int iUserNumMax, int iSendPoolBufSize) {
  NASSERT(iSendTmpBufSize < 0xffff);
  NASSERT(iNetBufSize2 > 0);
  NASSERT(iSendPoolBufSize > 100);
  // The prepared flag blocks must fit the receive buffer.
  bool sizesOk = iSendTmpBufSize > 0 && iSendTmpBufSize < 0xffff && iNetBufSize2 > 40 &&
                 iSendPoolBufSize > 100 && iSendPoolBufSize < 100000;
  // Every failure in here, including a vector that runs out of memory, reaches the one handler
  // that undoes the work.
  try {
    if (!sizesOk || !Init(iNetUserExtensionBufSize, iUserNumMax)) throw 0;
    m_byCheckOpt = byCheckOpt;
    m_bEndian = bEndian ? 1 : 0;
    if (bEndian) {
      NASSERT(iEndianTmpBufSize > 0);
      if (iEndianTmpBufSize <= 0) throw 0;
      m_EndianTmpBuf.assign(static_cast<size_t>(iEndianTmpBufSize), 0);
    }
    m_iUserBufSize = iSendTmpBufSize;
    m_iNetBufSize2 = iNetBufSize2;
    m_iSendPoolBufSize = iSendPoolBufSize;
    // Picks a random top byte and leaves the low 24 bits to the counter in NewNetUID. A pick of
    // 0x5A gives 0x5A000000.
    m_uiNetUIDBase2 = static_cast<DWORD>(std::rand() % 256) << 24;
    ReadAdapterAddr(m_abyMyAdapterAddr);
    m_WaitRoot.clear();
    m_NestSendRoot.clear();
    m_tyMyNetUID = 0;
    m_ReceiveFuncCall = {};
    m_SendFuncCall = {};
    m_NetCloseFuncCall = {};
    m_NotifyFuncCall = {};
    m_LogFuncCall = nullptr;
    m_PingFuncCall = nullptr;
    m_iReceiveNestCnt = m_iSendNestCnt = 0;
    m_bUserRemove = 0;
    m_BindStatus = t_BindStatus{};
    // Needs m_iNetBufSize2, which the end codes of the flag blocks are set with.
    PrepareTemplates();
    m_pNet = new (std::nothrow) CNBaseNetwork();
    if (m_pNet == nullptr) throw 0;
    m_ReceiveTmpBuf.assign(static_cast<size_t>(iNetBufSize2) + 1, 0);
    std::memset(m_abySvAdapterAddr, 0, sizeof m_abySvAdapterAddr);
    size_t nestSize = static_cast<size_t>(iSendTmpBufSize) + kNestBufExtra;
    // The shared buffer only grows here. A system asking for 1000 makes it 1261 bytes, and a later
    // one asking for 500 leaves it alone.
    if (ms_SendTmpBuf.size() < nestSize) ms_SendTmpBuf.assign(nestSize, 0);
  } catch (...) {
    ReleaseCreated();
    return 0;
  }
  m_SendPoolLinkRoot.clear();
  // Raised after the last step that can throw, so ReleaseCreated has no count to lower.
  ++ms_iSetupCount;
  m_dwAlloc = kAllocMark;
  return 1;
}

// Undoes a failed Create.
void CNNetSys::ReleaseCreated() {
  // Works from whichever step failed, since deleting a null m_pNet and clearing empty containers
  // do nothing. The shared send buffer is left to the other systems.
  CNNetUsers::Shutdown();
  m_EndianTmpBuf.clear();
  m_iUserBufSize = m_iNetBufSize2 = m_iSendPoolBufSize = 0;
  m_uiNetUIDBase2 = 0;
  m_byCheckOpt = 0;
  std::memset(m_abyMyAdapterAddr, 0, sizeof m_abyMyAdapterAddr);
  delete m_pNet;
  m_pNet = nullptr;
  m_ReceiveTmpBuf.clear();
  m_SendPoolLinkRoot.clear();
  m_dwAlloc = 0;
}

// Builds the fixed parts of the flag and echo blocks once. The memsets give every byte not written
// afterwards a known value of zero.
void CNNetSys::PrepareTemplates() {
  std::memset(&m_NetFlg, 0, sizeof m_NetFlg);
  m_NetFlg.m_Head.Init(DATA_ID_SET_SENDOKFLG);
  m_NetFlg.m_Head.m_ushSize = sizeof m_NetFlg;
  m_NetFlg.m_Head.SetEndCode(offsetof(t_NNetDataSendOkFlg, m_abyEndCode), m_iNetBufSize2);
  std::memset(&m_NetFlgReq, 0, sizeof m_NetFlgReq);
  m_NetFlgReq.m_Head.Init(DATA_ID_GET_SENDOKFLG);
  m_NetFlgReq.m_Head.m_ushSize = sizeof m_NetFlgReq;
  m_NetFlgReq.m_Head.SetEndCode(offsetof(t_NNetDataGetSendOkFlg, m_abyEndCode), m_iNetBufSize2);
  std::memset(&m_IcmpEcho, 0, sizeof m_IcmpEcho);
  m_IcmpEcho.m_Head.Init(DATA_ID_ECHO);
  // The size stops where the ICMP bytes begin, so these are not counted in it.
  m_IcmpEcho.m_Head.m_ushSize = offsetof(t_NNetDataEcho, m_abyIcmp);
  m_IcmpEcho.m_Head.SetEndCode(offsetof(t_NNetDataEcho, m_abyEndCode), static_cast<int>(sizeof m_IcmpEcho));
  m_IcmpEcho.m_abyIcmp[0] = 8;  // echo request
  WORD id = DATA_ID_ECHO;
  // Bytes 4 and 5 of an ICMP echo header are the identifier. The checksum in bytes 2 and 3 is
  // still zero at this point.
  std::memcpy(m_IcmpEcho.m_abyIcmp + 4, &id, 2);
  // Fills bytes 16 to 47 with 0x20 to 0x3F.
  for (int i = 0; i < 32; ++i) m_IcmpEcho.m_abyIcmp[16 + i] = static_cast<BYTE>(0x20 + i);
}

void CNNetSys::Shutdown() {
  // Without a finished Create only the user table is dropped, which also makes a second Shutdown
  // harmless.
  if (m_dwAlloc == 0) {
    CNNetUsers::Shutdown();
    return;
  }
  // Comes first because it shuts the sockets through m_pNet and tells the callbacks about peers,
  // which needs both to be there still.
  Disconnect();
  delete m_pNet;
  m_pNet = nullptr;
  m_ReceiveTmpBuf.clear();
  --ms_iSetupCount;
  // A probe left running by the last system goes with it.
  if (ms_pNatChkNet != nullptr && this != ms_pNatChkNet && ms_iSetupCount <= 1) ReleaseNatCheck();
  // The buffer is shared, so the last system frees it.
  if (ms_iSetupCount == 0) std::vector<BYTE>().swap(ms_SendTmpBuf);
  m_EndianTmpBuf.clear();
  NASSERT(m_SendPoolLinkRoot.empty());
  m_dwAlloc = 0;
  CNNetUsers::Shutdown();
}

void CNNetSys::SetReceiveFuncCall(NNETSYS_RECEIVE_FUNC pFunc, void* pContext) {
  m_ReceiveFuncCall = {pFunc, pContext};
}
void CNNetSys::SetSendFuncCall(NNETSYS_SEND_FUNC pFunc, void* pContext) {
  m_SendFuncCall = {pFunc, pContext};
}
void CNNetSys::SetNetCloseFuncCall(NNETSYS_CLOSE_FUNC pFunc, void* pContext) {
  m_NetCloseFuncCall = {pFunc, pContext};
}
void CNNetSys::SetNotifyFuncCall(NNETSYS_NOTIFY_FUNC pFunc, void* pContext) {
  m_NotifyFuncCall = {pFunc, pContext};
}
void CNNetSys::SetLogFuncCall(NNETSYS_LOG_FUNC pFunc) {
  m_LogFuncCall = pFunc;
}
void CNNetSys::SetPingFuncCall(NNETSYS_PING_FUNC pFunc) {
  m_PingFuncCall = pFunc;
}

void CNNetSys::SetPort(int iPortType, int iPort) {
  NASSERT(m_pNet);
  if (m_pNet) m_pNet->SetPort(iPortType, iPort);
}

int CNNetSys::GetPort(int iPortType) const {
  return m_pNet ? m_pNet->GetPort(iPortType) : -1;
}

int CNNetSys::GetUserBufSize() const {
  NASSERT(m_iUserBufSize < 0xffff);
  return m_iUserBufSize;
}

int CNNetSys::GetSendPoolBufSize() const {
  NASSERT(m_iSendPoolBufSize < 100000);
  return m_iSendPoolBufSize;
}

t_NNetUserBase* CNNetSys::GetNetUser(int iNo) const {
  NASSERT((0 <= iNo) && (iNo < m_UserNum));
  return (iNo >= 0 && iNo < m_UserNum) ? m_pUserSys[iNo]->m_pExt : nullptr;
}

void CNNetSys::GetMyAdapterAddr(BYTE* pOut) const {
  std::memcpy(pOut, m_abyMyAdapterAddr, 6);
}

// Leaves pOut unwritten unless this system is a client or a server.
void CNNetSys::GetSvAdapterAddr(BYTE* pOut) const {
  bool known = m_eNetSysType == NET_CLIENT || IsServer();
  NASSERT(known);
  if (!known) return;
  NASSERT(m_UserNum > 0 && GetNetUserSys(0)->m_tySysType == NETUSERSYS_TYPE_SV);
  std::memcpy(pOut, m_abySvAdapterAddr, 6);
}

// Joins this system's top byte with a counter shared by all systems: 0x5A000000 and a count of 1
// give 0x5A000001. On reaching 0x00FFFFFF the counter restarts at 0 and the bare top byte is
// returned, so numbers repeat after that.
DWORD CNNetSys::NewNetUID() {
  ++ms_uiNetUIDBase;
  NASSERT(ms_uiNetUIDBase < (UINT)0x00FFFFFF);
  if (ms_uiNetUIDBase >= 0x00FFFFFF) {
    ms_uiNetUIDBase = 0;
    return m_uiNetUIDBase2;
  }
  return m_uiNetUIDBase2 | ms_uiNetUIDBase;
}

void CNNetSys::LogPrintf(const char* pszFormat, ...) {
  // Skips the formatting when nobody listens.
  if (m_LogFuncCall == nullptr) return;
  char text[1024];
  va_list args;
  va_start(args, pszFormat);
  NVSPrintf(text, sizeof text, pszFormat, args);
  va_end(args);
  m_LogFuncCall(text);
}

// ---- connecting

int CNNetSys::Connect(int eType, const char* pszHost, DWORD dwOption) {
  // A return of 1 means the attempt has started, not that it is connected. When the base network
  // fails, 0 is returned and the error waits in m_BindStatus for GetConnectStatus.
  NASSERT(m_pNet);
  if (m_pNet == nullptr) return 0;
  if (m_eNetSysType != NET_NOTCONNECTED) {
    NASSERT(m_eNetSysType == NET_NOTCONNECTED);
    Disconnect();
  }
  NASSERT(m_BindStatus.m_pRcvStatus == 0);
  NASSERT(eType != NET_NOTCONNECTED);
  m_BindStatus = t_BindStatus{};
  m_BindStatus.eType = eType;
  NStrCopy(m_BindStatus.szHost, pszHost ? pszHost : "", sizeof m_BindStatus.szHost);
  m_BindStatus.dwOption = dwOption;
  m_BindStatus.Start.SetNow();
  // Needs no sockets. The own peer is added at the next GetConnectStatus, as for a server.
  if (eType == NET_STANDALONE) {
    m_eNetSysType = NET_CONNECTING;
    return 1;
  }
  int iRes = ConnectBaseNetwork(eType, m_BindStatus.szHost, dwOption);
  if (iRes == 1) {
    m_eNetSysType = NET_CONNECTING;
    return 1;
  }
  m_BindStatus.iResult = iRes;
  m_pNet->Shutdown(1);
  m_eNetSysType = NET_NOTCONNECTED;
  return 0;
}

// Checks the ports and makes the sockets: 1, or a connect error.
int CNNetSys::ConnectBaseNetwork(int eType, const char* pszHost, DWORD dwOption) {
  if (CNBaseSock::IsPortRegistered(m_pNet->GetPort(PORT_TYPE_TCP))) return NET_RESULT_USEPORT_TCP;
  // The UDP and ICMP ports matter only when their option is set, while the TCP port is checked for
  // every type that gets here.
  if ((dwOption & NETSYS_OPT_UDP) && CNBaseSock::IsPortRegistered(m_pNet->GetPort(PORT_TYPE_UDP)))
    return NET_RESULT_USEPORT_UDP;
  if ((dwOption & NETSYS_OPT_ICMP) && CNBaseSock::IsPortRegistered(m_pNet->GetPort(PORT_TYPE_ICMP)))
    return NET_RESULT_USEPORT_ICMP;
  DWORD kind = 0;
  switch (eType) {
    case NET_CLIENT:
      kind = 0x22;
      break;
    case NET_SERVER1:
      kind = 0x21;
      break;
    case NET_SERVER2:
      kind = 0x31;
      break;
    default:
      NASSERT_FAIL("eType");
      break;
  }
  if (dwOption & NETSYS_OPT_ICMP) kind |= CNBaseNetwork::TYPE_ICMP;
  if (dwOption & NETSYS_OPT_UDP) kind |= CNBaseNetwork::TYPE_UDP;
  int iNetRes;
  try {
    iNetRes = m_pNet->Create(kind, pszHost);
  } catch (int code) {
    iNetRes = code;
  }
  if (iNetRes == 1) return 1;
  NASSERT(iNetRes != -4);
  bool serverType = (eType & NET_BASE_SEREVER) != 0;
  // A server that fails with -2 or -3 is taken to be behind NAT. The flag is switched to USE and
  // the probe dropped, unless an inquiry is running or the flag is already USE.
  if (serverType && (iNetRes == -2 || iNetRes == -3) && ms_tyNatFlg != CNETSYS_NATFLG_INQUIRY &&
      ms_tyNatFlg != CNETSYS_NATFLG_USE) {
    NASSERT(ms_tyNatFlg != CNETSYS_NATFLG_NOUSE);
    ms_tyNatFlg = CNETSYS_NATFLG_USE;
    ReleaseNatCheck();
  }
  return ConnectErrorOf(iNetRes);
}

int CNNetSys::GetConnectStatus(int* peType) {
  // Filled in first, because finishing the attempt below resets m_BindStatus.
  if (peType) *peType = IsNetConnectting() ? m_BindStatus.eType : 0;
  // A stored error is handed out once; the reset makes the next call report no result.
  if (m_BindStatus.iResult != 0) {
    int iRes = m_BindStatus.iResult;
    delete m_BindStatus.m_pRcvStatus;
    m_BindStatus = t_BindStatus{};
    return iRes;
  }
  if (!IsNetConnectting()) return NET_RESULT_NON;
  switch (m_BindStatus.eType) {
    case NET_CLIENT:
      return CompleteClientConnect();
    case NET_STANDALONE:
    case NET_SERVER1:
    case NET_SERVER2:
      return CompleteLocalConnect(m_BindStatus.eType);
    default:
      return NET_RESULT_NON;
  }
}

// Polled until ReceiveTcp brings in the own peer, and answers NET_RESULT_RUNNING until then. Each
// failure closes the sockets and returns to the unconnected state.
int CNNetSys::CompleteClientConnect() {
  auto fail = [this](int iRes) {
    m_pNet->Shutdown(1);
    m_eNetSysType = NET_NOTCONNECTED;
    m_dwOption = 0;
    delete m_BindStatus.m_pRcvStatus;
    m_BindStatus = t_BindStatus{};
    return iRes;
  };
  CNTimeCnt now;
  now.SetNow();
  // Checked before receiving, so a reply first read more than 60000 ms after Connect no longer
  // counts.
  if (now.GetDiffMs(m_BindStatus.Start) > kConnectTimeOutMs) return fail(NET_RESULT_TIMEOUT);
  if (m_pMyUserSys == nullptr) {
    int iRes = ReceiveTcp();
    if (iRes >= -6 && iRes <= -1) return fail(NET_RESULT_ERR_SOCKET);
    NASSERT(iRes == 1);
    if (m_pMyUserSys == nullptr) return NET_RESULT_RUNNING;
  }
  m_eNetSysType = NET_CLIENT;
  m_dwOption = m_BindStatus.dwOption;
  // Bytes received so far pass to the own peer, which then owns them. Nulling the source keeps the
  // delete below from freeing them.
  if (m_pMyUserSys->m_pRcvStatus == nullptr) {
    m_pMyUserSys->m_pRcvStatus = m_BindStatus.m_pRcvStatus;
    m_BindStatus.m_pRcvStatus = nullptr;
  }
  AnnounceNatOnConnect();
  delete m_BindStatus.m_pRcvStatus;
  m_BindStatus = t_BindStatus{};
  return NET_RESULT_DONE;
}

int CNNetSys::CompleteLocalConnect(int eType) {
  if (eType == NET_STANDALONE) {
    NASSERT(m_tyMyNetUID == 0);
    sockaddr_in none{};
    AddOwnUser(NET_STANDALONE, nullptr, none);
  } else {
    // A server is its own server, so both addresses are the same.
    std::memcpy(m_abySvAdapterAddr, m_abyMyAdapterAddr, 6);
    // Must precede AddOwnUser, which copies this UID into the peer.
    m_tyMyNetUID = NewNetUID();
    CNNetMember* pMem = m_pNet->GetMyMember();
    AddOwnUser(eType, pMem, pMem ? pMem->GetAddr() : sockaddr_in{});
  }
  m_eNetSysType = eType;
  m_dwOption = m_BindStatus.dwOption;
  // Reset last, since AddOwnUser and the line above still read the options.
  m_BindStatus = t_BindStatus{};
  return NET_RESULT_DONE;
}

// The own peer of a standalone or server system.
t_NNetUserBase* CNNetSys::AddOwnUser(int eType, CNNetMember* pMem, const sockaddr_in& addr) {
  bool server = eType != NET_STANDALONE;
  t_NNetDataAddUserOne one{};
  // All bits set stands for no socket.
  one.m_Sock = pMem ? static_cast<DWORD>(pMem->GetSocket()) : 0xFFFFFFFF;
  // A standalone peer gets a fresh UID while m_tyMyNetUID stays 0.
  one.m_tyNetUID = server ? m_tyMyNetUID : NewNetUID();
  one.m_ulAddr = addr.sin_addr.s_addr;
  if (server) {
    one.m_ushTcpPort = static_cast<WORD>(m_pNet->GetPort(PORT_TYPE_TCP));
    if (m_BindStatus.dwOption & NETSYS_OPT_UDP)
      one.m_ushUdpPort = static_cast<WORD>(m_pNet->GetPort(PORT_TYPE_UDP));
  }
  // An inquiry that is still running is entered as NON, as it has no result yet.
  one.m_tyNatFlg = ms_tyNatFlg == CNETSYS_NATFLG_INQUIRY ? BYTE{CNETSYS_NATFLG_NON} : ms_tyNatFlg;
  one.m_tySysType = server ? NETUSERSYS_TYPE_SV : NETUSERSYS_TYPE_ETCT;
  return AddUser(m_iUserBufSize, eType, pMem, one, true);
}

// ---- per frame

void CNNetSys::Update() {
  if (!IsNetConnect()) {
    // Peers marked before the connection went still have to be removed.
    if (m_bUserRemove) DeleteDisconnected();
    return;
  }
  NASSERT((m_iReceiveNestCnt == 0) && (m_iSendNestCnt == 0));
  // Called from within a send or receive callback, the pass would delete peers that the outer call
  // may still be using.
  if (m_iReceiveNestCnt != 0 || m_iSendNestCnt != 0) return;
  Flush();
  if (IsServer())
    ServeWaitListServer();
  else
    ServeWaitList();
  // Asked again because serving the wait list may have ended the connection.
  if (IsNetConnect()) ReceiveAll(m_dwOption);
  DeleteDisconnected();
  NatFollowUp();
}

int CNNetSys::Receive() {
  NASSERT((m_iReceiveNestCnt == 0) && (m_iSendNestCnt == 0));
  int iRes = ReceiveAll(m_dwOption);
  DeleteDisconnected();
  return iRes;
}

// ---- peers and connections

// Forgets a peer's connection, its kept bytes and its addresses.
void CNNetSys::ClearConnection(CNNetUserSys* pUserSys) {
  // The member is only let go, while the receive state belongs to the peer and is deleted.
  pUserSys->m_pMem = nullptr;
  delete pUserSys->m_pRcvStatus;
  pUserSys->m_pRcvStatus = nullptr;
  std::memset(&pUserSys->m_TcpAddr, 0, sizeof pUserSys->m_TcpAddr);
  std::memset(&pUserSys->m_UdpAddr, 0, sizeof pUserSys->m_UdpAddr);
}

// Only marks the peer, so table positions stay valid for loops over the peers until
// DeleteDisconnected runs.
void CNNetSys::DisconnectPeer(CNNetUserSys* pUserSys) {
  // Called first, while the peer still has its type, member and addresses.
  CallDisconnectUser(pUserSys);
  pUserSys->m_tySysType = NETUSERSYS_TYPE_NON;
  ClearConnection(pUserSys);
  UnlinkPool(pUserSys);
  pUserSys->DeleteSendPool();
  m_bUserRemove = 1;
}

void CNNetSys::DeleteDisconnected() {
  // Runs backwards, so entries that move down after a removal cannot be skipped.
  for (int i = m_UserNum - 1; i >= 0; --i)
    if (!m_pUserSys[i]->IsNetOk()) DeleteUser(i);
  m_bUserRemove = 0;
}

bool CNNetSys::IsServerOk() const {
  return m_pNet != nullptr && m_pNet->GetMyMember() != nullptr && m_UserNum > 0 && m_pUserSys[0]->IsNetOk();
}

// The number is only a hint and counts if the UID at that place matches. Otherwise the peer is
// searched by UID, and null means it is gone.
CNNetUserSys* CNNetSys::FindPeer(SHORT tyNetUserNo, DWORD uid) const {
  if (tyNetUserNo >= 0 && tyNetUserNo < m_UserNum && m_pUserSys[tyNetUserNo]->m_tyNetUID == uid)
    return m_pUserSys[tyNetUserNo];
  t_NNetUserBase* pExt = GetUserByUID(uid);
  return pExt ? pExt->m_pUserSys : nullptr;
}

void CNNetSys::Disconnect() {
  NASSERT(m_iReceiveNestCnt == 0);
  if (IsNetConnectting()) {
    delete m_BindStatus.m_pRcvStatus;
    m_BindStatus = t_BindStatus{};
  }
  if (m_pNet) m_pNet->Shutdown(1);
  // Also takes in peers that are no longer OK but still have a member. All callbacks run before
  // any peer is deleted.
  for (int i = 0; i < m_UserNum; ++i)
    if (m_pUserSys[i]->IsNetOk() || m_pUserSys[i]->m_pMem) DisconnectPeer(m_pUserSys[i]);
  m_WaitRoot.clear();
  m_NestSendRoot.clear();
  m_FlagAskTime.clear();
  DeleteAllUsers();
  m_bUserRemove = 0;
  m_tyMyNetUID = 0;
  m_eNetSysType = NET_NOTCONNECTED;
  std::memset(m_abySvAdapterAddr, 0, sizeof m_abySvAdapterAddr);
}

// Carries on alone after the server is gone: the own peer survives, the others are marked for
// removal and the system becomes standalone rather than unconnected.
void CNNetSys::ServerLost() {
  // Without an own peer there is nothing to carry on with, so only the sockets are shut and the
  // connect state is left as it is.
  if (m_pMyUserSys == nullptr) {
    if (m_pNet) m_pNet->Shutdown(1);
    return;
  }
  // Runs before anything is torn down, so the callback receives the server's peer intact.
  if (m_UserNum > 0 && m_pUserSys[0]->m_tySysType == NETUSERSYS_TYPE_SV && m_NetCloseFuncCall.pFunc)
    m_NetCloseFuncCall.pFunc(m_pUserSys[0]->m_pExt, m_NetCloseFuncCall.pContext);
  if (m_pNet) m_pNet->Shutdown(1);
  for (int i = 0; i < m_UserNum; ++i)
    if (m_pUserSys[i] != m_pMyUserSys && m_pUserSys[i]->IsNetOk()) DisconnectPeer(m_pUserSys[i]);
  // The own peer stops being tied to a server but keeps an OK type, so that DeleteDisconnected
  // leaves it in the table.
  m_pMyUserSys->m_tySysType = NETUSERSYS_TYPE_ETCT;
  ClearConnection(m_pMyUserSys);
  m_eNetSysType = NET_STANDALONE;
  m_tyMyNetUID = 0;
  std::memset(m_abySvAdapterAddr, 0, sizeof m_abySvAdapterAddr);
  m_WaitRoot.clear();
}

}  // namespace qvk
