/*
 * Builds the root object of an effect from its loaded element list and keeps the table from
 * element type to draw handler. SetLinks has to come before Create, which otherwise returns an
 * empty reference. Elements themselves come from a derived factory, which the root calls later as
 * its entries fall due.
 */
#include "CEffectFactory.h"

#include "CEffectSrcManager.h"

CEffectCtrlObjRef CEffectFactory::Create(uint32_t uEffectId) {
  if (m_pSrcManager == nullptr || m_pSystem == nullptr) return {};
  const EffectElemList* pList = m_pSrcManager->Find(uEffectId);
  if (pList == nullptr) return {};
  CEffectCtrlObjRef ctrl(new CEffectCtrlObj(m_pSystem));
  ctrl->m_listSpawn.reserve(pList->size());
  for (const t_EffectElemEntry& e : *pList) {
    // The spawn count and the done mark keep their zero defaults, so each started effect has its
    // own progress while the element source is shared by reference.
    t_EffectSpawnEntry& spawn = ctrl->m_listSpawn.emplace_back();
    spawn.m_nStart = e.m_nStart;
    spawn.m_nMode = e.m_nMode;
    spawn.m_nCount = e.m_nCount;
    spawn.m_nInterval = e.m_nInterval;
    spawn.m_nInstances = e.m_nInstances;
    spawn.m_bVisible = e.m_bVisible != 0 ? 1 : 0;
    spawn.m_refSrc = e.m_refSrc;
  }
  return ctrl;
}

bool CEffectFactory::SetLinks(CEffectSystem* pSystem, CEffectSrcManager* pSrcManager) {
  m_pSystem = pSystem;
  m_pSrcManager = pSrcManager;
  return true;
}

bool CEffectFactory::RegisterDrawHandler(int32_t nType, EffectDrawFn fnDraw) {
  // Type 0 is refused, so it never gets a handler.
  if (nType == 0) return false;
  // An entry that is already there is not replaced by emplace.
  const auto [it, bAdded] = m_DrawHandlers.emplace(nType, fnDraw);
  return bAdded || it->second == nullptr;
}

EffectDrawFn CEffectFactory::GetDrawHandler(int32_t nType) const {
  const auto it = m_DrawHandlers.find(nType);
  // A type registered with a null handler and one never registered look the same to the caller.
  return it != m_DrawHandlers.end() ? it->second : nullptr;
}
