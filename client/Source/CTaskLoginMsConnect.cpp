/*
 * Sends the game login over the master link and waits for the answer. Init builds and sends the
 * request, and Exec polls it through ReadAnswer, which returns 0 while waiting, 1 when accepted
 * and a negative number on failure. Success saves the settings, clears the failure count and
 * requests the character selection. A failure adds to the count, closes all links and picks the
 * error screen's kind from the refusal class.
 */
#include "CTaskLoginMsConnect.h"

#include "CGameContextCl.h"
#include "CLoginSettingCl.h"
#include "CNetContextCl.h"
#include "CTaskModeDataServerSelect.h"
#include "CTtlState.h"
#include "CharaSelectMode.h"
#include "FormatWString.h"
#include "GameModes.h"
#include "MasterRequest.h"
#include "MsgText.h"
#include "TitleScreenSteps.h"
#include "TitleTaskKeys.h"
#include "WipedText.h"

#include <NF1_CNetFrmCl.h>
#include <Net_CNetSys.h>
#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>
#include <Sys_ExNameCRC.h>

#include <Gam_CNTaskSys.h>

#include <cstring>

namespace {

constexpr uint32_t kAnswerSize = 96;
constexpr int kRecordBytes = 70;

// The record is copied into an object first because it lies at an arbitrary place in the answer.
// An empty text never matches, even against an empty expected one.
bool SameSecureText(const uint8_t* pRecord, const qvk::TNSecureStrBuff<65>& expected) {
  qvk::TNSecureStrBuff<65> got;
  std::memcpy(&got, pRecord, sizeof got);
  TWipedString<65> a, b;
  const int n = got.GetString(a.Data(), a.Size());
  expected.GetString(b.Data(), b.Size());
  return n > 0 && std::strcmp(a.Data(), b.Data()) == 0;
}

// Gives 0 when there is no link or network system.
uint32_t OwnUserNumber() {
  qvk::CNNetClToMs1* pLink = MasterLink();
  return pLink != nullptr && pLink->GetNetSys() != nullptr ? pLink->GetNetSys()->GetMyNetUID() : 0;
}

}  // namespace

// Covers a task that ends before its answer has come; otherwise Exec has already released the
// request.
CTaskLoginMsConnect::~CTaskLoginMsConnect() {
  ReleaseMasterRequest(&m_Handle);
}

// The 70-byte records follow each other: the account fills 32 to 101 and the password starts at
// 102.
void CTaskLoginMsConnect::BuildRequest(uint8_t (&msg)[kRequestSize], uint32_t dwEngineWord,
                                       const qvk::TNSecureStrBuff<65>& accountId,
                                       const qvk::TNSecureStrBuff<65>& password) {
  BuildRequestHeader(msg, kRequestType, kRequestSize);
  qvk::NPutLE16(msg + 16, kRequestSize);
  qvk::NPutLE16(msg + 18, 97);
  qvk::NPutLE32(msg + 20, kVersion1);
  qvk::NPutLE32(msg + 24, kVersion2);
  qvk::NPutLE32(msg + 28, dwEngineWord);
  WriteSecureRecord(msg + 32, accountId);
  WriteSecureRecord(msg + 102, password);
  // Written last, since the checksum covers everything from offset 16 on. Its own place at 12 lies
  // outside that range, so storing it does not change the result.
  qvk::NPutLE32(msg + 12, CalcCRCDataVal(msg + 16, kRequestSize - 16));
}

void CTaskLoginMsConnect::Init() {
  CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting;
  // Cleared so that no value from an earlier login remains; ReadAnswer sets it again on
  // acceptance.
  if (pSetting != nullptr) pSetting->m_adwWords[1] = 0;
  static_assert(sizeof(qvk::TNSecureStrBuff<65>) == kRecordBytes);
  uint8_t msg[kRequestSize];
  BuildRequest(msg, pSetting != nullptr ? pSetting->m_adwWords[0] : 0, m_pData->m_AccountId,
               m_pData->m_Password);
  SendMasterRequest(msg, &m_Handle);
  // The message holds the account and password records, so the stack copy is wiped once sent.
  WipeBytes(msg, sizeof msg);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Login Start1...\n");
}

