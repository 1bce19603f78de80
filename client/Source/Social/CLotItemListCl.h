// The own party's open loot lotteries by number and the party's member ids
// (each once, in the order they came), which every lottery lists with
// their choices.
#pragma once

#include "CLotItemCl.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLotItemListCl {
 public:
  // A new id joins the list and every lottery (not chosen).
  void AddMemberId(uint64_t qwId);
  // The id leaves the list and every lottery.
  void RemoveMemberId(uint64_t qwId);
  // Every lottery and waiting notice goes; the member ids stay.
  void Clear();
  static t_LotEntry* FindEntry(CLotItemCl& lot, uint64_t qwId);
  CLotItemCl* Find(uint32_t dwNumber);
  // False (the lottery dropped) for a number already listed. The start text
  // (with bAnnounce) and the frame's row wait for the item's definition
  // when it is missing.
  bool AddLottery(const CLotItemCl& lot, bool bAnnounce);
  // The lottery ends with its text (none for value -4).
  void Close(uint32_t dwNumber, const std::u16string& winner, int32_t nValue);
  // A member's choice: a pass always, another value only over -1.
  void SetMemberValue(uint32_t dwNumber, uint64_t qwId, const std::u16string& name, int32_t nValue);
  // The lotteries not both answered and passed by the own character.
  int CountOpen() const;
  // Once a frame: the texts whose item definition has come.
  void ProcessDeferred();

  const std::vector<uint64_t>& MemberIds() const { return m_MemberIds; }
  const std::map<uint32_t, CLotItemCl>& Lotteries() const { return m_Lots; }
  std::vector<uint32_t> Numbers() const;

 private:
  // A text waiting for the definition of its item.
  struct t_LotNotice {
    uint32_t m_dwItemId = 0;
    std::u16string m_Name;  // winner or member; the party's for a start
    int32_t m_nValue = 0;   // a start: 1 announced, 0 not
    // A start: the lottery's row in the frame with the own choice.
    uint32_t m_dwNumber = 0;
    uint64_t m_qwOwnId = 0;
    int32_t m_nOwnValue = -1;
  };
  // The texts of each kind; false while the item's definition is missing.
  static bool PutStart(const t_LotNotice& notice);
  static bool PutClose(const t_LotNotice& notice);
  static bool PutValue(const t_LotNotice& notice);

  std::vector<uint64_t> m_MemberIds;
  std::vector<t_LotNotice> m_Starts;
  std::vector<t_LotNotice> m_Closes;
  std::vector<t_LotNotice> m_Values;
  std::map<uint32_t, CLotItemCl> m_Lots;
};
