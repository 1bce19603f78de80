// A gate NPC: its size class (how many lattice rows its area spans), its
// kind (which effect it shows) and the words the server sends with it.
#pragma once

#include "CActorExtParamCl.h"

class CNpcGateParamCl : public CActorExtParamCl {
 public:
  static constexpr uint32_t kKind = KIND_GATE;
  explicit CNpcGateParamCl(CActorCl* pOwner) : CActorExtParamCl(pOwner, kKind) {}

  // The gate's effect for kinds 1-16; 0 for any other kind.
  static uint32_t GetEffectId(uint32_t dwGateKind);
  // The draw scale of a size class.
  static float GetScale(int32_t nSizeClass);
  // The gate's effect (kinds 1-16) on the owner's holder 0, at the gate,
  // widened by the effect scale and drawn even when effects are off.
  void StartEffect() const;

  uint32_t m_dwWord1 = 0xFFFFFFFFu;
  int32_t m_nSizeClass = 0;
  uint32_t m_dwGateKind = 0;
  float m_fEffectScale = 1.0f;
  int32_t m_nWord2 = 0;
  uint32_t m_dwWord4 = 0;
  uint32_t m_dwWord5 = 0;
  uint32_t m_dwWord6 = 0;
  int32_t m_nWord3 = 0;
  uint8_t m_byGateByte = 0;
  uint32_t m_dwCreated = 0;
  uint32_t m_dwWord7 = 0;
};
