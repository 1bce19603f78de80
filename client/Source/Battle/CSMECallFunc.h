// A sprite-move event that calls a function at its start, at intervals and
// at its end.
#pragma once

#include "Battle/ISprMoveEventBase.h"

#include <cstdint>

class CSMECallFunc : public virtual CSMEDestroyBase {
 public:
  enum EPhase : int32_t { PHASE_START = 0, PHASE_INTERVAL = 1, PHASE_END = 2 };
  using Callback = void (*)(CSMECallFunc* pEvent, int32_t nPhase, uintptr_t first, uintptr_t second);

  CSMECallFunc(Callback pfn, uintptr_t first, uintptr_t second, float fDuration)
      : m_pfn(pfn), m_First(first), m_Second(second), m_fDuration(fDuration) {}

  void Update(float dt, CSprite2D* pNode, CSprite2DRoot* pHolder) override;

  Callback m_pfn;
  uintptr_t m_First;
  uintptr_t m_Second;
  float m_fDuration;  // 0 or less: never ends by time
  float m_fElapsed = 0.0f;
  float m_fInterval = 0.0f;  // 0 none, below 0 every update
  float m_fAccumulator = 0.0f;
  float m_fRepeat = 0.0f;  // 0: the interval call happens once

 private:
  void Call(int32_t nPhase) {
    if (m_pfn != nullptr) m_pfn(this, nPhase, m_First, m_Second);
  }
};
