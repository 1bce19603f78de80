/*
 * Fetches the character making parameters from the master server into the mode data. Init sends
 * the request, and Exec polls it, with TakeTable reading the answer when it arrives. Success adds
 * the making screen's task; failure closes the links and raises an error, and both end this task.
 */
#include "CTaskMakeCharaParamLoad.h"

#include "CNetContextCl.h"
#include "CTaskMakeChara.h"
#include "CTaskModeDataCharaSelect.h"
#include "MasterRequest.h"
#include "MsgText.h"

#include <Gam_CNTaskSys.h>
#include <Sys_ExLogFile.h>

#include <cstring>

CTaskMakeCharaParamLoad::CTaskMakeCharaParamLoad(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 2) {}

void CTaskMakeCharaParamLoad::Init() {
  // Emptied first, so that a failed load leaves no blocks from an earlier one.
  m_pData->m_MakeTable.clear();
  uint8_t msg[9];
  BuildHeaderOnlyRequest(msg, 61);
  SendMasterRequest(msg, &m_Handle);
}

int CTaskMakeCharaParamLoad::TakeTable() {
  uint32_t size = 0;
  const uint8_t* p = MasterAnswer(m_Handle, &size);
  // The blocks start at byte 12, so at least 12 + 7 * 160 = 1132 bytes are needed; extra bytes are
  // ignored. Block 6 is read from byte 972.
  if (p == nullptr || size < 12 + kBlocks * kBlockSize) return -5;
  m_pData->m_MakeTable.resize(kBlocks);
  for (uint32_t i = 0; i < kBlocks; ++i)
    std::memcpy(m_pData->m_MakeTable[i].data(), p + 12 + i * kBlockSize, kBlockSize);
  return 1;
}

void CTaskMakeCharaParamLoad::Exec(const qvk::t_NTaskFrameInfo& info) {
  int nResult = 0;
  if (!PollRequest(info, -3, [this] { return TakeTable(); }, nResult, false, -4)) return;
  ReleaseMasterRequest(&m_Handle);
  if (nResult == 1) {
    info.m_pTaskSys->AddTask(CTaskMakeChara::kTaskId, new CTaskMakeChara(m_pData), 0);
  } else {
    // Every result other than 1 ends here, a short answer's -5 included, and is reported under the
    // time-out kind.
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
      pLog->PrintfW(u"キャラクター作成パラメータロード失敗： %d\n", nResult);
    GetNetContext()->CloseAll();
    m_pData->HandError(CTaskModeDataCharaSelect::kErrorTimeout, GetMsgText(1206));
  }
  Kill(KILL_NOW);
}
