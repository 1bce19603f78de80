/*
 * Walks the network control through a small state machine until the game server's room is open.
 * The current step is kept in the shared mode data: Init picks the first one, and on each input
 * step Exec runs Step once and stores the step it returns. Steps that wait return themselves, so
 * nothing here blocks the frame. The last one adds the floor-connect task and ends this one.
 */
#include "CTaskGsConnect.h"

#include "CGameContextCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "CTaskFloorConnect.h"
#include "CTaskModeDataPlayIn.h"
#include "GameModes.h"

#include <Gam_CNTaskSys.h>
#include <NF1_CNetFrmCl.h>

namespace {

qvk::CNNetCtlCL1* FrameClient() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr && pNet->IsStarted() ? pNet->m_pNetCtl : nullptr;
}

}  // namespace

CTaskGsConnect::CTaskGsConnect(CTaskModeDataPlayIn* pData) : m_pData(pData) {
  m_pData->m_dwPhase = CTaskModeDataPlayIn::kPhaseGsConnect;
  m_pData->m_dwConnectStep = 0;
}

void CTaskGsConnect::Init() {
  const qvk::CNNetCtlCL1* pCtl = FrameClient();
  // A link that is already connected starts at step 3; otherwise the master link is checked first.
  const bool bConnected = pCtl != nullptr && pCtl->GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK;
  m_pData->m_dwConnectStep = bConnected ? kStepEndRoom : kStepCheckMaster;
}

void CTaskGsConnect::Exec(const qvk::t_NTaskFrameInfo& info) {
  // Step 0 means that nothing is to be run: it is set before Init and again after the hand-over.
  if (!IsModeInputStep(info) || FrameClient() == nullptr || m_pData->m_dwConnectStep == 0) return;
  m_pData->m_dwConnectStep = Step(m_pData->m_dwConnectStep, info);
}

uint32_t CTaskGsConnect::Fail(uint32_t dwError) {
  // The error watch task treats 15, 16 and 17 as fatal.
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(dwError);
  return kStepFailed;
}

uint32_t CTaskGsConnect::Step(uint32_t dwStep, const qvk::t_NTaskFrameInfo& info) {
  qvk::CNNetCtlCL1& ctl = *FrameClient();
  // Step 3 shows 30 and step 7 shows 70. The failed step is left out, so the bar stays where the
  // failure happened.
  if (dwStep < kStepFailed) m_pData->m_dwProgress = 10 * dwStep;
  switch (dwStep) {
    case kStepCheckMaster:
      if (ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK) return kStepEnterRoom;
      // Only a soft-connected link can be brought back; in any other state the step fails.
      if (ctl.GetStatusClToMs() != qvk::NETFRMCL1_CLTOMS_STS_FAKEOK) return Fail(15);
      ctl.StartFakeConnectClToMs();
      return kStepWaitMaster;
    case kStepWaitMaster:
      return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK ? kStepEndRoom : kStepWaitMaster;
    case kStepEndRoom:
      // With no room held there is nothing to leave, so the wait is skipped.
      if (ctl.GetStatusClToGs() == qvk::NETFRMCL1_CLTOGS_STS_NON) return kStepEnterRoom;
      ctl.EndLobbyRoom();
      return kStepWaitEndRoom;
    case kStepWaitEndRoom:
      // Status 1 is still leaving and 2 is done; any other value is a failure. Entering a room
      // below follows the same pattern.
      switch (ctl.GetEndStatusClToGs()) {
        case 1:
          return kStepWaitEndRoom;
        case 2:
          return kStepEnterRoom;
        default:
          return Fail(16);
      }
    case kStepEnterRoom: {
      const CGameContextCl* pContext = GetGameContext();
      const CPlaySessionCl* pSession = pContext != nullptr ? pContext->m_pPlaySession : nullptr;
      // Without a play session the room is requested with 0.
      ctl.StartLobbyRoom(pSession != nullptr ? pSession->m_dwSelectDataWord : 0);
      return kStepWaitRoom;
    }
    case kStepWaitRoom:
      switch (ctl.GetStartStatusClToGs()) {
        case 1:
          return kStepWaitRoom;
        case 2:
          // Sending to the game server is switched on only once the room has been entered.
          ctl.SetSendOkFlgClToGs(1);
          return kStepFloorConnect;
        default:
          return Fail(17);
      }
    case kStepFloorConnect: {
      ctl.StartFakeShoutClToMs();
      auto* pNext = new CTaskFloorConnect(m_pData);
      // A null return means the task was not taken over, so it is deleted here.
      if (info.m_pTaskSys->AddTask(CTaskFloorConnect::kTaskId, pNext, 0) == nullptr) delete pNext;
      Kill(KILL_NOW);
      return 0;
    }
    default:
      // The failed step returns itself, so the task idles and the error is not stored again.
      return kStepFailed;
  }
}
