#include "NF1_CNetFrmCl.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Bas_GNStr.h"
#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {

constexpr int PORT_UNSET = 2147483647;
constexpr DWORD KEEPALIVE_INTERVAL = 15000;
constexpr int ANSWER14_SIZE = 14;

// Login result codes of the master server and the login status each becomes.
constexpr int kLoginResultStatus[][2] = {
    {0, -44},    {-1, -37},   {-2, -36},   {-10, -34},  {-11, -33},  {-12, -32},  {-13, -31},
    {-14, -30},  {-15, -29},  {-16, -28},  {-17, -27},  {-18, -26},  {-20, -18},  {-21, -19},
    {-22, -20},  {-23, -21},  {-24, -22},  {-25, -23},  {-26, -24},  {-27, -17},  {-28, -41},
    {-29, -42},  {-30, -43},  {-40, -38},  {-41, -39},  {-42, -40},  {-51, -2},   {-52, -3},
    {-53, -4},   {-54, -5},   {-55, -6},   {-56, -7},   {-57, -8},   {-58, -9},   {-59, -10},
    {-60, -11},  {-101, -12}, {-102, -13}, {-103, -14}, {-152, -52}, {-153, -53}, {-154, -54},
    {-155, -55}, {-156, -56}, {-157, -57}, {-158, -58}, {-159, -59}, {-160, -60}, {-161, -61},
};

int LoginStatusOf(int iResult) {
  for (const auto& row : kLoginResultStatus)
    if (row[0] == iResult) return row[1];
  return NETFRMCL1_LOGIN_STS_UNKNOWN;
}

// Size of a login answer by its notice kind.
DWORD LoginAnswerSize(DWORD eKind) {
  switch (eKind) {
    case LOGINNOTICE_TYPE_NON:
      return 21;
    case LOGINNOTICE_TYPE_OK:
      return 105;
    case LOGINNOTICE_TYPE_WARN:
      return 1129;
    case LOGINNOTICE_TYPE_NG:
      return 1053;
    default:
      NASSERT(0);
      return 21;
  }
}

// Copies a notice text field, always terminated.
void CopyNoticeText(char* pDst, int iDstSize, const BYTE* pSrc) {
  std::memcpy(pDst, pSrc, static_cast<size_t>(iDstSize - 1));
  pDst[iDstSize - 1] = '\0';
}

// Notice of a login answer; the offsets of its text, code and two values.
void StoreNotice(t_NLoginResult& result, DWORD dwKind, const BYTE* pData, int iText, int iCode, int iValue1,
                 int iValue2) {
  auto p = std::make_unique<t_NLoginResultNoti>();
  p->m_dwKind = dwKind;
  CopyNoticeText(p->m_szText, sizeof p->m_szText, pData + iText);
  CopyNoticeText(p->m_szCode, sizeof p->m_szCode, pData + iCode);
  std::memcpy(p->m_abyValue1, pData + iValue1, 8);
  std::memcpy(p->m_abyValue2, pData + iValue2, 8);
  result.m_pResultNoti = std::move(p);
}

// A failed messenger send: the module's own report, which follows the
// specific code of the request that was given up.
bool IsSendFailure(int eCode) {
  return eCode == NETFRMCL1_ERR_GS_SENDMSG || eCode == NETFRMCL1_ERR_MS_SENDMSG;
}

}  // namespace

CNNetCtlCL1::CNNetCtlCL1() = default;

CNNetCtlCL1::~CNNetCtlCL1() {
  NASSERT(m_pNetClToGs == 0);
}

bool CNNetCtlCL1::Create(const t_NNetCtlParam& param) {
  NASSERT(m_pNetClToGs == nullptr && m_pNetClToMs == nullptr);
  try {
    m_dwUserParam = param.m_dwUserParam;
    m_iNoUseGs = static_cast<int>(param.m_dwNoUseGs);
    if (IsUseGs()) {
      m_pNetClToGs = new (std::nothrow) CNNetClToGs1;
      if (!m_pNetClToGs) throw -1;
      if (!m_pNetClToGs->Create(param.m_GsParam, this)) throw -2;
    }
    m_iPortTCPMs = param.m_iPortTCPMs;
    m_iPortUDPMs = param.m_iPortUDPMs;
    m_pNetClToMs = new (std::nothrow) CNNetClToMs1;
    if (!m_pNetClToMs) throw -3;
    if (!m_pNetClToMs->Create(param.m_MsParam, this)) throw -4;
  } catch (int e) {
    NLogPrintf(NGetGlobalLog(), "frame client: creation failed (%d)\n", e);
    Release();
    return false;
  }
  m_eErrorCode = m_eErrorCodePost = NETFRMCL1_ERR_NON;
  m_eNewRegistStatus = m_eLoginStatus = m_eLogoutStatus = 0;
  m_cLoginResult.Clear();
  return true;
}

