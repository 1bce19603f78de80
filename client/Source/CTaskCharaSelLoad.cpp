/*
 * Fetches the account's character list and leads on to the select screen or to an error. Init
 * empties the slots and sends the request; Exec polls it, and TakeList fills the mode data from
 * the answer. Either way the task ends once there is a result.
 */
#include "CTaskCharaSelLoad.h"

#include "CNetContextCl.h"
#include "CTaskCharaSelMode.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTtlState.h"
#include "MasterRequest.h"
#include "MsgText.h"
#include "TitleScreenSteps.h"

#include <Gam_CNTaskSys.h>
#include <Sys_ExLogFile.h>

#include <algorithm>

CTaskCharaSelLoad::CTaskCharaSelLoad(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 0) {}

void CTaskCharaSelLoad::Init() {
  m_pData->m_Slots.clear();
  uint8_t msg[9];
  BuildHeaderOnlyRequest(msg, 53);
  SendMasterRequest(msg, &m_Handle);
}

int CTaskCharaSelLoad::TakeList() {
  uint32_t size = 0;
  const uint8_t* p = MasterAnswer(m_Handle, &size);
  t_CharaListAnswer answer;
  if (DecodeCharaListAnswer(p, size, answer) != 0) return -2;
  m_pData->m_Slots = std::move(answer.m_Slots);
  m_pData->m_nSelected = 0;
  // Preselects the character played last; when no id matches, slot 0 stays selected.
  for (size_t i = 0; i < m_pData->m_Slots.size(); ++i)
    if (m_pData->m_Slots[i].GetId() == answer.m_qwLastPlayed) m_pData->m_nSelected = static_cast<int32_t>(i);
  const int32_t count = static_cast<int32_t>(m_pData->m_Slots.size());
  // The server's free count is limited to the slots left over: with 3 characters, at most
  // kSlotCount - 3. The inner max keeps the upper bound from falling below 0, which std::clamp
  // does not allow.
  m_pData->m_nFreeSlots =
      std::clamp(answer.m_nFreeSlots, 0, std::max(0, CTaskModeDataCharaSelect::kSlotCount - count));
  return 0;
}

void CTaskCharaSelLoad::Exec(const qvk::t_NTaskFrameInfo& info) {
  int nResult = 0;
  if (!PollRequest(info, -3, [this] { return TakeList(); }, nResult)) return;
  // Only now, because TakeList reads the answer through this handle.
  ReleaseMasterRequest(&m_Handle);
  if (nResult == 0) {
    info.m_pTaskSys->AddTask(CTaskCharaSelMode::kTaskId, new CTaskCharaSelMode(m_pData), 0);
    if (CTtlState* pState = GetTtlState()) pState->SetState(CTtlState::kCharaSelect);
  } else {
    // Reached with -3 for a timeout or -2 for an answer that could not be decoded; both show the
    // same message.
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"キャラクターロード失敗： %d\n", nResult);
    GetNetContext()->CloseAll();
    m_pData->HandError(CTaskModeDataCharaSelect::kErrorTimeout, GetMsgText(1205));
  }
  Kill(KILL_NOW);
}
