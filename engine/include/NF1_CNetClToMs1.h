// The master-server module; its frame messages are handled by the controller.
#pragma once

#include "NF1_CNetModBase.h"

namespace qvk {

class CNNetClToMs1 : public CNNetModBase<t_NNetUserClToMs> {
 public:
  void OnNetClose(t_NNetUserBase* pUser) override;
  void ReceiveDataFuncCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize) override;
  using CNNetModBase1::Create;
  // The master link has exactly two users (the server and the own).
  bool Create(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl);
};

}  // namespace qvk
