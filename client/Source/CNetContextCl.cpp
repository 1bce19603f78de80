/*
 * Creates, pumps and tears down the client's network parts. Create allocates them, StartNet opens
 * the links and sets m_bStarted, and from then on Update drives the controller, chat, receive
 * context and statistics once a frame. Disconnect takes the links through a staged end, blocking
 * in WaitWhile, and falls back to HardClose when a stage fails. Term closes and releases but keeps
 * the objects, while Destroy deletes them. Create must come before StartNet, which fails without a
 * controller.
 */
#include "CNetContextCl.h"

#include "CChatClientHolder.h"
#include "CGameInterfaceCl.h"
#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToMs.h"
#include "CVrpProcessCl.h"
#include "NetLinkCallbacks.h"
#include "NetRequestSenders.h"
#include "RecvPacketClToGs.h"
#include "RecvPacketClToMs.h"
#include "WipedText.h"
#include "t_NetTrafficStat.h"

#include <Cht_CNetChatCl.h>
#include <Gam_CNVrpSys.h>
#include <NF1_CNetFrmCl.h>
#include <Sys_ExLogFile.h>

#include <cstring>
#include <new>

namespace {

constexpr int kNetLogMax = 2047;

struct t_LinkCallbacks {
  qvk::NNETMOD_USER_FUNC m_pfnConnect;
  qvk::NNETMOD_USER_FUNC m_pfnDisconnect;
  qvk::NNETMOD_RECEIVE_FUNC m_pfnReceive;
  qvk::NNETMOD_SENDCHECK_FUNC m_pfnSendHook;
};

// A null link is skipped. The one limit covers both directions, so 461 bounds the game server's
// sent and received types alike.
void BindLink(qvk::CNNetModBase1* pLink, const t_LinkCallbacks& callbacks, int nTypeLimit) {
  if (pLink == nullptr) return;
  pLink->m_pfnAddUser = callbacks.m_pfnConnect;
  pLink->m_pfnDeleteUser = callbacks.m_pfnDisconnect;
  pLink->m_pfnReceive = callbacks.m_pfnReceive;
  pLink->m_pfnSendCheck = callbacks.m_pfnSendHook;
  pLink->m_pfnNotify = OnNotifyNet;
  pLink->m_iReceiveTypeMax = pLink->m_iSendTypeMax = nTypeLimit;
}

qvk::t_NNetModParam LinkBlock(qvk::NNETMSG_FAILURE_FUNC pfnTimeOut) {
  return qvk::t_NNetModParam{4096, 65536, 2, 0, 0, 0, 0, 1, 65535, pfnTimeOut, nullptr};
}

}  // namespace

CNetContextCl* GetNetContext() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pVrpSys == nullptr) return nullptr;
  auto* pProcess = static_cast<CVrpProcessCl*>(g_pGameInterface->m_pVrpSys->GetCurrentProcess());
  return pProcess != nullptr ? pProcess->m_pNetContext : nullptr;
}

void NetLogCallback(const char* pszText) {
  char szLine[kNetLogMax + 1];
  // strncpy writes no terminator when the text has 2,047 characters or more, so the last byte is
  // set by hand.
  std::strncpy(szLine, pszText != nullptr ? pszText : "", kNetLogMax);
  szLine[kNetLogMax] = '\0';
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "%s", szLine);
}

CNetContextCl::CNetContextCl() = default;

CNetContextCl::~CNetContextCl() {
  Destroy();
}

bool CNetContextCl::Create() {
  SizeBuffers();
  m_pNetCtl = new (std::nothrow) qvk::CNNetCtlCL1;
  m_pDispatchMs = new (std::nothrow) CNNetPacketDispatchManagerClToMs;
  m_pGameNet = new (std::nothrow) CGameNetClToGs;
  m_pChat = new (std::nothrow) CChatClientHolder;
  m_pStatMs = new (std::nothrow) t_NetTrafficStat;
  m_pStatGs = new (std::nothrow) t_NetTrafficStat;
  // Counts on the five ids being consecutive, 1000 to 1004; an id outside that range would get no
  // record here.
  for (int32_t nId = kPerfGsSent; nId <= kPerfGsWireRecv; ++nId) m_Perform.AddRecordId(nId);
  m_dwFrame = 0;
  return true;
}

qvk::t_NNetCtlParam CNetContextCl::MakeParam() const {
  qvk::t_NNetCtlParam param{};
  param.m_dwNoUseGs = 0;
  param.m_GsParam = LinkBlock(OnMessangerTimeOutClToGs);
  param.m_MsParam = LinkBlock(nullptr);
  param.m_iPortTCPMs = m_nMasterPort;
  param.m_iPortUDPMs = 0;
  param.m_dwUserParam = reinterpret_cast<UINT_PTR>(&NetLogCallback);
  return param;
}

