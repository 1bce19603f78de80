// Definitions fetched on demand, by id: a caller requires an id before it
// shows what the id names, the pump asks the server for the ids not yet
// known (CDefRequestQueue), and the first definition received for an id
// stands until the cache is cleared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "CDefRequestQueue.h"

template <class T>
class TDefCache {
 public:
  explicit TDefCache(uint16_t ushRequestType) : m_Requests(ushRequestType) {}

  // Queues the id when it is neither cached nor pending; always true.
  bool Require(uint32_t dwId) {
    if (m_Cache.count(dwId) == 0) m_Requests.Add(dwId);
    return true;
  }
  const T* Find(uint32_t dwId) const {
    auto it = m_Cache.find(dwId);
    return it != m_Cache.end() ? it->second.get() : nullptr;
  }
  // The per-frame pump.
  void Update() { m_Requests.Update(); }
  void Clear() {
    m_Cache.clear();
    m_Requests.Clear();
  }
  CDefRequestQueue& Requests() { return m_Requests; }

 protected:
  T* FindMutable(uint32_t dwId) {
    auto it = m_Cache.find(dwId);
    return it != m_Cache.end() ? it->second.get() : nullptr;
  }
  // Keeps a definition just received (its answer noted); an id already
  // cached keeps its first definition.
  void Store(uint32_t dwId, std::unique_ptr<T> pDef) {
    if (pDef == nullptr || m_Cache.count(dwId) != 0) return;
    m_Requests.MarkAnswered(dwId);
    m_Cache.emplace(dwId, std::move(pDef));
  }

 private:
  std::map<uint32_t, std::unique_ptr<T>> m_Cache;
  CDefRequestQueue m_Requests;
};
