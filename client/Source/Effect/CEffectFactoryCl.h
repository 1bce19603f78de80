// The client's effect factory: builds an element object for each of the 35
// element types with its class's run-time parameters and callbacks, its
// type's rectangle callback and draw handler.
#pragma once

#include "CEffectFactoryCommon.h"

class CEffectFactoryCl : public CEffectFactoryCommon {
 public:
  // Empty for a null source, a type outside 1 to 35 or a source of another
  // class than its type's.
  CEffectObjRef CreateElement(const CEffectSrcParam* pSrc) override;
  // Enters the draw handler table once, in its order; true.
  bool RegisterDrawHandlers();
};