void CNNetCtlCL1::Release() {
  if (m_pNetClToGs) {
    if (m_pNetClToGs->GetNetSys() && m_pNetClToGs->GetNetMsg()) EndClToGs();
    m_pNetClToGs->Shutdown();
    delete m_pNetClToGs;
    m_pNetClToGs = nullptr;
  }
  if (m_pNetClToMs) {
    if (m_pNetClToMs->GetNetSys() && m_pNetClToMs->GetNetMsg()) DisconnectClToMs();
    m_pNetClToMs->Shutdown();
    delete m_pNetClToMs;
    m_pNetClToMs = nullptr;
  }
  m_eErrorCode = m_eErrorCodePost = NETFRMCL1_ERR_NON;
  m_cLoginResult.Clear();
}

void CNNetCtlCL1::PostError(int eCode) {
  NASSERT(NETFRMCL1_ERR_NON <= eCode && eCode < NETFRMCL1_ERR_END);
  NASSERT_MSG(m_eErrorCodePost == 0 && m_eErrorCode == 0, "前回のエラーを受取っていない");
  // The last post wins, but a send failure never hides a code the game has
  // not received: that code carries the kind and ends the links.
  if (IsSendFailure(eCode) && (m_eErrorCodePost != NETFRMCL1_ERR_NON || m_eErrorCode != NETFRMCL1_ERR_NON))
    return;
  m_eErrorCodePost = eCode;
}

int CNNetCtlCL1::TakeErrorCode() {
  int e = m_eErrorCode;
  m_eErrorCode = NETFRMCL1_ERR_NON;
  return e;
}

void CNNetCtlCL1::TakeModuleErrors() {
  if (IsUseGs() && m_pNetClToGs) {
    switch (m_pNetClToGs->TakeNetError()) {
      case NETMOD_ERR_NON:
        break;
      case NETMOD_ERR_SENDMSG:
      case NETMOD_ERR_RETRYOVER:
        PostError(NETFRMCL1_ERR_GS_SENDMSG);
        break;
      case NETMOD_ERR_NETCLOSE:
        PostError(NETFRMCL1_ERR_GS_DOWN);
        break;
      case NETMOD_ERR_NOTCONNECT:
        PostError(NETFRMCL1_ERR_GS_NOTCONNECT);
        break;
      default:
        NASSERT_FAIL("未設定");
    }
  }
  switch (m_pNetClToMs ? m_pNetClToMs->TakeNetError() : 0) {
    case NETMOD_ERR_SENDMSG:
    case NETMOD_ERR_RETRYOVER:
      PostError(NETFRMCL1_ERR_MS_SENDMSG);
      break;
    case NETMOD_ERR_NETCLOSE:
      PostError(NETFRMCL1_ERR_MS_DOWN);
      break;
    case NETMOD_ERR_NOTCONNECT:
      PostError(NETFRMCL1_ERR_MS_NOTCONNECT);
      break;
    default:
      break;
  }
}

void CNNetCtlCL1::MoveError() {
  if (m_eErrorCodePost == NETFRMCL1_ERR_NON) return;
  m_eErrorCode = m_eErrorCodePost;
  m_eErrorCodePost = NETFRMCL1_ERR_NON;
  if (IsSendFailure(m_eErrorCode)) return;
  if (IsUseGs() && m_pNetClToGs) EndClToGs();
  DisconnectClToMs();
}

void CNNetCtlCL1::Update() {
  if (!m_pNetClToMs) return;
  TakeModuleErrors();
  MoveError();
  if (IsUseGs() && m_pNetClToGs) {
    m_pNetClToGs->Update();
    UpdateClToGs();
    if (m_pNetClToGs->IsNetConnect()) PingGs();
    CheckLiveness();
  }
  m_pNetClToMs->Update();
  UpdateClToMs();
  KeepAliveMs(false);
  if (m_eStatusClToMs != NETFRMCL1_CLTOMS_STS_OK) return;
  if (m_eNewRegistStatus == 2) ProcessNewRegistAnswer();
  if (m_eLoginStatus == NETFRMCL1_LOGIN_STS_EXEC) ProcessLoginAnswer();
  if (m_eLogoutStatus == NETFRMCL1_LOGOUT_STS_EXEC) ProcessLogoutAnswer();
}

