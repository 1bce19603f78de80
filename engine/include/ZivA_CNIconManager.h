// The registry of icon sets: sets under integer ids, device events passed on,
// and the use stamp advanced at every update.
#pragma once

#include "ZivA_CNIconSet.h"
#include "ZivA_TNDeviceObjRegistry.h"

namespace qvk {

constexpr int NICONSET_ID_NONE = 0;

class CNIconManager : public TNDeviceObjRegistry<CNIconSet> {
 public:
  explicit CNIconManager(CNDxGraphics* pGraphics) : TNDeviceObjRegistry(pGraphics) {}
  const char* GetTypeName() const override { return "IconManager"; }
  // Advances the frame stamp and decodes every set's queued icons.
  virtual void Update() { StampFrame(&CNIconSet::FlushPendingIcons); }

  // The id the set is registered under; 0 when refused.
  int AddIconSet(int nIconSetID, const TNref_ptr<CNIconSet>& pIconSet);
  CNIconSet* GetIconSet(int nIconSetID) const { return m_Registry.Find(nIconSetID); }
  // Drops the icons and pages of every set.
  void FlushAllCaches() { m_Registry.CallEach(&CNIconSet::FlushCache); }
};

}  // namespace qvk
