/*
 * Asks the game server to let the character onto its floor and waits for the reply. Init builds
 * the request from the play session and leaves its handle in the own character's data, not in the
 * task. Exec has JudgeAnswer look at that handle on each input step; a good answer is decoded into
 * the character's info and acknowledged there. Exec then drops the request and either passes the
 * data on and asks for the main play mode, or clears the session and enters error mode.
 */
#include "CTaskFloorConnect.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNetContextCl.h"
#include "CNetRequest.h"
#include "CPlaySessionCl.h"
#include "CTaskModeDataPlayIn.h"
#include "ConnectReqHead.h"
#include "FloorConnectAnswer.h"
#include "GameModes.h"
#include "PlayMainMode.h"

#include <Gam_CNTaskSys.h>
#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>
#include <ZivA_CNTaskFunctions.h>

#include <iterator>

namespace {

constexpr uint16_t kRequestType = 51;
constexpr uint16_t kAckType = 53;

CMyCharaDataCl* OwnData() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
}

void SendAck(const CMyCharaInfoCl& info, uint32_t dwAnswerNo) {
  uint8_t buffer[CTaskFloorConnect::kAckSize];
  CNetRequest ack(buffer, kAckType, sizeof buffer);
  ack.U32(12, dwAnswerNo);
  // The three echo words fill offsets 16 to 27, which ends the 28-byte message.
  for (size_t i = 0; i < 3; ++i) ack.U32(16 + 4 * i, info.m_adwEcho[i]);
  t_NetSender sender;
  // If the sender has not started, the acknowledgement is dropped and the caller is not told.
  if (sender.Started()) sender.SendPlain(ack);
}

void Log(const char* pszFormat, int nValue) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) qvk::NLogPrintf(pLog, pszFormat, nValue);
}

// What the answer gives the own character's managers: the word pair and the
// flag of its own-character record and the rates of record 196.
void HandPlayPart(CMyCharaDataCl& own) {
  CMyCharaManagerSetCl* pSet = own.m_pManagerSet.get();
  if (pSet == nullptr) return;
  const CMyCharaInfoCl& info = *own.m_pInfo;
  pSet->SetValues(info.m_adwPartWords[0], info.m_adwPartWords[1]);
  pSet->m_bDisplayFlag = info.m_byPlayFlag != 0;
  pSet->SetRateWords(info.m_adwPlayIn);
}

}  // namespace

CTaskFloorConnect::CTaskFloorConnect(CTaskModeDataPlayIn* pData) : m_pData(pData) {
  m_pData->m_dwPhase = CTaskModeDataPlayIn::kPhaseFloorConnect;
  // The bar goes on from the 70 that the connect task sets in its step 7.
  m_pData->m_dwProgress = 80;
}

CTaskFloorConnect::~CTaskFloorConnect() {
  // This covers a task that is killed while its request still waits; the handle lives in the
  // character's data and would outlast it.
  if (CMyCharaDataCl* pOwn = OwnData()) pOwn->CancelFloorConnectReq();
}

CNetRequest CTaskFloorConnect::BuildRequest(const CPlaySessionCl& session, uint8_t (&msg)[kRequestSize]) {
  CNetRequest request(msg, kRequestType, kRequestSize);
  // The five words fill offsets 20 to 39, the character id 40 to 47, and the two select words 48
  // to 55, up to the size of 56.
  for (size_t i = 0; i < 5; ++i) request.U32(20 + 4 * i, session.m_adwWords[i]);
  request.U64(40, session.m_qwCharaId);
  request.U32(48, session.m_dwSelectWord);
  request.U32(52, session.m_dwSelectDataWord);
  SetConnectReqHead(msg, kRequestSize, kRequestSize, kConnectReqVersion);
  return request;
}

void CTaskFloorConnect::Init() {
  CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pOwn = OwnData();
  if (pContext == nullptr || pOwn == nullptr || pContext->m_pPlaySession == nullptr) return;
  // A request left from an earlier try is dropped before its handle is used again.
  pOwn->CancelFloorConnectReq();
  uint8_t msg[kRequestSize];
  const CNetRequest request = BuildRequest(*pContext->m_pPlaySession, msg);
  t_NetSender sender;
  if (!sender.Started() || !sender.SendWaiting(request, &pOwn->m_FloorConnectReq)) {
    Log("Error, floor connect request not sent (%d)\n", 19);
    // The error watch task puts code 19 in its fatal class, so this ends the program.
    pContext->SetError(19);
  }
}

int CTaskFloorConnect::JudgeAnswer(CMyCharaDataCl& own) {
  const qvk::t_NNetMessageInfo* pInfo = own.m_FloorConnectReq.GetPtr();
  if (pInfo == nullptr) return -5;
  switch (pInfo->GetState()) {
    case qvk::NETMSG_STATE_FAILED:
      return -3;
    case qvk::NETMSG_STATE_ANSWERED: {
      const uint8_t* p = pInfo->GetAnswer();
      const size_t uSize = pInfo->GetAnswerSize();
      // The result is a 16-bit value at offset 16, so at least 18 bytes are needed before it can
      // be read; anything but 0 is a refusal.
      if (p == nullptr || uSize < 18 || static_cast<int16_t>(qvk::NGetLE16(p + 16)) != 0) return -1;
      m_pData->m_dwProgress = 100;
      CGameContextCl* pContext = GetGameContext();
      CPlayTimeLimit* pLimit = pContext != nullptr ? pContext->m_pPlayTimeLimit : nullptr;
      if (own.m_pInfo == nullptr || DecodeFloorConnectAnswer(p, uSize, *own.m_pInfo, pLimit) != 1) return -1;
      // The acknowledgement follows the decoding because it takes its echo words from the info
      // record that the decoder was given.
      SendAck(*own.m_pInfo, pInfo->m_tyMsgNo);
      return 1;
    }
    default:
      return 0;
  }
}

void CTaskFloorConnect::Exec(const qvk::t_NTaskFrameInfo& info) {
  CGameContextCl* pContext = GetGameContext();
  CMyCharaDataCl* pOwn = OwnData();
  if (!IsModeInputStep(info) || pContext == nullptr || pOwn == nullptr) return;
  const int nResult = JudgeAnswer(*pOwn);
  if (nResult == 0) return;
  pOwn->CancelFloorConnectReq();
  if (nResult == 1) {
    // Result 1 guarantees that m_pInfo is not null, since JudgeAnswer tests it before decoding.
    pOwn->SetUserFolder(pOwn->m_pInfo->m_OwnActor.m_Name);
    HandPlayPart(*pOwn);
    if (CPlaySessionCl* pSession = pContext->m_pPlaySession) {
      pSession->CommitFloor();
      // The answer names the floor the character stands on.
      pSession->m_dwFloorId = pOwn->m_pInfo->m_FloorDesc.dwFloorId;
    }
    RequestPlayMainMode(info.m_pTaskSys);
  } else {
    // The negative results differ only in this log line; they are all handled the same way below.
    Log("Error, floor connect failed (%d)\n", nResult);
    if (pContext->m_pPlaySession != nullptr) pContext->m_pPlaySession->Clear();
    if (CNetContextCl* pNet = GetNetContext()) pNet->CloseAll();
    pContext->SetErrorParam(1);
    pContext->EnterErrorMode(true);
  }
  Kill(KILL_NOW);
}
