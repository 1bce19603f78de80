// Recently used names, most recent first, unique without regard to case,
// optionally limited in number (the chat's reply partners).
#pragma once

#include <cstdint>
#include <list>
#include <string>

class CNameHistory {
 public:
  // Keeps max(n, 0) as the limit (0: none); a positive limit drops the
  // entries behind it.
  void SetMaxCount(int n);
  // Puts the name at the front, dropping an entry of the same name and, at
  // the limit, the oldest; an empty name does nothing.
  void Add(const std::u16string& strName, uint32_t dwValue);
  // The most recent name; empty when there is none.
  std::u16string GetFront() const;
  size_t GetCount() const { return m_Entries.size(); }
  // Every entry, most recent first: name and value.
  template <class F>
  void ForEach(F&& f) const {
    for (const t_Entry& entry : m_Entries) f(entry.m_strName, entry.m_dwValue);
  }
  void Clear() { m_Entries.clear(); }

 private:
  struct t_Entry {
    std::u16string m_strName;
    uint32_t m_dwValue;
  };
  void KeepFirst(size_t n);

  std::list<t_Entry> m_Entries;
  int m_iMaxCount = 0;
};

using CRecentNameList = CNameHistory;
