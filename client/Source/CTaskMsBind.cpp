/*
 * Connects to the chosen world's master server. Init resolves the host and starts the connection;
 * Exec polls its status until it is no longer pending. On success it copies the world into the
 * login settings, sets the link's send flag and, if asked to continue, adds the login task. Any
 * other result goes through Fail, and both ways end the task.
 */
#include "CTaskMsBind.h"

#include "CGameContextCl.h"
#include "CLoginSettingCl.h"
#include "CNetContextCl.h"
#include "CTaskLoginConnect.h"
#include "CTaskModeDataServerSelect.h"
#include "FormatWString.h"
#include "GameModes.h"
#include "MsgText.h"
#include "ServerSelectMode.h"
#include "TitleTaskKeys.h"
#include "WipedText.h"
#include "t_HostEntry.h"

#include <NF1_CNetFrmCl.h>
#include <Sys_ExLogFile.h>

#include <Gam_CNTaskSys.h>

namespace {

constexpr int kConnecting = 1;
constexpr int kConnected = 2;

qvk::CNNetCtlCL1* Controller() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr ? pNet->m_pNetCtl : nullptr;
}

constexpr uint32_t kOtherResultMsg = 3254;

std::u16string ConnectErrorText(int nResult) {
  const uint32_t msg = CTaskMsBind::ConnectErrorMessage(nResult);
  // Only message 3254 is used as a format: -2 gives the text of 3253 unchanged, while 0 gives 3254
  // with 0 filled in.
  return msg == kOtherResultMsg ? FormatWString(GetMsgText(msg).c_str(), nResult) : GetMsgText(msg);
}

}  // namespace

uint32_t CTaskMsBind::ConnectErrorMessage(int nResult) {
  switch (nResult) {
    case -5:
      return 3250;
    case -4:
      return 3251;
    case -3:
      return 3252;
    case -2:
      return 3253;
    default:
      return kOtherResultMsg;
  }
}

CTaskMsBind::CTaskMsBind(CTaskModeDataServerSelect* pData, bool bContinue)
    : m_pData(pData), m_bContinue(bContinue) {
  // The phase changes on construction, before Init has run.
  m_pData->m_dwPhase = CTaskModeDataServerSelect::kPhaseMsBind;
}

void CTaskMsBind::Init() {
  TWipedString<260> host;
  ReadSecureText(host, m_pData->m_Host);
  char address[260];
  qvk::CNNetCtlCL1* pCtl = Controller();
  // Leaving early keeps m_bStarted false. Exec then takes the result as 0, which is neither
  // connecting nor connected, and so reports the failure through Fail(0).
  if (pCtl == nullptr || !ResolveHostAddress(address, sizeof address, host.Data())) return;
  pCtl->ConnectClToMs(address);
  m_bStarted = true;
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Connect Start MainServer...\n");
}

void CTaskMsBind::Fail(int nResult) {
  const std::u16string text = ConnectErrorText(nResult);
  CNetContextCl* pNet = GetNetContext();
  TWipedString<260> host;
  ReadSecureText(host, m_pData->m_Host);
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) {
    const qvk::t_NNetCtlParam param = pNet != nullptr ? pNet->MakeParam() : qvk::t_NNetCtlParam{};
    TWipedWString<260> wideHost;
    WipedToWide(wideHost, host.Data());
    pLog->PrintfW(u"メインサーバー接続失敗。[%s:%d:%d]\n", wideHost.Data(), param.m_iPortTCPMs,
                  param.m_iPortUDPMs);
    pLog->PrintfW(u"接続失敗:%s\n", text.c_str());
  }
  // The links are closed before the error is handed on, so the error task is added only after the
  // shutdown calls have been made.
  if (qvk::CNNetCtlCL1* pCtl = Controller()) pCtl->EndClToMs();
  if (pNet != nullptr) pNet->LogoutAndClose();
  m_pData->HandError(CTaskModeDataServerSelect::kErrorWorldList,
                     FormatWString(GetMsgText(3255).c_str(), text.c_str()));
  Kill(KILL_NOW);
}

void CTaskMsBind::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!IsModeInputStep(info)) return;
  qvk::CNNetCtlCL1* pCtl = Controller();
  const int nResult = m_bStarted && pCtl != nullptr ? pCtl->GetStartStatusClToMs() : 0;
  if (nResult == kConnecting) return;
  if (nResult != kConnected) return Fail(nResult);
  // Written only after a successful connection, so a world that could not be reached does not
  // replace the one in the settings.
  if (CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting) {
    CopySecureText(pSetting->m_HostText, m_pData->m_Host);
    CopySecureText(pSetting->m_WorldName, m_pData->m_WorldName);
  }
  pCtl->SetSendOkFlgClToMs(1);
  // Without m_bContinue the task ends with the link up and adds no successor.
  if (m_bContinue) info.m_pTaskSys->AddTask(kTaskLoginConnect, new CTaskLoginConnect(m_pData), 0);
  Kill(KILL_NOW);
}
