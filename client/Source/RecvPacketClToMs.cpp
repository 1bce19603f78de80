#include "RecvPacketClToMs.h"

#include "CNNetPacketDispatchManagerClToMs.h"
#include "CNetContextCl.h"
#include "t_NetTrafficStat.h"

#include <NF1_CNetFrmCl.h>
#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_ExLogFile.h>

#include <algorithm>

namespace {

constexpr uint16_t kCharaListRes = 54;

// The bytes kept of each answer; 0 for a type that is no answer. The
// character list keeps as many as its word at 12 gives.
uint32_t KeptBytes(uint16_t ushType) {
  switch (ushType) {
    case 52:
      return 96;
    case 56:
    case 58:
      return 12;
    case 60:
      return 112;
    case 62:
      return 1132;
    default:
      return 0;
  }
}

}  // namespace

bool RecvPacketClToMs(qvk::t_NNetUserBase* pLink, const void* pMsg, int iSize, int /*iWireSize*/) {
  CNetContextCl* pContext = GetNetContext();
  if (pContext == nullptr) return true;
  if (pContext->m_pStatMs != nullptr) pContext->m_pStatMs->CountRecv(static_cast<uint32_t>(iSize), 0);
  if (pContext->m_pDispatchMs != nullptr &&
      pContext->m_pDispatchMs->Dispatch(reinterpret_cast<UINT_PTR>(pLink), pMsg, static_cast<UINT_PTR>(iSize),
                                        0))
    return true;
  const auto* p = static_cast<const uint8_t*>(pMsg);
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(p);
  // The engine's own messages (9 bytes and up) carry no answer of the game.
  if (iSize < static_cast<int>(sizeof(qvk::t_NNetMessangerData))) return true;
  const bool bList = ushType == kCharaListRes;
  uint32_t dwKeep = bList ? (iSize >= 16 ? qvk::NGetLE32(p + 12) : 0) : KeptBytes(ushType);
  // An empty or short list still answers its request (with nothing kept),
  // which its reader then refuses at once.
  if (dwKeep == 0 && !bList) return true;
  if (dwKeep > static_cast<uint32_t>(iSize)) {
    // An answer shorter than its layout keeps what came; its reader checks
    // the size it was given.
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "master server: answer %u of %d bytes, %u expected\n", ushType,
                    iSize, dwKeep);
    dwKeep = static_cast<uint32_t>(iSize);
  }
  qvk::CNNetCtlCL1* pCtl = pContext->m_pNetCtl;
  qvk::CNNetModBase1::SetAnswer(pCtl != nullptr ? pCtl->GetNetClToMs() : nullptr, qvk::NGetLE32(p + 5), p,
                                dwKeep);
  return true;
}
