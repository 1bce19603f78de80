/*
 * Maps a gate's kind to an effect id and its size class to a draw scale, and starts the effect on
 * the owner.
 */
#include "CNpcGateParamCl.h"

#include "CActorCl.h"

uint32_t CNpcGateParamCl::GetEffectId(uint32_t dwGateKind) {
  // Kind k reads entry k - 1: kind 8 gives 1500097, kind 16 gives 1500199.
  static const uint32_t kEffects[16] = {1500000, 1500001, 1500002, 1500003, 1500004, 1500005,
                                        1500006, 1500097, 1500098, 1500099, 1500100, 1500101,
                                        1500102, 1500198, 1500600, 1500199};
  return dwGateKind >= 1 && dwGateKind <= 16 ? kEffects[dwGateKind - 1] : 0;
}

float CNpcGateParamCl::GetScale(int32_t nSizeClass) {
  // Classes outside the two tested groups, such as 2, 3 or 6, keep scale 1.
  if (nSizeClass >= -1 && nSizeClass <= 1) return 1.0f / 3.0f;
  if (nSizeClass == 4 || nSizeClass == 5) return 5.0f / 3.0f;
  return 1.0f;
}

void CNpcGateParamCl::StartEffect() const {
  const uint32_t dwEffect = GetEffectId(m_dwGateKind);
  if (dwEffect == 0 || m_pOwner == nullptr) return;
  m_pOwner->StartEffect(0, dwEffect, false, 1, 0, qvk::CNVec3(0.0f, 24.0f, 0.0f),
                        qvk::CNVec3(m_fEffectScale, 1.0f, m_fEffectScale), 1);
}