void CNNetCtlCL1::UpdateClToMs() {
  switch (m_eStatusClToMs) {
    case NETFRMCL1_CLTOMS_STS_STARTING1:
      StartNetMs();
      m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_STARTING2;
      return;
    case NETFRMCL1_CLTOMS_STS_STARTING2:
      if (CheckConnectMs() == NET_RESULT_DONE) m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_OK;
      return;
    case NETFRMCL1_CLTOMS_STS_ENDING:
      m_eEndStatusClToMs = 2;
      DisconnectClToMs();
      return;
    case NETFRMCL1_CLTOMS_STS_FAKECNT1:
      if (m_eFakeCnctClToMsStatus != NETFRMCL1_FKCN_STS_EXEC) return;
      StartNetMs();
      m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_FAKECNT2;
      return;
    case NETFRMCL1_CLTOMS_STS_FAKECNT2:
      if (CheckConnectMs() == NET_RESULT_DONE) m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_FAKECNT3;
      return;
    case NETFRMCL1_CLTOMS_STS_FAKECNT3:
      SendFakeConnect();
      return;
    case NETFRMCL1_CLTOMS_STS_FAKECNT4:
      CheckFakeAnswer(false);
      return;
    case NETFRMCL1_CLTOMS_STS_FAKESHT:
      CheckFakeAnswer(true);
      return;
    default:
      return;
  }
}

void CNNetCtlCL1::StartNetMs() {
  NASSERT(m_iPortTCPMs != PORT_UNSET && m_iPortUDPMs != PORT_UNSET);
  CNNetSys* pSys = m_pNetClToMs->GetNetSys();
  pSys->SetPort(PORT_TYPE_TCP, m_iPortTCPMs);
  pSys->SetPort(PORT_TYPE_UDP, m_iPortUDPMs);
  pSys->Connect(NET_CLIENT, m_szHostMs, 0);
}

// Polls the master connection (plain or fake connect) and posts the failure.
int CNNetCtlCL1::CheckConnectMs() {
  CNNetSys* pSys = m_pNetClToMs->GetNetSys();
  int r = pSys->GetConnectStatus();
  if (r == NET_RESULT_RUNNING) return r;
  if (r == NET_RESULT_DONE) {
    pSys->SetSendOkFlg(1, NETUSER_TO_ALL);
    if (m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_STARTING2) m_eStartStatusClToMs = 2;
    return r;
  }
  if (m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_FAKECNT2) {
    bool bConnectFail =
        (r >= NET_RESULT_USEPORT_ICMP && r <= NET_RESULT_ERR_ADDRESS) || r == NET_RESULT_ERR_SOCKET;
    m_eFakeCnctClToMsStatus = bConnectFail ? -2 : -4;
    PostError(bConnectFail ? NETFRMCL1_ERR_FKCN_CONNECT : NETFRMCL1_ERR_FKCN_RESULT);
    return r;
  }
  switch (r) {
    case NET_RESULT_ERR_SOCKET:
      m_eStartStatusClToMs = -5;
      PostError(NETFRMCL1_ERR_STARTMS_0);
      break;
    case NET_RESULT_ERR_ADDRESS:
      m_eStartStatusClToMs = -2;
      PostError(NETFRMCL1_ERR_STARTMS_3);
      break;
    case NET_RESULT_TIMEOUT:
      m_eStartStatusClToMs = -4;
      PostError(NETFRMCL1_ERR_STARTMS_1);
      break;
    case NET_RESULT_USEPORT_TCP:
    case NET_RESULT_USEPORT_UDP:
    case NET_RESULT_USEPORT_ICMP:
      m_eStartStatusClToMs = -3;
      PostError(NETFRMCL1_ERR_STARTMS_2);
      break;
    default:
      NASSERT_FAIL("有り得ない");
      m_eStartStatusClToMs = -1;
      PostError(NETFRMCL1_ERR_STARTMS_4);
      break;
  }
  return r;
}

