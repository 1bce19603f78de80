// One party the client knows of: its number, leader, members in the
// server's order, name, the three modes (-1 until the server sends them),
// the rename flag and its quest. Rebuilt from scratch by each party state.
#pragma once

#include "CPartyMemberCl.h"
#include "CPenDataCl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPartyDataCl {
 public:
  static constexpr int kMaxMembers = 4;

  CPartyMemberCl* FindMember(uint64_t qwId);
  const CPartyMemberCl* FindMember(uint64_t qwId) const;
  // Appends a member; false (nothing added) for an id already listed.
  bool AddMember(const CPartyMemberCl& member);
  // 0 for the own id; else the 1-based place of the id among the members
  // other than the own character; -1 for no member.
  int GetMemberIndex(uint64_t qwId, uint64_t qwOwnId) const;
  // n 0: qwSelf itself; n >= 1: the n-th member other than qwSelf; 0 when
  // there is none.
  uint64_t GetOtherMemberId(uint64_t qwSelf, int n) const;
  int CountMembersInArea(uint32_t dwAreaWord) const;
  // Only a member may lead: false otherwise.
  bool SetLeader(uint64_t qwId);
  int MemberCount() const { return static_cast<int>(m_Members.size()); }

  uint32_t m_dwNumber = 0;
  uint64_t m_qwLeader = 0;
  std::vector<CPartyMemberCl> m_Members;
  std::u16string m_Name;
  uint32_t m_dwWord1 = 0;
  uint32_t m_dwWord2 = 0;
  int32_t m_nExpMode = -1;
  int32_t m_nLootMode = -1;
  int32_t m_nFollowMode = -1;
  uint8_t m_byRename = 0;
  std::unique_ptr<CPenDataCl> m_pQuest;
};
