#include "ZivA_CNIconManager.h"

#include "DX9_CNDxGraphics.h"

namespace qvk {

CNIconManager::~CNIconManager() {
  ReleaseAll();
}

int CNIconManager::AddIconSet(int nIconSetID, const TNref_ptr<CNIconSet>& pIconSet) {
  if (nIconSetID == NICONSET_ID_NONE) {
    NASSERT(nIconSetID != NICONSET_ID_NONE);
    return 0;
  }
  return m_Sets.Add(nIconSetID, pIconSet);
}

void CNIconManager::Update() {
  const uint32_t dwStamp = m_Sets.NextFrame();
  m_Sets.ForEach([dwStamp](CNIconSet& set) {
    set.SetUseStamp(dwStamp);
    set.FlushPendingIcons();
  });
}

void CNIconManager::FlushAllCaches() {
  m_Sets.ForEach([](CNIconSet& set) { set.FlushCache(); });
}

HRESULT CNIconManager::OnCreateDevice(CNDxGraphics* pGraphics) {
  m_Sets.CallEach(&CNIconSet::OnCreateDevice, pGraphics->m_pd3dDevice);
  return 0;
}

HRESULT CNIconManager::OnResetDevice(CNDxGraphics* pGraphics) {
  m_Sets.CallEach(&CNIconSet::OnResetDevice, pGraphics->m_pd3dDevice);
  return 0;
}

HRESULT CNIconManager::OnLostDevice(CNDxGraphics* pGraphics) {
  m_Sets.CallEach(&CNIconSet::OnLostDevice, pGraphics->m_pd3dDevice);
  return 0;
}

HRESULT CNIconManager::OnDestroyDevice(CNDxGraphics* pGraphics) {
  m_Sets.CallEach(&CNIconSet::OnDestroyDevice, pGraphics->m_pd3dDevice);
  return 0;
}

}  // namespace qvk