void CNNetCtlCL1::KeepAliveMs(bool bForce) {
  if (!m_pNetClToMs->IsNetConnect() || m_eStatusClToMs != NETFRMCL1_CLTOMS_STS_OK) return;
  DWORD now = timeGetTime();
  if (!bForce && now - m_dwKeepAliveTimeMs < KEEPALIVE_INTERVAL) return;
  BYTE msg[NNETMSG_MIN_SIZE];
  NPutFrameHead(msg, 9, NNETMSG_MIN_SIZE);
  SendDirectMs(msg);
  m_dwKeepAliveTimeMs = now;
}

bool CNNetCtlCL1::SendMs(const BYTE* pMsg, int iSlot) {
  t_NNetMessangerHandle* pSlot = iSlot >= 0 ? &m_aInfoMs[iSlot] : nullptr;
  return m_pNetClToMs->GetNetMsg()->Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, pMsg, pSlot);
}

void CNNetCtlCL1::SendDirectMs(const BYTE* pMsg) {
  NASSERT(GetStatusClToMs() == NETFRMCL1_CLTOMS_STS_OK || GetStatusClToMs() == NETFRMCL1_CLTOMS_STS_FAKECNT3);
  m_pNetClToMs->GetNetSys()->SendData(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, pMsg);
}

t_NNetMessageInfo* CNNetCtlCL1::Settled(t_NNetMessangerHandle* pSlot) const {
  t_NNetMessageInfo* p = pSlot->GetPtr();
  if (!p || (p->GetState() != NETMSG_STATE_ANSWERED && p->GetState() != NETMSG_STATE_FAILED)) return nullptr;
  return p;
}

void CNNetCtlCL1::ReleaseSlot(t_NNetMessangerHandle* pSlot, CNNetModBase1* pMod) {
  if (pMod && pMod->GetNetMsg()) pMod->GetNetMsg()->Release(pSlot);
}

DWORD CNNetCtlCL1::MyNetUID(CNNetModBase1* pMod) const {
  t_NNetUserBase* pMe = pMod->GetNetSys() ? pMod->GetNetSys()->GetMyUser() : nullptr;
  return pMe ? pMe->GetNetUID() : 0;
}

bool CNNetCtlCL1::IsRequestFree() const {
  return m_aInfoMs[NETFRMCL1_NETINFO_NEWREGIST].GetPtr() == nullptr &&
         m_aInfoMs[NETFRMCL1_NETINFO_LOGINOUT].GetPtr() == nullptr &&
         m_eLoginStatus != NETFRMCL1_LOGIN_STS_EXEC && m_eLogoutStatus != NETFRMCL1_LOGOUT_STS_EXEC &&
         m_eFakeCnctClToMsStatus != NETFRMCL1_FKCN_STS_EXEC &&
         m_eFakeShoutClToMsStatus != NETFRMCL1_FKSHT_STS_EXEC;
}

static int SetSendOkFlgOf(CNNetModBase1* pMod, BYTE byFlg) {
  return (pMod && pMod->GetNetSys()) ? pMod->GetNetSys()->SetSendOkFlg(byFlg, NETUSER_TO_ALL) : 0;
}

int CNNetCtlCL1::SetSendOkFlgClToGs(BYTE byFlg) {
  return SetSendOkFlgOf(m_pNetClToGs, byFlg);
}

int CNNetCtlCL1::SetSendOkFlgClToMs(BYTE byFlg) {
  return SetSendOkFlgOf(m_pNetClToMs, byFlg);
}

int CNNetCtlCL1::GetLoginStatus(const t_NLoginResult** ppResult) const {
  if (ppResult) *ppResult = &m_cLoginResult;
  return m_eLoginStatus;
}

void CNNetCtlCL1::ConnectClToMs(const char* pszHost) {
  NASSERT(m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_NON);
  NASSERT_MSG(!m_pNetClToMs->IsNetConnect(), "既にメインサーバーに接続されている");
  NASSERT(m_eErrorCode == 0 && m_eErrorCodePost == 0);
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_NON;
  m_eStartStatusClToMs = m_eEndStatusClToMs = 0;
  m_eFakeCnctClToMsStatus = m_eFakeShoutClToMsStatus = 0;
  NStrCopy(m_szHostMs, pszHost ? pszHost : "", sizeof m_szHostMs);
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_STARTING1;
  m_eStartStatusClToMs = 1;
}

