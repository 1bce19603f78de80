// The own party's open loot lotteries by number and the party's member ids
// (each once, in the order they came), which every lottery lists with
// their choices.
#pragma once

#include "CLotItemCl.h"

#include <cstdint>
#include <map>
#include <vector>

class CLotItemListCl {
 public:
  // A new id joins the list and every lottery (not chosen).
  void AddMemberId(uint64_t qwId);
  // The id leaves the list and every lottery.
  void RemoveMemberId(uint64_t qwId);
  // Every lottery goes; the member ids stay.
  void Clear();
  static t_LotEntry* FindEntry(CLotItemCl& lot, uint64_t qwId);

  const std::vector<uint64_t>& MemberIds() const { return m_MemberIds; }
  const std::map<uint32_t, CLotItemCl>& Lotteries() const { return m_Lots; }

 private:
  std::vector<uint64_t> m_MemberIds;
  std::map<uint32_t, CLotItemCl> m_Lots;
};
