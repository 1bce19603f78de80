// The game-server half of the frame-client controller: room binding with its
// port retries and standalone fall-back, the room states, liveness checks
// and leaving a room.
#include <winsock2.h>

#include <cstring>

#include "NF1_CNetFrmCl.h"
#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

int CNNetCtlCL1::ms_iChgRoomSeqNo = 0;

namespace {

constexpr DWORD ROOM_WAIT_LIMIT = 90001;
constexpr DWORD ROOM_REQ_INTERVAL = 15000;
constexpr DWORD LEAVE_WAIT_LIMIT = 60001;
constexpr DWORD PROBE_INTERVAL = 60000;
constexpr int PROBE_MAX = 3;
constexpr DWORD PING_INTERVAL = 5000;
constexpr int PING_SEQ_MAX = 2000000000;
constexpr int ROOM_BIND_SIZE = 37;

bool IsServicePortFailure(int r) {
  return r >= NET_RESULT_USEPORT_ICMP && r <= NET_RESULT_USEPORT_TCP;
}

}  // namespace

int CNNetCtlCL1::StartLobbyRoom(DWORD tyRoomNo) {
  NASSERT(m_eStatusClToGs == NETFRMCL1_CLTOGS_STS_NON && !m_RoomBind.IsBinding() && m_tyRoomNo == 0);
  NASSERT(m_eErrorCode == 0 && m_eErrorCodePost == 0);
  m_tyRoomNo = tyRoomNo;
  m_eEndStatusClToGs = 0;
  m_dwRoomValue = 0;
  m_eStartStatusClToGs = 1;
  m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_REQ;
  return 1;
}

DWORD CNNetCtlCL1::GetAccountId() const {
  return m_cLoginResult.IsLogined() ? m_cLoginResult.m_pResultOK->m_dwAccountId : 0;
}

void CNNetCtlCL1::UpdateClToGs() {
  bool bConnect = m_pNetClToGs->IsNetConnect();
  switch (m_eStatusClToGs) {
    case NETFRMCL1_CLTOGS_STS_REQ:
      if (StartClToGs()) m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_STARTING1;
      return;
    case NETFRMCL1_CLTOGS_STS_STARTING1:
      if (WaitRoom()) m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_STARTING2;
      return;
    case NETFRMCL1_CLTOGS_STS_STARTING2:
      if (StepWaitAnswer(&m_aInfoMs[NETFRMCL1_NETINFO_ROOMIN], m_pNetClToMs, NETFRMCL1_ERR_STARTGS_ROOMIN,
                         NETFRMCL1_ERR_ROOM_MSG))
        m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_STARTING3;
      return;
    case NETFRMCL1_CLTOGS_STS_STARTING3:
      if (!bConnect) return PostError(NETFRMCL1_ERR_STARTGS_PORT);
      SendRoomPort();
      m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_STARTING4;
      return;
    case NETFRMCL1_CLTOGS_STS_STARTING4:
      if (StepWaitAnswer(&m_aInfoMs[NETFRMCL1_NETINFO_ROOMPORT], m_pNetClToMs, NETFRMCL1_ERR_STARTGS_PORTANS,
                         NETFRMCL1_ERR_ROOM_MSG))
        m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_STARTING5;
      return;
    case NETFRMCL1_CLTOGS_STS_STARTING5:
      if (!bConnect) return PostError(NETFRMCL1_ERR_STARTGS_ACNT);
      SendAccountId();
      m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_STARTING6;
      return;
    case NETFRMCL1_CLTOGS_STS_STARTING6:
      if (!StepWaitAnswer(&m_InfoGs, m_pNetClToGs, NETFRMCL1_ERR_STARTGS_ACNTANS, NETFRMCL1_ERR_ROOM_ACNTID))
        return;
      m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_OK;
      m_eStartStatusClToGs = 2;
      m_eChgLbyRoomRes = NETFRMCL1_CLR_RES_NON;
      return;
    case NETFRMCL1_CLTOGS_STS_OK:
      NASSERT(bConnect);
      return;
    case NETFRMCL1_CLTOGS_STS_ENDING:
      WaitLeave();
      return;
    default:
      return;
  }
}

