/*
 * Both look-ups ask for the game context afresh on each call and cache nothing, so callers must
 * expect null.
 */
#include "EffectContext.h"

#include "CGameContextCl.h"

CEffectManagerCl* GetEffectManager() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pEffectManager : nullptr;
}

CEffectSrcManager* GetEffectSrcManager() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pEffectSrcManager : nullptr;
}