void CNNetCtlCL1::DisconnectClToMs() {
  if (m_pNetClToMs) m_pNetClToMs->Disconnect();
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_NON;
  m_szHostMs[0] = '\0';
  m_cLoginResult.Clear();
}

int CNNetCtlCL1::EndClToMs() {
  NASSERT(m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_OK || m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_NON ||
          m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_FAKEOK);
  NASSERT(!m_cLoginResult.IsLogined());
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_ENDING;
  m_eEndStatusClToMs = 1;
  return 1;
}

void CNNetCtlCL1::LoginClToMs(const char* pszAccount, const char* pszPassword) {
  NASSERT(m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_OK);
  NASSERT_MSG(IsRequestFree(), "GetInfoPtrMs( NETFRMCL1_NETINFO_LOGINOUT )->GetPtr() == 0");
  if (m_cLoginResult.IsLogined()) {
    NASSERT(!m_cLoginResult.IsLogined());
    return;
  }
  NASSERT(m_pfnProtectText);
  BYTE msg[149] = {};
  NPutFrameHead(msg, 32, sizeof msg);
  if (m_pfnProtectText) {
    m_pfnProtectText(msg + 9, pszAccount);
    m_pfnProtectText(msg + 9 + NETFRM_TEXT_RECORD_SIZE, pszPassword);
  }
  if (m_pfnProtectText && SendMs(msg, NETFRMCL1_NETINFO_LOGINOUT)) {
    m_cLoginResult.Clear();
    m_eLoginStatus = NETFRMCL1_LOGIN_STS_EXEC;
  } else {
    m_eLoginStatus = -1;
  }
  std::memset(msg, 0, sizeof msg);
}

void CNNetCtlCL1::ProcessNewRegistAnswer() {
  t_NNetMessangerHandle* pSlot = &m_aInfoMs[NETFRMCL1_NETINFO_NEWREGIST];
  t_NNetMessageInfo* p = Settled(pSlot);
  if (!p) return;
  if (p->GetState() == NETMSG_STATE_FAILED) {
    m_eNewRegistStatus = -8;
  } else if (p->GetAnswerSize() >= ANSWER14_SIZE) {
    auto r = static_cast<signed char>(p->GetAnswer()[9]);
    if (r >= -4 && r <= -1)
      m_eNewRegistStatus = r;
    else
      m_eNewRegistStatus = (r == 1 && NGetLE32(p->GetAnswer() + 10) == MyNetUID(m_pNetClToMs)) ? 1 : -8;
  } else {
    m_eNewRegistStatus = -8;
  }
  ReleaseSlot(pSlot, m_pNetClToMs);
}

void CNNetCtlCL1::ProcessLoginAnswer() {
  t_NNetMessangerHandle* pSlot = &m_aInfoMs[NETFRMCL1_NETINFO_LOGINOUT];
  t_NNetMessageInfo* p = Settled(pSlot);
  if (!p) return;
  if (p->GetState() == NETMSG_STATE_FAILED) {
    m_eLoginStatus = -16;
  } else if (p->GetAnswerSize() < 21) {
    NLogPrintf(NGetGlobalLog(), "frame client: login answer of %u bytes\n", p->GetAnswerSize());
    m_eLoginStatus = NETFRMCL1_LOGIN_STS_UNKNOWN;
  } else {
    StoreLoginAnswer(p->GetAnswer(), static_cast<int>(p->GetAnswerSize()), NGetLE32(p->GetAnswer() + 9));
  }
  ReleaseSlot(pSlot, m_pNetClToMs);
}

