/*
 * Gives a connecting peer a heap record in its user-data slot, logs its address, and frees the
 * record when the peer disconnects. Two templates do this for both links, casting to the link's
 * own user type to reach the slot. The send hooks count a message's size and then pass the message
 * to the dispatch manager, skipping whichever of the two is absent.
 */
#include "NetLinkCallbacks.h"

#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToGs.h"
#include "CNNetPacketDispatchManagerClToMs.h"
#include "CNetContextCl.h"
#include "t_NetTrafficStat.h"

#include <NF1_CNetFrmCl.h>
#include <NF1_CNetUserClToX.h>
#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>

#include <string>

namespace {

// What a peer keeps in its user-data slot while it is connected.
struct t_NetPeerRecord {
  qvk::t_NNetUserBase* m_pPeer;
};

constexpr int kAddressMax = 255;

void LogPeerAddress(const qvk::t_NNetUserBase* pUser) {
  const qvk::CNNetUserSys* pSys = pUser->GetUserSys();
  if (pSys == nullptr) return;
  // inet_ntoa returns a buffer that a later call overwrites, so the text is copied at once.
  std::string address = inet_ntoa(pSys->m_TcpAddr.sin_addr);
  if (address.size() > kAddressMax) address.resize(kAddressMax);
  const std::u16string wide(address.begin(), address.end());
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  if (pLog == nullptr) return;
  if (pSys->m_tySysType == qvk::NETUSERSYS_TYPE_SV)
    pLog->PrintfW(u"サーバーのIP[%s]\n", wide.c_str());
  else
    pLog->PrintfW(u"接続されたユーザーのIP[%s]\n", wide.c_str());
}

template <class USER>
void AttachPeer(qvk::t_NNetUserBase* pUser, bool bAttach) {
  auto* pPeer = static_cast<USER*>(pUser);
  // A filled slot keeps its record, so a second connect does not leak the first one.
  if (bAttach && pPeer->m_pvoData == nullptr) pPeer->SetData(new t_NetPeerRecord{pUser});
  LogPeerAddress(pUser);
}

template <class USER>
void DetachPeer(qvk::t_NNetUserBase* pUser) {
  auto* pPeer = static_cast<USER*>(pUser);
  // The slot must hold nothing but a t_NetPeerRecord. Deleting null does nothing, which covers
  // peers that never got a record.
  delete static_cast<t_NetPeerRecord*>(pPeer->m_pvoData);
  pPeer->SetData(nullptr);
}

uint32_t MessageSize(const void* pMsg) {
  // The size is the little-endian 16-bit value at bytes 3 and 4: 1C 00 gives 28.
  return qvk::NGetLE16(static_cast<const uint8_t*>(pMsg) + 3);
}

}  // namespace

void OnConnectClToGs(qvk::t_NNetUserBase* pUser) {
  const CNetContextCl* pContext = GetNetContext();
  const qvk::CNNetClToGs1* pGs = pContext != nullptr ? pContext->GetNetClToGs() : nullptr;
  // With more than two users on the link the peer gets no record, but its address is still logged.
  AttachPeer<qvk::t_NNetUserClToGs>(pUser, pGs == nullptr || pGs->GetNetSys()->GetUserNum() <= 2);
}

void OnDisconnectClToGs(qvk::t_NNetUserBase* pUser) {
  DetachPeer<qvk::t_NNetUserClToGs>(pUser);
}

void OnConnectClToMs(qvk::t_NNetUserBase* pUser) {
  AttachPeer<qvk::t_NNetUserClToMs>(pUser, true);
}

void OnDisconnectClToMs(qvk::t_NNetUserBase* pUser) {
  DetachPeer<qvk::t_NNetUserClToMs>(pUser);
}

bool SendHookClToGs(qvk::t_NNetUserBase* pMyUser, const void* pMsg) {
  CNetContextCl* pContext = GetNetContext();
  if (pContext == nullptr) return true;
  if (pContext->m_pStatGs != nullptr) pContext->m_pStatGs->CountSent(MessageSize(pMsg));
  if (pContext->m_pGameNet != nullptr && pContext->m_pGameNet->m_pDispatch != nullptr)
    pContext->m_pGameNet->m_pDispatch->Dispatch2(reinterpret_cast<UINT_PTR>(pMyUser), pMsg);
  return true;
}

bool SendHookClToMs(qvk::t_NNetUserBase* pMyUser, const void* pMsg) {
  CNetContextCl* pContext = GetNetContext();
  if (pContext == nullptr) return true;
  if (pContext->m_pStatMs != nullptr) pContext->m_pStatMs->CountSent(MessageSize(pMsg));
  if (pContext->m_pDispatchMs != nullptr)
    pContext->m_pDispatchMs->Dispatch2(reinterpret_cast<UINT_PTR>(pMyUser), pMsg);
  return true;
}

int OnNotifyNet(UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR) {
  return 0;
}