// A result of 0 means the code has no message of its own, and ReadAnswer then uses the general
// text 3505 with the code in it.
uint32_t CTaskLoginMsConnect::RefusalMessage(int16_t shCode, EFailClass* pClass) {
  *pClass = EFailClass::kOther;
  switch (shCode) {
    case -99:
      return 3500;
    case -98:
      return 3501;
    case -85:
    case -84:
    case -83:
      *pClass = EFailClass::kAccount;
      // The three codes map to consecutive messages: -85 gives 3502, -84 gives 3503 and -83 gives
      // 3504.
      return 3502 + static_cast<uint32_t>(shCode + 85);
    case -82:
      *pClass = EFailClass::kRetry;
      return 3512;
    case -80:
      *pClass = EFailClass::kRetry;
      return 3513;
    default:
      return 0;
  }
}

int CTaskLoginMsConnect::ReadAnswer(std::u16string& text, EFailClass& cls) {
  cls = EFailClass::kOther;
  switch (MasterAnswerState(m_Handle)) {
    case EMasterAnswer::kNone:
      return -5;
    case EMasterAnswer::kTimedOut:
      text = GetMsgText(3506);
      return -3;
    case EMasterAnswer::kWaiting:
      return 0;
    case EMasterAnswer::kAnswered:
      break;
  }
  uint32_t size = 0;
  const uint8_t* p = MasterAnswer(m_Handle, &size);
  const int16_t code = MasterAnswerResult(m_Handle);
  if (code == 0 || code == 1) {
    // The size is tested before the fields are read: the last one is 4 bytes at 92 and ends
    // exactly at 96. The answer must also name this account and this link's user number.
    if (p != nullptr && size >= kAnswerSize && SameSecureText(p + 16, m_pData->m_AccountId) &&
        qvk::NGetLE32(p + 88) == OwnUserNumber()) {
      if (CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting)
        pSetting->m_adwWords[1] = qvk::NGetLE32(p + 92);
      return 1;
    }
    // An accepted code with contents that do not match is a failure without a text of its own.
    return -1001;
  }
  const uint32_t msg = RefusalMessage(code, &cls);
  text = msg != 0 ? GetMsgText(msg) : FormatWString(GetMsgText(3505).c_str(), code);
  return -1;
}

void CTaskLoginMsConnect::Succeed() {
  if (CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting) {
    CopySecureText(pSetting->m_AccountName, m_pData->m_Account);
    CopySecureText(pSetting->m_ThirdText, m_pData->m_AccountId);
    CopySecureText(pSetting->m_Password, m_pData->m_Password);
    pSetting->m_bKeep = m_pData->m_byKeep != 0;
    pSetting->Save();
  }
  if (CTtlState* pState = GetTtlState()) pState->ClearLoginFailures();
}

void CTaskLoginMsConnect::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!IsModeInputStep(info)) return;
  std::u16string text;
  EFailClass cls = EFailClass::kOther;
  const int nResult = ReadAnswer(text, cls);
  if (nResult == 0) return;
  // Done only after ReadAnswer, which reads the answer through this handle.
  ReleaseMasterRequest(&m_Handle);
  CTtlState* pState = GetTtlState();
  if (nResult == 1) {
    Succeed();
    RequestCharaSelectMode(info.m_pTaskSys);
    if (pState != nullptr) pState->SetState(CTtlState::kCharaSelect);
    Kill(KILL_NOW);
    return;
  }
  // Each failure counts toward the login lock, a time-out as well as a refusal.
  if (pState != nullptr) pState->CountLoginFailure();
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->PrintfW(u"%s\n", FormatWString(GetMsgText(3327).c_str(), nResult, text.c_str()).c_str());
  GetNetContext()->CloseAll();
  // The class decides where the error screen leads; a time-out or a mismatched answer keeps kOther
  // and so uses kErrorLogin.
  const uint32_t kind = cls == EFailClass::kAccount ? CTaskModeDataServerSelect::kErrorAccount
                        : cls == EFailClass::kRetry ? CTaskModeDataServerSelect::kErrorWorldList
                                                    : CTaskModeDataServerSelect::kErrorLogin;
  m_pData->HandError(kind, FormatWString(GetMsgText(3507).c_str(), text.c_str()));
  Kill(KILL_NOW);
}
