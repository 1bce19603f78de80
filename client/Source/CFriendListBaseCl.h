// One of the own character's two name lists (friends or refused players):
// entries in the server's order with the capacity the server allows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An entry: the on-line state (friend list only: 1 on line), the
// character's id (0 when only the name is known) and its name.
class CFriendListOneCl {
 public:
  uint32_t m_dwState = 0;
  uint64_t m_qwId = 0;
  std::u16string m_Name;
};

class CFriendListBaseCl {
 public:
  // -1 for id 0 or an id not in the list.
  int IndexById(uint64_t qwId) const;
  // The first entry of that name, ignoring case; -1 when none.
  int IndexByName(const std::u16string& name) const;
  CFriendListOneCl* At(int nIndex) const;
  // The entry's index by id, else by name; -1 when none.
  int Find(uint64_t qwId, const std::u16string& name) const;
  // The new entry's index (at the back), state 0; -1 when the memory cannot
  // be had.
  int Add(uint64_t qwId, const std::u16string& name);
  // Finds the entry by id, else by name; a found entry without an id takes
  // a non-zero one, and its name and state are replaced.
  bool Update(uint64_t qwId, const std::u16string& name, uint32_t dwState);
  // The removed entry's index (by id, else by name), -1 when none.
  int Remove(uint64_t qwId, const std::u16string& name);
  // Empties the list, then copies the other's capacity and entries.
  void CopyFrom(const CFriendListBaseCl& other);
  void Clear() { m_Entries.clear(); }
  size_t Count() const { return m_Entries.size(); }

  uint32_t m_dwCapacity = 0;

 private:
  std::vector<std::unique_ptr<CFriendListOneCl>> m_Entries;
};
