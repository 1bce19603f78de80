/*
 * Serves the client's MS link: packets the base class does not refuse go to the net controller,
 * with a flag telling whether the result was NETMOD_RECV_OK, and a closed link is reported there
 * too.
 */
#include "NF1_CNetClToMs1.h"

#include "NF1_CNetFrmCl.h"
#include "Sys_CustomAssert.h"

namespace qvk {

bool CNNetClToMs1::Create(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl) {
  NASSERT_MSG(param.m_iNetUserNumMax == 2, "2と決まっている");
  return CreateLink(param, pNetCtl);
}

void CNNetClToMs1::OnNetClose(t_NNetUserBase* pUser) {
  CNNetModBase1::OnNetClose(pUser);
  if (m_pNetCtl) m_pNetCtl->OnNetCloseMs();
}

void CNNetClToMs1::ReceiveDataFuncCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize) {
  int r = ReceiveDataFuncCall_Sub(pUser, pData, iSize);
  if (r == NETMOD_RECV_REFUSED) return;
  if (m_pNetCtl) m_pNetCtl->ReceiveMs(pData, iSize, r == NETMOD_RECV_OK);
}

}  // namespace qvk