bool CNNetCtlCL1::StepWaitAnswer(t_NNetMessangerHandle* pSlot, CNNetModBase1* pMod, int eNotConnErr,
                                 int eTimeoutErr) {
  if (!m_pNetClToGs->IsNetConnect()) {
    PostError(eNotConnErr);
    return false;
  }
  t_NNetMessageInfo* p = Settled(pSlot);
  if (!p) return false;
  bool bAnswered = p->GetState() == NETMSG_STATE_ANSWERED;
  if (!bAnswered) {
    PostError(eTimeoutErr);
    m_eStartStatusClToGs = -8;
  }
  ReleaseSlot(pSlot, pMod);
  return bAnswered;
}

bool CNNetCtlCL1::StartClToGs() {
  CNNetSys* pSys = m_pNetClToGs->GetNetSys();
  pSys->Connect(NET_STANDALONE, nullptr, 0);
  int r = pSys->GetConnectStatus();
  if (r == NET_RESULT_DONE) {
    BYTE msg[17];
    NPutFrameHead(msg, 13, sizeof msg);
    m_pNetClToMs->GetNetSys()->GetMyAdapterAddr(msg + 9);
    NPutLE16(msg + 15, static_cast<WORD>(m_tyRoomNo));
    SendMs(msg, -1);
    m_dwRoomReqTime = m_dwRoomWaitTime = timeGetTime();
    return true;
  }
  PostError(NETFRMCL1_ERR_STARTGS_SA);
  if (IsServicePortFailure(r))
    m_eStartStatusClToGs = -3;
  else if (r == NET_RESULT_TIMEOUT)
    m_eStartStatusClToGs = -2;
  else if (r == NET_RESULT_ERR_INUSE)
    m_eStartStatusClToGs = -1;
  else
    m_eStartStatusClToGs = -8;
  return false;
}

bool CNNetCtlCL1::WaitRoom() {
  DWORD now = timeGetTime();
  if (now - m_dwRoomWaitTime >= ROOM_WAIT_LIMIT) {
    PostError(NETFRMCL1_ERR_ROOM_NOANSWER);
    m_dwRoomWaitTime = 0;
    return false;
  }
  // A binding's outcome is reported even when it fell back to standalone.
  if (!m_RoomBind.IsBinding()) {
    if (m_pNetClToGs->GetNetSys()->GetNetType() == NET_STANDALONE &&
        now - m_dwRoomReqTime > ROOM_REQ_INTERVAL) {
      SendRoomRequest();
      m_dwRoomReqTime = now;
    }
    return false;
  }
  int r = CheckChgLbyRoom();
  if (r == NETFRMCL1_CLR_RES_NON || r == NETFRMCL1_CLR_RES_WAIT) return false;
  BYTE byResult = 255;
  if (r == NETFRMCL1_CLR_RES_CL || r == NETFRMCL1_CLR_RES_SAME_CL) byResult = 0;
  if (r == NETFRMCL1_CLR_RES_ERR) {
    byResult = 253;
    PostError(NETFRMCL1_ERR_ROOM_BIND);
  }
  ReleaseSlot(&m_aInfoMs[NETFRMCL1_NETINFO_ROOMIN], m_pNetClToMs);
  SendRoomIn(byResult, static_cast<WORD>(m_RoomBind.m_tyRoomNo), m_RoomBind.m_dwRoomKey,
             m_RoomBind.m_tySvNetUID, NETFRMCL1_NETINFO_ROOMIN);
  m_RoomBind.m_byBindingFlg = 0;
  if (byResult != 0) return false;
  m_eRoomInRes = r;
  return true;
}

