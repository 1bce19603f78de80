/*
 * Starts the engine's login in Init and polls its status in Exec until it is no longer running.
 * Succeed saves the account settings and moves on to the game login, or to the error screen if the
 * server's notice has to be shown first. Fail builds the message, closes the links, updates the
 * failure count in the title state and goes to the error screen. The task ends after either
 * result.
 */
#include "CTaskLoginConnect.h"

#include "CGameContextCl.h"
#include "CLoginSettingCl.h"
#include "CNetContextCl.h"
#include "CTaskLoginMsConnect.h"
#include "CTaskModeDataServerSelect.h"
#include "CTtlState.h"
#include "FormatWString.h"
#include "GameModes.h"
#include "MasterRequest.h"
#include "MsgText.h"
#include "ServerSelectMode.h"
#include "TitleScreenSteps.h"
#include "TitleTaskKeys.h"
#include "WipedText.h"

#include <NF1_CNetFrmCl.h>
#include <Sys_ExLogFile.h>

#include <Gam_CNTaskSys.h>

#include <cstring>

namespace {

constexpr int kStatusOk = 1;
// One above the limit of 10 tested in Fail, so a single status of class kLock locks the login at
// once.
constexpr int32_t kLockedCount = 11;

struct t_StatusRow {
  int status;
  uint32_t msg;
  CTaskLoginConnect::EFailClass cls;
};
using C = CTaskLoginConnect::EFailClass;
// Maps a status to its message number and its effect on the lock: -56 gives message 3310 and locks
// at once, -59 gives 3313 and adds one failure, -60 gives 3314 and leaves the count alone.
constexpr t_StatusRow kStatusRows[] = {
    {-60, 3314, C::kNone},  {-59, 3313, C::kCount}, {-58, 3312, C::kCount}, {-57, 3311, C::kCount},
    {-56, 3310, C::kLock},  {-55, 3309, C::kNone},  {-54, 3308, C::kLock},  {-53, 3307, C::kCount},
    {-52, 3306, C::kCount}, {-43, 3322, C::kNone},  {-42, 3321, C::kNone},  {-41, 3320, C::kNone},
    {-40, 3319, C::kNone},  {-39, 3319, C::kNone},  {-38, 3319, C::kNone},  {-31, 3318, C::kCount},
    {-30, 3305, C::kCount}, {-27, 3303, C::kNone},  {-26, 3304, C::kNone},  {-24, 3300, C::kNone},
    {-17, 3302, C::kCount}, {-1, 3301, C::kNone},
};
constexpr uint32_t kOtherStatusMsg = 3315;

// Guards each use of the master controller, as the network may not be running.
bool IsNetStarted() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr && pNet->IsStarted() && pNet->m_pNetCtl != nullptr;
}

}  // namespace

// A status without a row gets the general message and class kNone, so it does not count toward the
// lock.
uint32_t CTaskLoginConnect::StatusMessage(int nStatus, EFailClass* pClass) {
  *pClass = EFailClass::kNone;
  for (const t_StatusRow& row : kStatusRows)
    if (row.status == nStatus) {
      *pClass = row.cls;
      return row.msg;
    }
  return kOtherStatusMsg;
}

CTaskLoginConnect::CTaskLoginConnect(CTaskModeDataServerSelect* pData) : m_pData(pData) {
  m_pData->m_dwPhase = CTaskModeDataServerSelect::kPhaseEngineLogin;
}

void CTaskLoginConnect::Init() {
  if (!IsNetStarted()) {
    if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kErrorNotStarted);
    return;
  }
  // The decoded texts are needed only for the call below and are wiped when Init returns.
  TWipedString<65> accountId, password;
  ReadSecureText(accountId, m_pData->m_AccountId);
  ReadSecureText(password, m_pData->m_Password);
  MasterController()->LoginClToMs(accountId.Data(), password.Data());
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Login Start2...\n");
}

