// Objects registered under {CRC of a key text, the text}, compared on the CRC
// first: the caches that share what they load by name. Shared requests use
// the plain key; unshared ones a key numbered by a process-wide counter.
#pragma once

#include <Sys_ExNameCRC.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

template <class T>
class TNamedRegistry {
 public:
  using t_Key = std::pair<uint32_t, std::string>;

  // The key of the text; unshared: "<text>-<n>" with n the counter raised first.
  static t_Key MakeKey(std::string text, bool bShared, uint32_t* pUniqueNo) {
    if (!bShared) text += "-" + std::to_string(++*pUniqueNo);
    return {CalcCRCHashVal(text.c_str()), text};
  }

  T* Find(const t_Key& key) const {
    const auto found = m_Map.find(key);
    return found == m_Map.end() ? nullptr : found->second;
  }
  void Add(const t_Key& key, T* pObject) { m_Map[key] = pObject; }
  // Forgets the first key of the object.
  void Remove(const T* pObject) {
    for (auto it = m_Map.begin(); it != m_Map.end(); ++it) {
      if (it->second == pObject) {
        m_Map.erase(it);
        return;
      }
    }
  }
  // The key text of the object; empty when not registered.
  std::string KeyOf(const T* pObject) const {
    for (const auto& [key, object] : m_Map)
      if (object == pObject) return key.second;
    return {};
  }
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const auto& [key, object] : m_Map) visit(object);
  }
  void Clear() { m_Map.clear(); }
  size_t Size() const { return m_Map.size(); }

 private:
  std::map<t_Key, T*> m_Map;
};