void CNNetCtlCL1::SendRoomRequest() {
  if (m_pNetClToMs->GetNetMsg()->FindByType(18, 0)) return;
  NASSERT(m_tyRoomNo != 0 && m_eStatusClToGs == NETFRMCL1_CLTOGS_STS_STARTING1 && m_eStartStatusClToGs == 1);
  BYTE msg[19];
  NPutFrameHead(msg, 18, sizeof msg);
  NPutLE16(msg + 9, static_cast<WORD>(m_tyRoomNo));
  NPutLE32(msg + 11, static_cast<DWORD>(ms_iChgRoomSeqNo));
  NPutLE32(msg + 15, m_dwRoomValue);
  SendMs(msg, -1);
  ms_iChgRoomSeqNo = ms_iChgRoomSeqNo + 1 >= 2147483647 ? 0 : ms_iChgRoomSeqNo + 1;
  ChgLbyRoom(CHGLBY_STAND_TYPE_SA, 0, 0, 0, nullptr, m_dwRoomValue);
  CheckChgLbyRoom();
  m_RoomBind.m_byBindingFlg = 0;
}

void CNNetCtlCL1::SendRoomIn(BYTE byResult, WORD ushRoomNo, DWORD dwRoomKey, DWORD tySvNetUID, int iSlot) {
  BYTE msg[20];
  NPutFrameHead(msg, 16, sizeof msg);
  msg[9] = byResult;
  NPutLE16(msg + 10, ushRoomNo);
  NPutLE32(msg + 12, dwRoomKey);
  NPutLE32(msg + 16, tySvNetUID);
  SendMs(msg, iSlot);
}

void CNNetCtlCL1::RoomBindInstruction(const BYTE* pData, int iSize, bool bAccepted) {
  if (!IsUseGs() || !m_pNetClToGs) return;
  if (iSize < ROOM_BIND_SIZE) {
    NLogPrintf(NGetGlobalLog(), "frame client: room-bind instruction of %d bytes refused\n", iSize);
    return;
  }
  if (m_pNetClToGs->GetNetSys()->GetNetType() == NET_NOTCONNECTED) return;
  t_NRoomBind bind;
  bind.m_byBindingFlg = 1;
  bind.m_eChgLbyStandType = pData[9];
  const BYTE* pAdapter = pData + 10;
  bind.m_ushPortBase = NGetLE16(pData + 17);
  bind.m_tyRoomNo = NGetLE16(pData + 19);
  bind.m_tySvNetUID = NGetLE32(pData + 21);
  bind.m_dwRoomKey = NGetLE32(pData + 25);
  DWORD dwRoomValue = NGetLE32(pData + 29);
  std::memcpy(&bind.m_dwSvAddr, pData + 33, 4);
  NASSERT(bind.m_eChgLbyStandType == CHGLBY_STAND_TYPE_CL);
  if (!bAccepted) {
    m_pNetClToMs->RemoveMessage(16);
    SendRoomIn(255, static_cast<WORD>(bind.m_tyRoomNo), bind.m_dwRoomKey, bind.m_tySvNetUID, -1);
    return;
  }
  if (m_RoomBind.IsBinding() && m_RoomBind.m_eChgLbyStandType == bind.m_eChgLbyStandType &&
      m_RoomBind.m_tySvNetUID == bind.m_tySvNetUID && m_RoomBind.m_dwRoomKey == bind.m_dwRoomKey &&
      m_RoomBind.m_dwSvAddr == bind.m_dwSvAddr && m_RoomBind.m_ushPortBase == bind.m_ushPortBase) {
    NASSERT(m_RoomBind.m_tyRoomNo == bind.m_tyRoomNo);
    return;
  }
  CNBaseNetwork* pNet = m_pNetClToGs->GetNetSys()->GetBaseNetwork();
  pNet->m_TcpSock.m_dwFlags = 0;
  pNet->m_UdpSock.m_dwFlags = 0;
  ChgLbyRoom(bind.m_eChgLbyStandType, bind.m_dwSvAddr, bind.m_ushPortBase, bind.m_ushPortBase + 1000,
             pAdapter, dwRoomValue);
  m_RoomBind = bind;
}