// Reads the login result before anything is closed, as the result belongs to the network layer.
void CTaskLoginConnect::Succeed(qvk::CNTaskSys* pTaskSys) {
  const qvk::t_NLoginResult* pResult = nullptr;
  MasterController()->GetLoginStatus(&pResult);
  if (CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting) {
    CopySecureText(pSetting->m_AccountName, m_pData->m_Account);
    CopySecureText(pSetting->m_Password, m_pData->m_Password);
    if (pResult != nullptr && pResult->m_pResultOK) {
      static_assert(sizeof pSetting->m_ThirdText == sizeof pResult->m_pResultOK->m_abyAccount);
      // The encoded bytes are copied as they are, without decoding; the assertion above keeps both
      // sizes equal.
      std::memcpy(&pSetting->m_ThirdText, pResult->m_pResultOK->m_abyAccount, sizeof pSetting->m_ThirdText);
      pSetting->m_adwWords[0] = pResult->m_pResultOK->m_tyLoginSID;
    }
    pSetting->Save();
  }
  const qvk::t_NLoginResultNoti* pNotice = pResult != nullptr ? pResult->m_pResultNoti.get() : nullptr;
  // Only this kind of notice takes the detour over the error screen; other kinds go straight on to
  // the game login.
  if (pNotice != nullptr && pNotice->m_dwKind == qvk::LOGINNOTICE_TYPE_OK)
    m_pData->HandError(CTaskModeDataServerSelect::kErrorRetry, NoticeToWString(pNotice->m_szText),
                       GetMsgText(3326));
  else
    pTaskSys->AddTask(kTaskLoginMsConnect, new CTaskLoginMsConnect(m_pData), 0);
  Kill(KILL_NOW);
}

// The message text is copied out before LogoutAndClose. A notice from the server replaces the
// status text and also leaves the failure count alone.
void CTaskLoginConnect::Fail(int nStatus) {
  const qvk::t_NLoginResult* pResult = nullptr;
  MasterController()->GetLoginStatus(&pResult);
  const qvk::t_NLoginResultNoti* pNotice = pResult != nullptr ? pResult->m_pResultNoti.get() : nullptr;
  const bool bNotice = pNotice != nullptr && (pNotice->m_dwKind == qvk::LOGINNOTICE_TYPE_OK ||
                                              pNotice->m_dwKind == qvk::LOGINNOTICE_TYPE_WARN);
  EFailClass cls = EFailClass::kNone;
  const std::u16string text = bNotice
                                  ? NoticeToWString(pNotice->m_szText)
                                  : FormatWString(GetMsgText(StatusMessage(nStatus, &cls)).c_str(), nStatus);
  // The close frees the login result and its notice.
  const uint32_t dwNoticeKind = bNotice ? pNotice->m_dwKind : 0;
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->PrintfW(u"%s\n", FormatWString(GetMsgText(3323).c_str(), text.c_str(), nStatus, -1).c_str());
  GetNetContext()->LogoutAndClose();
  CTtlState* pState = GetTtlState();
  std::u16string body, caption;
  if (bNotice) {
    body = text;
    caption = GetMsgText(dwNoticeKind == qvk::LOGINNOTICE_TYPE_WARN ? 3324 : 3325);
  } else {
    // Counting comes before the lock test, so this failure is included: with 10 earlier ones it
    // becomes the eleventh, the lock time is taken now, and message 3317 is used instead of 3316.
    if (pState != nullptr && cls == EFailClass::kCount) pState->CountLoginFailure();
    if (pState != nullptr && cls == EFailClass::kLock) pState->SetLoginFailureCount(kLockedCount);
    const bool bLocked = pState != nullptr && pState->GetLoginFailureCount() > 10;
    if (bLocked) pState->SetLoginFailureTime(timeGetTime());
    body = FormatWString(GetMsgText(bLocked ? 3317 : 3316).c_str(), text.c_str());
  }
  m_pData->HandError(CTaskModeDataServerSelect::kErrorLogin, body, caption);
  Kill(KILL_NOW);
}

void CTaskLoginConnect::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!IsModeInputStep(info) || !IsNetStarted()) return;
  const int nStatus = MasterController()->GetLoginStatus();
  // Still running: look again on the next step.
  if (nStatus == qvk::NETFRMCL1_LOGIN_STS_EXEC) return;
  if (nStatus == kStatusOk)
    Succeed(info.m_pTaskSys);
  else
    Fail(nStatus);
}
