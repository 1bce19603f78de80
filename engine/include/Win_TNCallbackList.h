// An ordered list of callbacks (not owned) that is walked until one answers
// non-zero. The walk may add or remove callbacks, the running one included:
// a callback removed during the walk is not asked.
#pragma once

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <vector>

namespace qvk {

template <class T>
class TNCallbackList {
 public:
  // Appends a callback; false for null or one already in the list.
  bool AddCallback(T* pCallback) {
    NASSERT(pCallback != 0);
    if (pCallback == nullptr) return false;
    if (Contains(pCallback)) {
      NASSERT(0);
      return false;
    }
    m_Callbacks.push_back(pCallback);
    return true;
  }
  // Removes the callback; null or absent does nothing.
  void RemoveCallback(T* pCallback) {
    auto it = std::find(m_Callbacks.begin(), m_Callbacks.end(), pCallback);
    if (it != m_Callbacks.end()) m_Callbacks.erase(it);
  }
  // Asks each callback in order of adding; the first non-zero answer, else 0.
  template <class Ask>
  UINT Walk(Ask ask) const {
    const std::vector<T*> snapshot = m_Callbacks;
    for (T* pCallback : snapshot) {
      if (!Contains(pCallback)) continue;
      if (UINT answer = ask(pCallback)) return answer;
    }
    return 0;
  }
  size_t Count() const { return m_Callbacks.size(); }

 private:
  bool Contains(T* pCallback) const {
    return std::find(m_Callbacks.begin(), m_Callbacks.end(), pCallback) != m_Callbacks.end();
  }

  std::vector<T*> m_Callbacks;
};

}  // namespace qvk
