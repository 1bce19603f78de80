/*
 * Sends the id stored in the mode data as a delete request and waits for the result. Init writes
 * and sends the message, and Exec polls the handle, releases it once there is a result, and either
 * asks for the character-select mode again or hands an error to the mode data.
 */
#include "CTaskDeleteCharaReq.h"

#include "CNetContextCl.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTtlState.h"
#include "CharaSelectMode.h"
#include "MasterRequest.h"
#include "MsgText.h"
#include "TitleScreenSteps.h"

#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>

CTaskDeleteCharaReq::CTaskDeleteCharaReq(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 6) {}

void CTaskDeleteCharaReq::Init() {
  uint8_t msg[20];
  BuildRequestHeader(msg, 57, sizeof msg);
  // The 8-byte id starts at offset 12 and ends exactly at the message size of 20.
  qvk::NPutLE64(msg + 12, m_pData->m_qwDeleteId);
  SendMasterRequest(msg, &m_Handle);
}

void CTaskDeleteCharaReq::Exec(const qvk::t_NTaskFrameInfo& info) {
  int nResult = 0;
  const auto answered = [this] {
    const int16_t code = MasterAnswerResult(m_Handle);
    return code == 0 || code == 1 ? 1 : -1;
  };
  if (!PollRequest(info, -2, answered, nResult)) return;
  ReleaseMasterRequest(&m_Handle);
  if (nResult == 1) {
    RequestCharaSelectMode(info.m_pTaskSys);
    if (CTtlState* pState = GetTtlState()) pState->SetState(CTtlState::kCharaSelect);
  } else {
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"キャラ削除要求失敗： %d\n", nResult);
    // A time-out also closes the links; a refusal leaves them open.
    if (nResult == -2) GetNetContext()->CloseAll();
    m_pData->HandError(
        nResult == -2 ? CTaskModeDataCharaSelect::kErrorTimeout : CTaskModeDataCharaSelect::kErrorRefused,
        GetMsgText(1202));
  }
  Kill(KILL_NOW);
}