void CNNetCtlCL1::StoreLoginAnswer(const BYTE* pData, int iSize, DWORD eKind) {
  auto iResult = static_cast<int32_t>(NGetLE32(pData + 13));
  bool bFull = static_cast<DWORD>(iSize) >= LoginAnswerSize(eKind);
  if (iResult == 1) {
    if (NGetLE32(pData + 17) != MyNetUID(m_pNetClToMs)) {
      m_eLoginStatus = -15;
      return;
    }
    // Only the OK and warning kinds carry the account data.
    if ((eKind != LOGINNOTICE_TYPE_OK && eKind != LOGINNOTICE_TYPE_WARN) || !bFull) {
      m_eLoginStatus = NETFRMCL1_LOGIN_STS_UNKNOWN;
      return;
    }
    auto pOK = std::make_unique<t_NLoginResultOK>();
    pOK->m_dwAccountId = NGetLE32(pData + 21);
    pOK->m_tyLoginSID = NGetLE32(pData + 25);
    std::memcpy(pOK->m_abyAccount, pData + 29, NETFRM_TEXT_RECORD_SIZE);
    NASSERT(pOK->m_tyLoginSID != 0);
    m_cLoginResult.m_pResultOK = std::move(pOK);
    if (eKind == LOGINNOTICE_TYPE_WARN) StoreNotice(m_cLoginResult, 1, pData, 99, 1099, 1109, 1117);
    m_eLoginStatus = 1;
    return;
  }
  if (iResult == -3) {
    if (eKind == LOGINNOTICE_TYPE_NG && bFull) StoreNotice(m_cLoginResult, 2, pData, 21, 1021, 1033, 1041);
    m_eLoginStatus = -45;
    return;
  }
  m_eLoginStatus = LoginStatusOf(iResult);
}

void CNNetCtlCL1::LogoutClToMs() {
  NASSERT(m_eStatusClToMs == NETFRMCL1_CLTOMS_STS_OK);
  NASSERT(IsRequestFree());
  if (!m_cLoginResult.IsLogined()) {
    NASSERT(m_cLoginResult.IsLogined());
    return;
  }
  BYTE msg[87];
  NPutFrameHead(msg, 34, sizeof msg);
  const t_NLoginResultOK& ok = *m_cLoginResult.m_pResultOK;
  std::memcpy(msg + 9, ok.m_abyAccount, NETFRM_TEXT_RECORD_SIZE);
  NPutLE32(msg + 79, ok.m_dwAccountId);
  NPutLE32(msg + 83, ok.m_tyLoginSID);
  m_eLogoutStatus = SendMs(msg, NETFRMCL1_NETINFO_LOGINOUT) ? NETFRMCL1_LOGOUT_STS_EXEC : -1;
}

void CNNetCtlCL1::ProcessLogoutAnswer() {
  t_NNetMessangerHandle* pSlot = &m_aInfoMs[NETFRMCL1_NETINFO_LOGINOUT];
  t_NNetMessageInfo* p = Settled(pSlot);
  if (!p) return;
  if (p->GetState() == NETMSG_STATE_FAILED) {
    m_eLogoutStatus = -4;
  } else if (p->GetAnswerSize() < ANSWER14_SIZE || p->GetAnswer()[9] != 1) {
    m_eLogoutStatus = -2;
  } else if (NGetLE32(p->GetAnswer() + 10) != MyNetUID(m_pNetClToMs)) {
    m_eLogoutStatus = -3;
  } else {
    m_cLoginResult.Clear();
    m_eLogoutStatus = 1;
  }
  ReleaseSlot(pSlot, m_pNetClToMs);
}

// The 17-byte fake shutdown (36) or fake connect (38) request.
static void BuildFakeRequest(BYTE* msg, WORD ushType, const t_NLoginResult& result) {
  NPutFrameHead(msg, ushType, 17);
  NPutLE32(msg + 9, result.IsLogined() ? result.m_pResultOK->m_dwAccountId : 0);
  NPutLE32(msg + 13, result.IsLogined() ? result.m_pResultOK->m_tyLoginSID : 0);
}

int CNNetCtlCL1::StartFakeShoutClToMs() {
  NASSERT(IsRequestFree());
  if (m_eStatusClToMs != NETFRMCL1_CLTOMS_STS_OK) {
    m_eFakeShoutClToMsStatus = -5;
    return -5;
  }
  BYTE msg[17];
  BuildFakeRequest(msg, 36, m_cLoginResult);
  if (!SendMs(msg, NETFRMCL1_NETINFO_LOGINOUT)) {
    m_eFakeShoutClToMsStatus = -1;
    return -1;
  }
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_FAKESHT;
  m_eFakeShoutClToMsStatus = NETFRMCL1_FKSHT_STS_EXEC;
  return 1;
}

int CNNetCtlCL1::StartFakeConnectClToMs() {
  if (m_eStatusClToMs != NETFRMCL1_CLTOMS_STS_FAKEOK) {
    m_eFakeCnctClToMsStatus = -1;
    return -1;
  }
  m_eFakeCnctClToMsStatus = NETFRMCL1_FKCN_STS_EXEC;
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_FAKECNT1;
  return 1;
}

