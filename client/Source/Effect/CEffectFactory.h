// Turns effect data into running objects: a control object for an effect
// id, and (in the client's factory) an element object for one element
// source. Holds the draw handler of each element type.
#pragma once

#include "CEffectCtrlObj.h"
#include "CEffectObj.h"

#include <cstdint>
#include <map>

class CEffectSrcManager;
class CEffectSrcParam;
class CEffectSystem;

class CEffectFactory {
 public:
  CEffectFactory() = default;
  virtual ~CEffectFactory() = default;
  CEffectFactory(const CEffectFactory&) = delete;
  CEffectFactory& operator=(const CEffectFactory&) = delete;

  // A control object with one spawn entry per element of the effect; empty
  // for an id that is not loaded or before the links are set.
  virtual CEffectCtrlObjRef Create(uint32_t uEffectId);
  // One element object for the source; empty here.
  virtual CEffectObjRef CreateElement(const CEffectSrcParam* /*pSrc*/) { return {}; }

  bool SetLinks(CEffectSystem* pSystem, CEffectSrcManager* pSrcManager);
  // False for type 0 and for a type that already has a handler.
  bool RegisterDrawHandler(int32_t nType, EffectDrawFn fnDraw);
  // Null for a type without one.
  EffectDrawFn GetDrawHandler(int32_t nType) const;

  CEffectSrcManager* GetSrcManager() const { return m_pSrcManager; }
  CEffectSystem* GetSystem() const { return m_pSystem; }

 private:
  CEffectSrcManager* m_pSrcManager = nullptr;
  CEffectSystem* m_pSystem = nullptr;
  std::map<int32_t, EffectDrawFn> m_DrawHandlers;
};
