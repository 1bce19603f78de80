#include "Sys_CNAllPurposeDataMap.h"

#include "Sys_CustomAssert.h"

namespace qvk {

bool CNAllPurposeDataMap::Register(int32_t nID, const Ref& ref) {
  if (IsRegisted(nID)) {
    NASSERT(!IsRegisted(nID));
    return false;
  }
  m_Map.emplace(nID, ref);
  return true;
}

CNAllPurposeDataMap::Ref CNAllPurposeDataMap::Take(int32_t nID) {
  auto node = m_Map.extract(nID);
  if (node.empty()) return Ref();
  return std::move(node.mapped());
}

// The entries are let go after the map is empty, so a destructor that looks
// at the map sees a consistent one.
void CNAllPurposeDataMap::Clear() {
  std::map<int32_t, Ref> old;
  old.swap(m_Map);
}

bool CNAllPurposeDataMap::IsRegisted(int32_t nID) const {
  return m_Map.contains(nID);
}

}  // namespace qvk
