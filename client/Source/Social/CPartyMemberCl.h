// One member of a party as the server describes it.
#pragma once

#include <cstdint>
#include <string>

struct CPartyMemberCl {
  uint64_t m_qwId = 0;
  // The member's actor word, compared with an actor's own to count members
  // in one area.
  uint32_t m_dwAreaWord = 0;
  std::u16string m_Name;
  // The member's place on the ranks window's scale, 0-13.
  int32_t m_nRank = 0;
};
