/*
 * Serves the client's GS link. Packets the base class does not refuse refresh the user's receive
 * time and no-answer count, and those it returns as NETMOD_RECV_OK are then handled by message
 * number. A closed link is reported to the net controller.
 */
#include "NF1_CNetClToGs1.h"

#include "NF1_CNetFrmCl.h"
#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"

namespace qvk {

bool CNNetClToGs1::Create(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl) {
  return CreateLink(param, pNetCtl);
}

void CNNetClToGs1::OnNetClose(t_NNetUserBase* pUser) {
  CNNetModBase1::OnNetClose(pUser);
  if (m_pNetCtl) m_pNetCtl->OnNetCloseGs();
}

void CNNetClToGs1::ReceiveDataFuncCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize) {
  int r = ReceiveDataFuncCall_Sub(pUser, pData, iSize);
  // A refused packet must not count as a sign of life.
  if (r == NETMOD_RECV_REFUSED) return;
  auto* pGsUser = static_cast<t_NNetUserClToGs*>(pUser);
  pGsUser->m_dwLastRecvTime = timeGetTime();
  pGsUser->m_iNoAnswerCnt = 0;
  if (r == NETMOD_RECV_OK) HandleFrameMessage(pGsUser, pData, iSize);
}

void CNNetClToGs1::HandleFrameMessage(t_NNetUserClToGs* pUser, const BYTE* pData, int iSize) {
  switch (NGetLE16(pData + 1)) {
    case 1: {
      NASSERT(10 == iSize);
      // A 1 in byte 9 asks for an echo. The answer carries 0 there, so the same rule would not
      // answer it again.
      if (iSize < 10 || pData[9] != 1) return;
      BYTE echo[10];
      NPutFrameHead(echo, 1, 10);
      echo[9] = 0;
      AnswerUser(pUser, echo);
      return;
    }
    case 3:
      if (m_pNetCtl) m_pNetCtl->PostError(NETFRMCL1_ERR_GS_SYNC);
      return;
    case 5:
      SetAnswer(NGetLE32(pData + 5), nullptr, 0);
      return;
    case 48: {
      BYTE ack[NNETMSG_MIN_SIZE];
      if (TakeErrorNotice(pData, iSize, ack)) AnswerUser(pUser, ack);
      return;
    }
    default:
      return;
  }
}

}  // namespace qvk
