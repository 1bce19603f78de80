// The game-server module: answers the server's echo requests itself, turns
// its notices into controller errors and keeps each user's liveness data.
#pragma once

#include "NF1_CNetModBase.h"

namespace qvk {

class CNNetClToGs1 : public CNNetModBase<t_NNetUserClToGs> {
 public:
  void OnNetClose(t_NNetUserBase* pUser) override;
  void ReceiveDataFuncCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize) override;
  using CNNetModBase1::Create;
  // Creates with messenger size 32 and the link's retry settings.
  bool Create(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl);

 private:
  void HandleFrameMessage(t_NNetUserClToGs* pUser, const BYTE* pData, int iSize);
};

}  // namespace qvk
