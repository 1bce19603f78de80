#include "DX9_CNZSortDrawList.h"

#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {

bool CNZSortDrawList::Create(int32_t n) {
  m_Elements.reserve(n > 0 ? size_t(n) : 0);
  m_Elements.clear();
  Clear();
  return true;
}

void CNZSortDrawList::Add(float z, NDrawListFunc func, void* pvoData) {
  NASSERT(func != 0);
  NASSERT(pvoData != 0);
  m_Elements.push_back({z, pvoData, func});
}

void CNZSortDrawList::Sort() {
  std::stable_sort(m_Elements.begin(), m_Elements.end(),
                   [](const Element& a, const Element& b) { return a.z > b.z; });
}

int32_t CNZSortDrawList::Draw(uintptr_t argument) {
  for (const Element& elm : m_Elements) {
    NASSERT(elm.m_func != 0);
    if (elm.m_func == nullptr) continue;
    const int32_t result = elm.m_func(argument, elm.pData);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace qvk