// Only a client knows its server's adapter address; any other net type
// cannot be on that room server already.
bool CNNetCtlCL1::IsSameRoomServer(int eStandType, DWORD dwAddr, int iFirstPort, const BYTE* pAdapter) const {
  CNNetSys* pSys = m_pNetClToGs->GetNetSys();
  if (pSys->GetNetType() != NET_CLIENT || eStandType != CHGLBY_STAND_TYPE_CL) return false;
  CNNetUserSys* pServer = pSys->GetUserNum() > 0 ? pSys->GetNetUserSys(0) : nullptr;
  if (!pServer || pServer->m_TcpAddr.sin_addr.s_addr != dwAddr || pSys->GetPort(PORT_TYPE_TCP) != iFirstPort)
    return false;
  if (!pAdapter) return true;
  BYTE svAdapter[6];
  pSys->GetSvAdapterAddr(svAdapter);
  return std::memcmp(svAdapter, pAdapter, 6) == 0;
}

void CNNetCtlCL1::ChgLbyRoom(int eStandType, DWORD dwAddr, int iFirstPort, int iLastPort,
                             const BYTE* pAdapter, DWORD dwRoomValue) {
  m_dwRoomValue = dwRoomValue;
  m_eChgLbyRoomRes = NETFRMCL1_CLR_RES_WAIT;
  CNNetSys* pSys = m_pNetClToGs->GetNetSys();
  if (!pSys->IsNetConnectting()) {
    NASSERT(!pSys->IsServer());
    if (pSys->GetNetType() == NET_STANDALONE && eStandType == CHGLBY_STAND_TYPE_SA) {
      m_eChgLbyRoomRes = NETFRMCL1_CLR_RES_SAME_SA;
      return;
    }
    if (IsSameRoomServer(eStandType, dwAddr, iFirstPort, pAdapter)) {
      m_eChgLbyRoomRes = NETFRMCL1_CLR_RES_SAME_CL;
      return;
    }
  }
  pSys->Disconnect();
  int iPort = iFirstPort;
  for (int iRetry = 0;; ++iRetry) {
    if (StartRoomNet(eStandType, dwAddr, iPort)) return;
    int r = pSys->GetConnectStatus();
    NASSERT_MSG(r < NET_RESULT_NON, "eBindRes < NET_RESULT_NON");
    int eReason = 0;
    if (IsServicePortFailure(r)) {
      NASSERT(iRetry < 15);
      if (iRetry > 20) eReason = NETFRMCL1_CLR_RES_SA2;
      ++iPort;
    } else if (r == NET_RESULT_ERR_INUSE) {
      NASSERT(iRetry < 5);
      if (iRetry > 10) eReason = NETFRMCL1_CLR_RES_SA4;
      iPort += 2;
    } else {
      eReason = r == NET_RESULT_ERR_ADDRESS ? NETFRMCL1_CLR_RES_SA2 : NETFRMCL1_CLR_RES_SA;
    }
    if (eReason != 0) {
      m_eChgLbyRoomRes = StartStandalone() ? eReason : NETFRMCL1_CLR_RES_ERR;
      return;
    }
    if (iPort > iLastPort) iPort = iFirstPort;
  }
}

bool CNNetCtlCL1::StartRoomNet(int eStandType, DWORD dwAddr, int iPort) {
  CNNetSys* pSys = m_pNetClToGs->GetNetSys();
  pSys->SetPort(PORT_TYPE_TCP, iPort);
  pSys->SetPort(PORT_TYPE_UDP, 0);
  if (eStandType == CHGLBY_STAND_TYPE_CL) {
    in_addr a;
    a.s_addr = dwAddr;
    m_eChgLbyNetType = NET_CLIENT;
    return pSys->Connect(NET_CLIENT, inet_ntoa(a), NETSYS_OPT_UDP | NETSYS_OPT_UDP_FIXED) == 1;
  }
  m_eChgLbyNetType = NET_STANDALONE;
  if (eStandType == CHGLBY_STAND_TYPE_SA) return pSys->Connect(NET_STANDALONE, nullptr, 0) == 1;
  NASSERT(eStandType == CHGLBY_STAND_TYPE_CL || eStandType == CHGLBY_STAND_TYPE_SA);
  return false;
}

bool CNNetCtlCL1::StartStandalone() {
  CNNetSys* pSys = m_pNetClToGs->GetNetSys();
  if (pSys->GetNetType() != NET_NOTCONNECTED) pSys->Disconnect();
  pSys->Connect(NET_STANDALONE, nullptr, 0);
  return pSys->GetConnectStatus() == NET_RESULT_DONE;
}

