/*
 * Drives the network context once per advancing step and passes its errors on to the game. Exec
 * updates the context, takes the posted error code and maps it with GameErrorOfNetError; a mapped
 * value of 0 is only logged, while others are also set on the game context.
 */
#include "CTaskNetFrmCl.h"

#include "CGameContextCl.h"
#include "CNetContextCl.h"

#include <Bas_GNStr.h>
#include <NF1_CFrmErr.h>
#include <NF1_CNetFrmCl.h>
#include <Sys_ExLogFile.h>

uint32_t CTaskNetFrmCl::GameErrorOfNetError(int nNetError) {
  switch (nNetError) {
    case 0:
    case 27:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 39:
      return 0;
    case 24:
      return 5;
    case 25:
      return 4;
    case 28:
      return 6;
    case 35:
      return 36;
    case 36:
      return 37;
    case 37:
      return 38;
    case 40:
      return 7;
    // Codes without a case of their own, such as 26 and 38, count as real errors and become 2.
    default:
      return 2;
  }
}

void CTaskNetFrmCl::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  CNetContextCl* pNet = GetNetContext();
  if (pNet == nullptr || !pNet->IsStarted() || pNet->m_pNetCtl == nullptr) return;
  pNet->Update();
  const int nNetError = pNet->m_pNetCtl->TakeErrorCode();
  if (nNetError == 0) return;
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  // For example, 28 becomes game error 6 and is set on the context, while 30 becomes 0 and leaves
  // only a warning in the log.
  const uint32_t dwGameError = GameErrorOfNetError(nNetError);
  if (dwGameError == 0) {
    qvk::NLogPrintf(pLog, "Warn: %s(%d)", qvk::NGetFrmErrText(nNetError), nNetError);
    return;
  }
  qvk::NLogPrintf(pLog, "%s: %s(%d)", qvk::NToString(u"ネットワークフレームエラー").c_str(),
                  qvk::NGetFrmErrText(nNetError), nNetError);
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(dwGameError);
}
