/*
 * Asks once for the floor's first data and turns the outcome into the running field or an error.
 * Init resets what the last floor or a battle left, sends the request and keeps its handle; Exec
 * polls that handle and ends the task once the wait is over. The field's step and draw tasks are
 * created only after a good answer, so neither runs before the data is there.
 */
#include "CTaskPlayMainFirstData.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CGameNetClToGs.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CNetRequest.h"
#include "CTaskPlayMain.h"
#include "CTaskPlayMainDraw.h"
#include "ErrorDisplayMode.h"
#include "GameModes.h"
#include "NetRequestLink.h"
#include "PlayMainMode.h"
#include "Ui/CGWUIManager.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskSys.h>
#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>

namespace {

constexpr uint16_t kRequestType = 57;

void ResetFrameClock() {
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr)
    g_pGameInterface->m_pBaseGame->ResetFrameClock();
}

}  // namespace

CTaskPlayMainFirstData::~CTaskPlayMainFirstData() {
  CancelNetRequest(&m_Request);
}

// The fields follow each other without gaps: 4 bytes of time at 12, 8 of file time at 16, 8 of uid
// at 24 and 4 of floor id at 32, ending at 36 of 40. The message lies in the caller's array, which
// must last until it is sent.
CNetRequest CTaskPlayMainFirstData::BuildRequest(const CActorCl& own, uint8_t (&msg)[kRequestSize]) {
  CNetRequest request(msg, kRequestType, kRequestSize);
  request.U32(12, timeGetTime());
  request.FileTime(16, NetSystemFileTime());
  request.U64(24, own.m_qwUid);
  request.U32(32, own.m_dwFloorId);
  return request;
}

void CTaskPlayMainFirstData::Init() {
  CGameContextCl* pContext = GetGameContext();
  const CActorCl* pOwn = pContext != nullptr && pContext->m_pActorManager != nullptr
                             ? pContext->m_pActorManager->GetOwnActor()
                             : nullptr;
  if (pContext == nullptr) return;
  // The actors asked for before are asked again when this floor's messages
  // name them.
  ForgetActorsAskedFor();
  // What the battle took away comes back with the field.
  if (pContext->m_pUIManager != nullptr) {
    pContext->m_pUIManager->EnableReturnHome(true);
    pContext->m_pUIManager->ShowPenInfo(true);
  }
  // Reset before the request goes out, so it cannot wipe anything the answer brings.
  if (pContext->m_pMyCharaData != nullptr) pContext->m_pMyCharaData->m_dwFirstData = 0;
  if (pOwn != nullptr && pOwn->GetList() != nullptr) pOwn->GetList()->RestartFadeIn();
  // Stays false without an own actor too, so that case takes the same error path as a failed send.
  bool bSent = false;
  if (pOwn != nullptr) {
    uint8_t msg[kRequestSize];
    const CNetRequest request = BuildRequest(*pOwn, msg);
    t_NetSender sender;
    bSent = sender.Started() && sender.SendWaiting(request, &m_Request);
  }
  ResetFrameClock();
  if (bSent) return;
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    qvk::NLogPrintf(pLog, "Error, first data request not sent\n");
  pContext->SetError(20);
  Kill(KILL_NOW);
}

void CTaskPlayMainFirstData::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  // A null handle skips the wait and is handled like a refusal.
  const qvk::t_NNetMessageInfo* pInfo = m_Request.GetPtr();
  bool bGood = false;
  if (pInfo != nullptr) {
    if (pInfo->GetState() == qvk::NETMSG_STATE_WAIT) return;
    // The size is tested before the 16-bit result at bytes 10 and 11 is read: an answer of 11
    // bytes is refused, one of 12 with result 0 is good.
    bGood = pInfo->GetState() == qvk::NETMSG_STATE_ANSWERED && pInfo->GetAnswer() != nullptr &&
            pInfo->GetAnswerSize() >= 12 && qvk::NGetLE16(pInfo->GetAnswer() + 10) == 0;
    // Released only now, because the state and the answer above were read through this handle.
    CancelNetRequest(&m_Request);
  }
  if (bGood) {
    AddPlayTask(info.m_pTaskSys, CTaskPlayMain::kTaskId, new CTaskPlayMain(m_pData));
    AddPlayTask(info.m_pTaskSys, CTaskPlayMainDraw::kTaskId, new CTaskPlayMainDraw(m_pData));
  } else {
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
      qvk::NLogPrintf(pLog, "Error, first data not answered\n");
    if (CNetContextCl* pNet = GetNetContext()) pNet->CloseAll();
    if (CGameContextCl* pContext = GetGameContext()) pContext->EnterErrorMode(true);
  }
  Kill(KILL_NOW);
}
