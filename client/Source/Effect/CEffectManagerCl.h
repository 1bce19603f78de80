// The game's front door to the effects: starts an effect by id at two
// position sources, steps every effect once a frame and hands out the
// draw layers. Owns neither the system nor the factory (the game context
// does), but terminates the system when it ends.
#pragma once

#include "CEffectCtrlObj.h"
#include "CEffectPosParam.h"
#include "CEffectSystem.h"
#include "ZSortDrawListPool.h"

#include <cstdint>

class CEffectFactoryCl;
class CEffectSystemCl;
class CEffectView;
namespace qvk {
class CNImageMap;
}

class CEffectManagerCl {
 public:
  CEffectManagerCl() = default;
  virtual ~CEffectManagerCl();
  CEffectManagerCl(const CEffectManagerCl&) = delete;
  CEffectManagerCl& operator=(const CEffectManagerCl&) = delete;

  // False (nothing changed) for a null system, else the system's start.
  bool Init(CEffectSystemCl* pSystem, CEffectFactoryCl* pFactory, uint8_t bDrawOn, qvk::CNImageMap* pImageMap,
            EffectElemHook fnStart, EffectElemStepHook fnStep);
  // Clears the effects and terminates the system.
  void Term();
  // One frame of every effect.
  virtual void Update();
  virtual void Draw(IDirect3DDevice9* pDevice, const CEffectView* pView);
  virtual ZSortDrawListPool* DrawSorted(IDirect3DDevice9* pDevice, const CEffectView* pView);
  void ClearEffects();
  // The started effect (the system holds its own reference); empty for an
  // id that names no effect or a manager without a system. Catch-up frames
  // above 0 run at once on the effect's first step.
  CEffectCtrlObjRef StartEffect(uint32_t uEffectId, const CEffectPosParamRef& pos,
                                const CEffectPosParamRef& pos2, uint8_t bCameraCtrl, int32_t nCatchUp);

  CEffectSystemCl* GetSystem() const { return m_pSystem; }

 private:
  CEffectSystemCl* m_pSystem = nullptr;
  CEffectFactoryCl* m_pFactory = nullptr;
};