int CNNetCtlCL1::CheckChgLbyRoom() {
  int res = m_eChgLbyRoomRes;
  if (res == NETFRMCL1_CLR_RES_WAIT) {
    CNNetSys* pSys = m_pNetClToGs->GetNetSys();
    int r = pSys->GetConnectStatus();
    if (r == NET_RESULT_NON) return NETFRMCL1_CLR_RES_NON;
    if (r == NET_RESULT_RUNNING) return NETFRMCL1_CLR_RES_WAIT;
    m_eChgLbyRoomRes = NETFRMCL1_CLR_RES_NON;
    if (r == NET_RESULT_DONE)
      res = pSys->GetNetType() == NET_CLIENT ? NETFRMCL1_CLR_RES_CL
            : pSys->IsServer()               ? NETFRMCL1_CLR_RES_SV
                                             : NETFRMCL1_CLR_RES_SA;
    else
      res = CheckFailedSwitch(r);
  }
  if (res != NETFRMCL1_CLR_RES_NON && res != NETFRMCL1_CLR_RES_WAIT && res != 4 &&
      res != NETFRMCL1_CLR_RES_SAME_SA && res != NETFRMCL1_CLR_RES_SAME_CL) {
    m_pNetClToGs->GetNetMsg()->DeleteAll();
    m_pNetClToGs->GetNetSys()->SetSendOkFlg(1, NETUSER_TO_ALL);
  }
  return res;
}

int CNNetCtlCL1::CheckFailedSwitch(int eFail) {
  if (m_eChgLbyNetType == NET_CLIENT || m_eChgLbyNetType == NET_STANDALONE) {
    if (!StartStandalone()) return NETFRMCL1_CLR_RES_ERR;
    return eFail == NET_RESULT_ERR_SOCKET ? NETFRMCL1_CLR_RES_SA3 : NETFRMCL1_CLR_RES_SA;
  }
  if (!IsServicePortFailure(eFail) && eFail != NET_RESULT_ERR_ADDRESS && eFail != NET_RESULT_ERR_INUSE)
    return NETFRMCL1_CLR_RES_ERR;
  if (!StartStandalone()) return NETFRMCL1_CLR_RES_ERR;
  return eFail == NET_RESULT_ERR_INUSE ? NETFRMCL1_CLR_RES_SA4 : NETFRMCL1_CLR_RES_SA2;
}

void CNNetCtlCL1::SendRoomPort() {
  BYTE msg[13];
  NPutFrameHead(msg, 24, sizeof msg);
  NPutLE16(msg + 9, static_cast<WORD>(m_pNetClToGs->GetNetSys()->GetPort(PORT_TYPE_TCP)));
  NPutLE16(msg + 11, static_cast<WORD>(m_tyRoomNo));
  SendMs(msg, NETFRMCL1_NETINFO_ROOMPORT);
}

void CNNetCtlCL1::SendAccountId() {
  BYTE msg[13];
  NPutFrameHead(msg, 4, sizeof msg);
  NPutLE32(msg + 9, GetAccountId());
  SendGs(msg, &m_InfoGs);
}

bool CNNetCtlCL1::SendGs(const BYTE* pMsg, t_NNetMessangerHandle* pSlot) {
  return m_pNetClToGs->GetNetMsg()->Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, pMsg, pSlot);
}

int CNNetCtlCL1::EndLobbyRoom() {
  NASSERT(m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_OK || m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_NON ||
          m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_FAKEOK);
  if (m_aInfoMs[NETFRMCL1_NETINFO_ENDLBYROOM].GetPtr()) return m_eEndStatusClToGs;
  m_RoomBind.m_byBindingFlg = 0;
  ChgLbyRoom(CHGLBY_STAND_TYPE_SA, 0, 0, 0, nullptr, m_dwRoomValue);
  CheckChgLbyRoom();
  m_pNetClToMs->RemoveMessage(20);
  BYTE msg[NNETMSG_MIN_SIZE];
  NPutFrameHead(msg, 20, sizeof msg);
  if (!SendMs(msg, NETFRMCL1_NETINFO_ENDLBYROOM)) {
    PostError(NETFRMCL1_ERR_MS_SENDMSG);
    m_eEndStatusClToGs = -3;
    return -3;
  }
  m_dwEndLbyRoomTime = timeGetTime();
  m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_ENDING;
  m_eEndStatusClToGs = NETFRMCL1_ENGS_STS_WAIT;
  return 1;
}