// The engine login's account and password go out as scrambled records.
int ProtectLoginText(uint8_t* pRecord, const char* pszText) {
  qvk::TNSecureStrBuff<65> record;
  static_assert(sizeof record == qvk::NETFRM_TEXT_RECORD_SIZE);
  const int n = record.SetString(pszText);
  WriteSecureRecord(pRecord, record);
  // Without this the stack would keep the login text's record after the return.
  WipeBytes(&record, sizeof record);
  return n;
}

// The controller must be created before BindCallbacks fetches its links. m_bStarted is set last,
// so after a failed start Update does nothing.
bool CNetContextCl::StartNet() {
  if (m_pNetCtl == nullptr || !m_pNetCtl->Create(MakeParam())) return false;
  m_pNetCtl->SetProtectTextFunc(ProtectLoginText);
  BindCallbacks();
  if (m_pChat == nullptr || !m_pChat->Create(kChatStartParam)) return false;
  m_bStarted = true;
  return true;
}

void CNetContextCl::BindCallbacks() {
  BindLink(m_pNetCtl->GetNetClToGs(), {OnConnectClToGs, OnDisconnectClToGs, RecvPacketClToGs, SendHookClToGs},
           kGsTypeLimit);
  BindLink(m_pNetCtl->GetNetClToMs(), {OnConnectClToMs, OnDisconnectClToMs, RecvPacketClToMs, SendHookClToMs},
           kMsTypeLimit);
}

// The frame number advances first because StorePerformance stamps it on the records; the
// statistics step before their last-frame figures are read.
void CNetContextCl::Update() {
  if (!m_bStarted) return;
  ++m_dwFrame;
  if (m_pNetCtl != nullptr) m_pNetCtl->Update();
  if (m_pChat != nullptr) m_pChat->Pump();
  if (m_pGameNet != nullptr) m_pGameNet->FrameStep();
  if (m_pStatMs != nullptr) m_pStatMs->FrameStep();
  if (m_pStatGs != nullptr) m_pStatGs->FrameStep();
  StorePerformance();
  m_Perform.BeginFrame();
}

void CNetContextCl::StorePerformance() {
  if (m_pStatGs == nullptr) return;
  const t_NetTrafficStat& s = *m_pStatGs;
  const std::pair<int32_t, uint32_t> values[] = {{kPerfGsSent, s.m_Sent.m_Messages.m_dwLastFrame},
                                                 {kPerfGsRecv, s.m_Recv.m_Messages.m_dwLastFrame},
                                                 {kPerfGsBytesSent, s.m_Sent.m_Bytes.m_dwLastFrame},
                                                 {kPerfGsBytesRecv, s.m_Recv.m_Bytes.m_dwLastFrame},
                                                 {kPerfGsWireRecv, s.m_Recv.m_WireBytes.m_dwLastFrame}};
  for (const auto& [nId, dwValue] : values)
    if (qvk::t_NPerformRecord* pRecord = m_Perform.Find(nId)) pRecord->m_Cur = {m_dwFrame, dwValue};
}

// The limit runs from m_dwEndStart, set once in Disconnect, so the stages share it: a logout
// taking 9,000 ms leaves 3,000 ms for the rest. The unsigned subtraction survives the timer's
// wrap: from 0xFFFFFF00 to 0x100 it gives 512 ms.
template <class Pred>
bool CNetContextCl::WaitWhile(Pred bWaiting) {
  while (bWaiting()) {
    // The loop blocks its caller, so the controller has to be pumped here for the awaited status
    // to move.
    m_pNetCtl->Update();
    if (m_pNetCtl->TakeErrorCode() != 0) return false;
    if (const uint32_t dwWaited = timeGetTime() - m_dwEndStart; dwWaited >= kEndWaitLimitMs) {
      qvk::NLogPrintf(qvk::NGetGlobalLog(), "network: no end from the servers within %u ms, links closed\n",
                      dwWaited);
      return false;
    }
    Sleep(1);
  }
  return true;
}

// Returns false in every case, so a failed stage can close and report in one return statement.
bool CNetContextCl::HardClose() {
  if (m_pNetCtl->IsUseGs() && m_pNetCtl->GetNetClToGs() != nullptr) m_pNetCtl->CloseClToGs();
  if (m_pNetCtl->GetNetClToMs() != nullptr) m_pNetCtl->DisconnectClToMs();
  return false;
}

// Starts the logout and waits for its end; false on a failed logout or an
// error posted meanwhile.
bool CNetContextCl::LogoutFromMaster() {
  m_pNetCtl->LogoutClToMs();
  if (!WaitWhile([&] { return m_pNetCtl->GetLogoutStatus() == qvk::NETFRMCL1_LOGOUT_STS_EXEC; }))
    return false;
  const int nResult = m_pNetCtl->GetLogoutStatus();
  // Only -4 to -1 count as failure: -4 gives false, while 0 and -5 both give true.
  return nResult < -4 || nResult > -1;
}

