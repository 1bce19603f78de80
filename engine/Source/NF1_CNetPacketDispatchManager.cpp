/*
 * Routes a packet to the handler registered for its type. Two separate maps serve the two Dispatch
 * forms, which share one lookup and differ in the arguments they pass. An entry may also ask for a
 * trace call before its handler runs.
 */
#include "NF1_CNetPacketDispatchManager.h"

#include <cstring>

#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNNetPacketDispatchManager::~CNNetPacketDispatchManager() {
  m_Map1.clear();
  m_Map2.clear();
}

void CNNetPacketDispatchManager::OnTrace(WORD, const char*) {}

void CNNetPacketDispatchManager::OnTrace2(WORD, const char*) {}

int CNNetPacketDispatchManager::CallHandler(CNNetPacketHandler* pHandler, UINT_PTR a, const void* pPacket,
                                            UINT_PTR c, UINT_PTR d) {
  return pHandler->Handle(a, pPacket, c, d);
}

int CNNetPacketDispatchManager::CallHandler2(CNNetPacketHandler* pHandler, UINT_PTR a, const void* pPacket) {
  // The short form has no further arguments, so the handler receives zeros for them.
  return pHandler->Handle(a, pPacket, 0, 0);
}

// Null means that no handler can be called: the packet is null, its type is unknown or its entry
// has no handler.
const CNNetPacketDispatchManager::t_Entry* CNNetPacketDispatchManager::Find(
    const std::map<WORD, t_Entry>& map, const void* pPacket) {
  if (!pPacket) return nullptr;
  // The engine's own messages end after the number: only the type is read.
  const WORD ushType = t_NNetMessangerData::GetType(pPacket);
  NASSERT(ushType >= 1 && ushType <= 65434);
  auto it = map.find(ushType);
  if (it == map.end() || !it->second.m_pHandler) return nullptr;
  return &it->second;
}

bool CNNetPacketDispatchManager::Dispatch(UINT_PTR a, const void* pPacket, UINT_PTR c, UINT_PTR d) {
  const t_Entry* pEntry = Find(m_Map1, pPacket);
  if (!pEntry) return false;
  if (pEntry->m_dwFlags & ENTRY_FLG_TRACE) OnTrace(pEntry->m_pHandler->m_ushID, pEntry->m_strName.c_str());
  // The handler's result is dropped; true only says that a handler was found and called.
  CallHandler(pEntry->m_pHandler, a, pPacket, c, d);
  return true;
}

bool CNNetPacketDispatchManager::Dispatch2(UINT_PTR a, const void* pPacket) {
  const t_Entry* pEntry = Find(m_Map2, pPacket);
  if (!pEntry) return false;
  if (pEntry->m_dwFlags & ENTRY_FLG_TRACE) OnTrace2(pEntry->m_pHandler->m_ushID, pEntry->m_strName.c_str());
  CallHandler2(pEntry->m_pHandler, a, pPacket);
  return true;
}

}  // namespace qvk
