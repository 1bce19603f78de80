#include "RecvPacketClToGs.h"

#include "ActorNetHandlers.h"
#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToGs.h"
#include "CNetContextCl.h"
#include "GameNetHandlers.h"
#include "RecvOwnCharaData.h"
#include "t_NetTrafficStat.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_CNInfinityLoopException.h>
#include <Sys_ExLogFile.h>

#include <utility>

namespace {

// The handler of a message by its type; false when the type has none.
bool Handle(const uint8_t* pMsg, size_t uSize) {
  using Handler = void (*)(const uint8_t*, size_t);
  static const std::pair<uint16_t, Handler> kHandlers[] = {
      {59, RecvActorAppear},        {63, RecvActorIdList},    {64, RecvActorStatus},
      {65, RecvActorFlag},          {67, RecvMoveRes},        {361, RecvActorPosSync},
      {363, RecvActorKnown},
      {138, RecvRestrictionNotice}, {178, RecvOwnCharaData},  {282, RecvQuestResult},
      {283, RecvFriendListOp},      {286, RecvFriendState},   {312, RecvHelpTrigger},
      {338, RecvWindowCommand},     {339, RecvPendingSelect}, {423, RecvSkitStart},
  };
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(pMsg);
  for (const auto& [ushHandled, pfnHandler] : kHandlers) {
    if (ushHandled != ushType) continue;
    pfnHandler(pMsg, uSize);
    return true;
  }
  return false;
}

}  // namespace

bool RecvPacketClToGs(qvk::t_NNetUserBase* pLink, const void* pMsg, int iSize, int iWireSize) {
  CNetContextCl* pContext = GetNetContext();
  if (pContext == nullptr) return true;
  if (pContext->m_pStatGs != nullptr)
    pContext->m_pStatGs->CountRecv(static_cast<uint32_t>(iSize), static_cast<uint32_t>(iWireSize));
  CGameNetClToGs* pGameNet = pContext->m_pGameNet;
  if (pGameNet != nullptr &&
      pGameNet->m_pDispatch->Dispatch(reinterpret_cast<UINT_PTR>(pLink), pMsg, static_cast<UINT_PTR>(iSize),
                                      static_cast<UINT_PTR>(iWireSize)))
    return true;
  const auto* p = static_cast<const uint8_t*>(pMsg);
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(p);
  if (iSize < static_cast<int>(sizeof(qvk::t_NNetMessangerData)) || qvk::NGetLE16(p + 3) != iSize) {
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "game server: message %u of %d bytes dropped (header or size)\n",
                    ushType, iSize);
    return true;
  }
  try {
    Handle(p, static_cast<size_t>(iSize));
  } catch (const CNInfinityLoopException& e) {
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "game server: message %u dropped, record run without end (%s:%d)\n",
                    ushType, e.m_pszFile, e.m_nLine);
  }
  return true;
}