// Ends the optional logout, the chat, the game server and the master server in that order. The
// logout precedes the bCloseNow test, so LogoutAndClose still logs out before its hard close. An
// immediate close reports false even without an error; a context that is not started reports true.
bool CNetContextCl::Disconnect(bool bCloseNow, bool bLogoutFirst) {
  if (!m_bStarted || m_pNetCtl == nullptr) return true;
  m_dwEndStart = timeGetTime();
  qvk::CNNetCtlCL1& ctl = *m_pNetCtl;
  const bool bMsCreated = ctl.GetNetClToMs() != nullptr && ctl.GetNetClToMs()->GetNetSys() != nullptr;
  if (bLogoutFirst && bMsCreated && ctl.GetLoginStatus() == 1 && !LogoutFromMaster()) return HardClose();
  if (m_pChat != nullptr) m_pChat->Close();
  if (bCloseNow) return HardClose();
  if (!bMsCreated) return true;
  // A master link in the FAKEOK state has to reach OK first, since the master stage at the end
  // runs only in that state.
  if (ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_FAKEOK && ctl.StartFakeConnectClToMs() == 1) {
    if (!WaitWhile([&] { return ctl.GetFakeConnectStatus() == qvk::NETFRMCL1_FKCN_STS_EXEC; }) ||
        ctl.GetStatusClToMs() != qvk::NETFRMCL1_CLTOMS_STS_OK)
      return HardClose();
  }
  qvk::CNNetClToGs1* pGs = ctl.GetNetClToGs();
  if (pGs != nullptr && pGs->IsNetConnect()) {
    pGs->GetNetSys()->SetSendOkFlg(0, qvk::NETUSER_TO_ALL);
    if (ctl.EndLobbyRoom() != 0) {
      if (!WaitWhile([&] { return ctl.GetEndStatusClToGs() == qvk::NETFRMCL1_ENGS_STS_WAIT; }))
        return HardClose();
      // The outcome is the end status: once the leave has ended, a second
      // EndLobbyRoom would send another leave request.
      const int nEnd = ctl.GetEndStatusClToGs();
      // A status of -2, for example, closes hard, while 0 or -4 goes on to the master stage.
      if (nEnd >= -3 && nEnd <= -1) return HardClose();
    }
  }
  if (ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK) {
    // A login still in progress is waited out, because only its final status tells whether a
    // logout is due.
    if (ctl.GetLoginStatus() == qvk::NETFRMCL1_LOGIN_STS_EXEC &&
        !WaitWhile([&] { return ctl.GetLoginStatus() == qvk::NETFRMCL1_LOGIN_STS_EXEC; }))
      return HardClose();
    if (ctl.GetLoginStatus() == 1 && !LogoutFromMaster()) return HardClose();
    ctl.SetSendOkFlgClToMs(0);
    if (ctl.EndClToMs() != 0 && !WaitWhile([&] { return ctl.GetEndStatusClToMs() == 1; })) return HardClose();
  }
  return true;
}

void CNetContextCl::Term() {
  // Has to run while m_bStarted is still set, or Disconnect would return before closing anything.
  Disconnect(true, false);
  if (m_pNetCtl != nullptr) m_pNetCtl->Release();
  if (m_pChat != nullptr) m_pChat->CloseAll();
  m_bStarted = false;
}

// Each pointer is nulled after its delete, so the destructor's call after an explicit Destroy
// deletes nothing twice.
void CNetContextCl::Destroy() {
  m_bStarted = false;
  m_Perform.Clear();
  delete m_pStatGs;
  m_pStatGs = nullptr;
  delete m_pStatMs;
  m_pStatMs = nullptr;
  delete m_pChat;
  m_pChat = nullptr;
  delete m_pGameNet;
  m_pGameNet = nullptr;
  delete m_pDispatchMs;
  m_pDispatchMs = nullptr;
  if (m_pNetCtl != nullptr) m_pNetCtl->Release();
  delete m_pNetCtl;
  m_pNetCtl = nullptr;
  FreeBuffers();
}

qvk::CNNetClToGs1* CNetContextCl::GetNetClToGs() const {
  return m_pNetCtl != nullptr ? m_pNetCtl->GetNetClToGs() : nullptr;
}

bool CNetContextCl::ConnectChat(const qvk::t_NetChatServer* pServers, int nCount, uint32_t dwA,
                                uint32_t dwB) {
  if (!m_bStarted || m_pChat == nullptr) return false;
  return m_pChat->Connect(pServers, nCount, dwA, dwB);
}

bool CNetContextCl::IsChatReady() const {
  if (!m_bStarted || m_pChat == nullptr) return false;
  qvk::CNNetChatCL* pClient = m_pChat->GetCurrent();
  return pClient != nullptr && pClient->IsConnected();
}
