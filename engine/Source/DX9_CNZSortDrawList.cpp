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

namespace {

// How much of an entry's data the walk asks for ahead of its turn.
constexpr int kPrefetchLines = 4;

void PrefetchData(const void* pData) {
  const char* p = static_cast<const char*>(pData);
  for (int nLine = 0; nLine < kPrefetchLines; ++nLine) __builtin_prefetch(p + 64 * nLine);
}

}  // namespace

// An entry's call takes long enough for memory asked for one entry ahead to
// arrive in time: the data two entries ahead, then (the data being there by
// then) what the owner says it points to, one entry ahead.
int32_t CNZSortDrawList::Draw(uintptr_t argument) {
  const size_t nCount = m_Elements.size();
  for (size_t i = 0; i < nCount; ++i) {
    if (i + 2 < nCount) PrefetchData(m_Elements[i + 2].pData);
    if (m_fnPrefetch != nullptr && i + 1 < nCount) m_fnPrefetch(m_Elements[i + 1].pData);
    const Element& elm = m_Elements[i];
    NASSERT(elm.m_func != 0);
    if (elm.m_func == nullptr) continue;
    const int32_t result = elm.m_func(argument, elm.pData);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace qvk