void CNNetCtlCL1::WaitLeave() {
  t_NNetMessangerHandle* pSlot = &m_aInfoMs[NETFRMCL1_NETINFO_ENDLBYROOM];
  t_NNetMessageInfo* p = pSlot->GetPtr();
  if (!p) {
    NASSERT_FAIL("この関数に来るのに何も処理していないのは有り得ない");
    m_eEndStatusClToGs = 0;
    return;
  }
  if (timeGetTime() - m_dwEndLbyRoomTime >= LEAVE_WAIT_LIMIT) {
    PostError(NETFRMCL1_ERR_ENDGS_TIMEOUT);
    m_eEndStatusClToGs = -2;
  } else if (p->GetState() == NETMSG_STATE_ANSWERED) {
    m_eEndStatusClToGs = 2;
  } else if (p->GetState() == NETMSG_STATE_FAILED) {
    PostError(NETFRMCL1_ERR_ENDGS_MSG);
    m_eEndStatusClToGs = -1;
  } else {
    return;
  }
  ReleaseSlot(pSlot, m_pNetClToMs);
  EndClToGs();
}

void CNNetCtlCL1::EndClToGs() {
  if (!m_pNetClToGs) return;
  m_pNetClToGs->Disconnect();
  m_RoomBind.m_byBindingFlg = 0;
  m_tyRoomNo = 0;
  m_dwRoomWaitTime = m_dwEndLbyRoomTime = m_dwRoomReqTime = 0;
  m_eRoomInRes = 0;
  m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_NON;
  // Requests of the ended room go with it, so the next room starts clean.
  for (int iSlot : {NETFRMCL1_NETINFO_ROOMPORT, NETFRMCL1_NETINFO_ROOMIN, NETFRMCL1_NETINFO_ENDLBYROOM,
                    NETFRMCL1_NETINFO_PRESTLBYROOM})
    ReleaseSlot(&m_aInfoMs[iSlot], m_pNetClToMs);
  ReleaseSlot(&m_InfoGs, m_pNetClToGs);
}

void CNNetCtlCL1::OnNetCloseGs() {
  m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_NON;
  m_eStartStatusClToGs = m_eEndStatusClToGs = 0;
}

void CNNetCtlCL1::CheckLiveness() {
  if (m_eStatusClToGs != NETFRMCL1_CLTOGS_STS_OK) return;
  CNNetSys* pSys = m_pNetClToGs->GetNetSys();
  if (pSys->GetUserNum() < 1 || !pSys->IsNetConnect()) return;
  t_NNetUserClToGs* pServer = m_pNetClToGs->GetUser(0);
  DWORD now = timeGetTime();
  if (now - pServer->m_dwLastRecvTime <= PROBE_INTERVAL) return;
  pServer->m_dwLastRecvTime = now;
  if (++pServer->m_iNoAnswerCnt > PROBE_MAX) {
    pServer->m_iNoAnswerCnt = 0;
    PostError(NETFRMCL1_ERR_GS_NOANSWER);
    return;
  }
  BYTE echo[10];
  NPutFrameHead(echo, 1, sizeof echo);
  echo[9] = 1;
  pSys->SendData(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, echo);
}

void CNNetCtlCL1::PingGs() {
  DWORD now = timeGetTime();
  if (now - m_dwPingTime < PING_INTERVAL) return;
  BYTE msg[13];
  NPutFrameHead(msg, 2, sizeof msg);
  NPutLE32(msg + 9, static_cast<DWORD>(m_iPingSeqNo));
  m_pNetClToGs->GetNetSys()->SendData(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, msg);
  m_iPingSeqNo = m_iPingSeqNo >= PING_SEQ_MAX ? 0 : m_iPingSeqNo + 1;
  m_dwPingTime = now;
}

}  // namespace qvk
