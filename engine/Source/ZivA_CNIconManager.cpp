#include "ZivA_CNIconManager.h"

namespace qvk {

int CNIconManager::AddIconSet(int nIconSetID, const TNref_ptr<CNIconSet>& pIconSet) {
  if (nIconSetID == NICONSET_ID_NONE) {
    NASSERT(nIconSetID != NICONSET_ID_NONE);
    return 0;
  }
  return m_Registry.Add(nIconSetID, pIconSet);
}

}  // namespace qvk