void CNNetCtlCL1::SendFakeConnect() {
  BYTE msg[17];
  BuildFakeRequest(msg, 38, m_cLoginResult);
  if (SendMs(msg, NETFRMCL1_NETINFO_LOGINOUT)) {
    m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_FAKECNT4;
    return;
  }
  m_eFakeCnctClToMsStatus = -3;
  PostError(NETFRMCL1_ERR_FKCN_SEND);
}

// The answer to a fake shutdown (37) or a fake connect (39).
void CNNetCtlCL1::CheckFakeAnswer(bool bShutdown) {
  int& eStatus = bShutdown ? m_eFakeShoutClToMsStatus : m_eFakeCnctClToMsStatus;
  if (eStatus != 1) return;
  t_NNetMessangerHandle* pSlot = &m_aInfoMs[NETFRMCL1_NETINFO_LOGINOUT];
  t_NNetMessageInfo* p = Settled(pSlot);
  if (!p) return;
  const int kTimeout = bShutdown ? -4 : -6, kRefused = bShutdown ? -2 : -4, kUser = bShutdown ? -3 : -5;
  if (p->GetState() == NETMSG_STATE_FAILED) {
    eStatus = kTimeout;
    PostError(bShutdown ? NETFRMCL1_ERR_FKSHT_NOANSWER : NETFRMCL1_ERR_FKCN_NOANSWER);
  } else if (p->GetAnswerSize() < ANSWER14_SIZE || p->GetAnswer()[9] != 1) {
    eStatus = kRefused;
    PostError(bShutdown ? NETFRMCL1_ERR_FKSHT_REFUSED : NETFRMCL1_ERR_FKCN_REFUSED);
  } else if (NGetLE32(p->GetAnswer() + 10) != MyNetUID(m_pNetClToMs)) {
    eStatus = kUser;
    PostError(bShutdown ? NETFRMCL1_ERR_FKSHT_USER : NETFRMCL1_ERR_FKCN_USER);
  } else {
    eStatus = 2;
  }
  ReleaseSlot(pSlot, m_pNetClToMs);
  if (eStatus != 2) return;
  if (bShutdown) {
    m_pNetClToMs->Disconnect();
    m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_FAKEOK;
  } else {
    m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_OK;
  }
}

void CNNetCtlCL1::OnNetCloseMs() {
  NASSERT(m_eStatusClToMs != NETFRMCL1_CLTOMS_STS_FAKESHT && m_eStatusClToMs != NETFRMCL1_CLTOMS_STS_FAKEOK);
  m_eStartStatusClToMs = m_eEndStatusClToMs = 0;
  m_eFakeCnctClToMsStatus = m_eFakeShoutClToMsStatus = 0;
  m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_NON;
}

void CNNetCtlCL1::ReceiveMs(const BYTE* pData, int iSize, bool bAccepted) {
  int iType = NGetLE16(pData + 1);
  DWORD tyMsgNo = NGetLE32(pData + 5);
  if (!bAccepted) {
    if (iType == 15) RoomBindInstruction(pData, iSize, false);
    return;
  }
  switch (iType) {
    case 2:
      KeepAliveMs(true);
      return;
    case 14:
      m_pNetClToMs->RemoveMessage(13);
      return;
    case 15:
      RoomBindInstruction(pData, iSize, true);
      return;
    case 17:
    case 21:
    case 25:
      m_pNetClToMs->SetAnswer(tyMsgNo, nullptr, 0);
      return;
    case 19:
      m_pNetClToMs->RemoveMessage(18);
      return;
    case 31:
    case 35:
    case 37:
    case 39:
      m_pNetClToMs->SetAnswer(tyMsgNo, pData, static_cast<DWORD>(std::min(iSize, ANSWER14_SIZE)));
      return;
    case 33:
      m_pNetClToMs->SetAnswer(
          tyMsgNo, pData,
          iSize >= 13 ? std::min<DWORD>(static_cast<DWORD>(iSize), LoginAnswerSize(NGetLE32(pData + 9)))
                      : static_cast<DWORD>(iSize));
      return;
    case 48: {
      // The master server is acknowledged directly, like its keep-alive.
      BYTE ack[NNETMSG_MIN_SIZE];
      if (m_pNetClToMs->TakeErrorNotice(pData, iSize, ack)) SendDirectMs(ack);
      return;
    }
    default:
      return;
  }
}

}  // namespace qvk
