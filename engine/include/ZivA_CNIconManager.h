// The registry of icon sets: sets under integer ids, device events passed on,
// and the use stamp advanced at every update.
#pragma once

#include "DX9_CNDxDeviceObj.h"
#include "ZivA_CNIconSet.h"
#include "ZivA_TNIdRegistry.h"

namespace qvk {

constexpr int NICONSET_ID_NONE = 0;

class CNIconManager : public CNDxDeviceObj {
 public:
  explicit CNIconManager(CNDxGraphics* pGraphics) : CNDxDeviceObj(pGraphics) {}
  ~CNIconManager() override;
  const char* GetTypeName() const override { return "IconManager"; }
  HRESULT OnCreateDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnResetDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnLostDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) override;
  // Advances the frame stamp and decodes every set's queued icons.
  virtual void Update();

  // The id the set is registered under; 0 when refused.
  int AddIconSet(int nIconSetID, const TNref_ptr<CNIconSet>& pIconSet);
  CNIconSet* GetIconSet(int nIconSetID) const { return m_Sets.Find(nIconSetID); }
  // Drops the icons and pages of every set.
  void FlushAllCaches();
  void ReleaseAll() { m_Sets.Clear(); }

  uint32_t GetFrameCounter() const { return m_Sets.GetFrame(); }
  void SetFrameCounter(uint32_t dwFrame) { m_Sets.SetFrame(dwFrame); }

 private:
  TNIdRegistry<CNIconSet> m_Sets;
};

}  // namespace qvk
