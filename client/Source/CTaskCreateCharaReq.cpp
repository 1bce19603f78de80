/*
 * Sends the made character to the master server and turns the reply into the next screen. Init
 * builds the message from the shared mode data and keeps a request handle, which Exec polls on
 * later steps until there is a result. That result is 1 for accepted, -1 for a refusal whose text
 * was filled in by the callback, or -2 for a time-out. The handle is released before the result is
 * acted on, and the task then ends itself.
 */
#include "CTaskCreateCharaReq.h"

#include "CGWndTtlCharaMakeFrame.h"
#include "CNetContextCl.h"
#include "CTaskMakeChara.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTtlState.h"
#include "CharaCreateRequest.h"
#include "CharaSelectMode.h"
#include "FormatWString.h"
#include "MasterRequest.h"
#include "MsgText.h"
#include "TitleScreenSteps.h"

#include <Sys_ExLogFile.h>

CTaskCreateCharaReq::CTaskCreateCharaReq(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 4) {}

void CTaskCreateCharaReq::Init() {
  uint8_t msg[kCharaCreateReqSize];
  BuildCharaCreateRequest(*m_pData->m_pMakeParam, msg);
  SendMasterRequest(msg, &m_Handle);
}

std::u16string CTaskCreateCharaReq::RefusalText(int16_t shResult) {
  // The codes -88, -87 and -86 share one fixed text; another code, such as -5, is printed as a
  // number inside message 3511.
  if (shResult >= -88 && shResult <= -86) return GetMsgText(3508);
  return FormatWString(GetMsgText(3511).c_str(), static_cast<int>(shResult));
}

void CTaskCreateCharaReq::Exec(const qvk::t_NTaskFrameInfo& info) {
  int nResult = 0;
  std::u16string text;
  const auto answered = [&] {
    const int16_t code = MasterAnswerResult(m_Handle);
    // Both 0 and 1 count as accepted.
    if (code == 0 || code == 1) return 1;
    text = RefusalText(code);
    return -1;
  };
  if (!PollRequest(info, -2, answered, nResult)) return;
  ReleaseMasterRequest(&m_Handle);
  if (nResult == 1) {
    RequestCharaSelectMode(info.m_pTaskSys);
    if (CTtlState* pState = GetTtlState()) pState->SetState(CTtlState::kCharaSelect);
  } else {
    Refused(nResult, text);
  }
  Kill(KILL_NOW);
}

void CTaskCreateCharaReq::Refused(int nResult, const std::u16string& text) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->PrintfW(u"%s", FormatWString(GetMsgText(1207).c_str(), nResult, text.c_str()).c_str());
  if (nResult == -2) {
    // Only a time-out drops the links; a refusal leaves them open so that the player can send
    // again.
    GetNetContext()->CloseAll();
    m_pData->HandError(CTaskModeDataCharaSelect::kErrorTimeout, GetMsgText(1209));
    return;
  }
  // The player keeps the screen and the entered values, and may change the name.
  m_pData->m_dwErrorKind = CTaskModeDataCharaSelect::kErrorRefused;
  m_pData->m_strErrorBody = FormatWString(GetMsgText(1208).c_str(), text.c_str());
  if (CGWndTtlCharaMakeFrame* pFrame = CTaskMakeChara::MakeFrame()) {
    // The window takes input again before the reason is shown, so the values can be corrected.
    pFrame->EnableWindow(true);
    pFrame->ShowError(m_pData->m_strErrorBody.c_str());
  }
}
