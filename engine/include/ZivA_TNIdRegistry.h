// The registry the font and icon managers share: objects under integer ids
// held through counted references, automatic ids from a reserved range, and
// the frame counter that stamps what a frame used.
#pragma once

#include "Sys_CustomAssert.h"
#include "Sys_TNref_ptr.h"

#include <cstdint>
#include <map>

namespace qvk {

constexpr int NREGISTRY_ID_AUTO = 65536;        // asks for an automatic id
constexpr int NREGISTRY_ID_AUTO_FIRST = 65537;  // first of the automatic range
constexpr int NREGISTRY_ID_AUTO_LAST = 131071;  // last of the automatic range

template <class T>
class TNIdRegistry {
 public:
  // Registers the object and sets its id; the id, or 0 when refused. Id 0 is
  // the caller's to refuse.
  int Add(int nId, const TNref_ptr<T>& pObj) {
    if (nId == NREGISTRY_ID_AUTO) {
      nId = GetFreeId();
      if (nId == 0) return 0;
    } else if (nId >= NREGISTRY_ID_AUTO_FIRST && nId <= NREGISTRY_ID_AUTO_LAST) {
      NASSERT_MSG(false, "この範囲のＩＤは予約済みです");
      return 0;
    }
    if (m_Map.count(nId) != 0) {
      NASSERT(m_Map.count(nId) == 0);
      return 0;
    }
    if (pObj) pObj->SetId(nId);
    auto pr = m_Map.emplace(nId, pObj);
    NASSERT(pr.second == true);
    return nId;
  }
  // The object under the id, or null.
  T* Find(int nId) const {
    auto it = m_Map.find(nId);
    return it == m_Map.end() ? nullptr : it->second.Get();
  }
  bool Contains(int nId) const { return m_Map.count(nId) != 0; }
  // Calls `use` on every object in id order.
  template <class Use>
  void ForEach(Use use) const {
    for (const auto& [nId, pObj] : m_Map) {
      if (pObj) use(*pObj);
    }
  }
  // Calls one operation with the same arguments on every object in id order.
  template <class Result, class... Params, class... Args>
  void CallEach(Result (T::*operation)(Params...), Args... args) const {
    ForEach([&](T& obj) { (obj.*operation)(args...); });
  }
  // Drops every reference.
  void Clear() { m_Map.clear(); }
  // The next frame's stamp: 1, 2, … 4294967295, then 1 again; never 0.
  uint32_t NextFrame() {
    m_dwFrame = m_dwFrame == UINT32_MAX ? 1 : m_dwFrame + 1;
    return m_dwFrame;
  }
  uint32_t GetFrame() const { return m_dwFrame; }
  void SetFrame(uint32_t dwFrame) { m_dwFrame = dwFrame; }

 private:
  // Hands the range out once in order, then reuses the lowest free id.
  int GetFreeId() {
    if (m_nNextId != 0) {
      const int nId = m_nNextId;
      m_nNextId = nId == NREGISTRY_ID_AUTO_LAST ? 0 : nId + 1;
      return nId;
    }
    for (int nId = NREGISTRY_ID_AUTO_FIRST; nId <= NREGISTRY_ID_AUTO_LAST; ++nId) {
      if (m_Map.count(nId) == 0) return nId;
    }
    return 0;
  }

  std::map<int, TNref_ptr<T>> m_Map;
  uint32_t m_dwFrame = 0;
  int m_nNextId = NREGISTRY_ID_AUTO_FIRST;
};

}  // namespace qvk
