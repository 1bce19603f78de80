// Every live file handle of one file system, so that handles still held at
// its end show up.
#pragma once

#include <cstddef>
#include <unordered_set>

namespace qvk {

class CNFileHandle;

class CNFileHandleList {
 public:
  // False when the handle was registered already.
  bool Register(CNFileHandle* pHandle) { return m_List.insert(pHandle).second; }
  // False when the handle was not registered.
  bool Unregister(CNFileHandle* pHandle) { return m_List.erase(pHandle) != 0; }
  bool IsRegisted(CNFileHandle* pHandle) const { return m_List.count(pHandle) != 0; }
  size_t size() const { return m_List.size(); }

 private:
  std::unordered_set<CNFileHandle*> m_List;
};

}  // namespace qvk
