// The loopback game server's party: the own character founds one (179,
// answered 180 and the party state 196), invites the other character, who
// accepts at once (183: 184, then the answer 185 and the state with both),
// leaves it (181: 182) and asks for its state (197: 196). One party,
// number 1, led by whoever founded or invited first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class PartyAnswers {
 public:
  static bool IsPartyRequest(uint16_t ushType);
  // The messages that answer the request, in order; none for a short one.
  // The other character (id and name) accepts invitations; anybody else
  // cannot be found.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, const std::u16string& ownName,
                                           uint64_t qwOtherId, const std::u16string& otherName);
  // The party's number, 0 while there is none, and its members in order.
  uint32_t Number() const { return m_Members.empty() ? 0 : kNumber; }
  std::vector<uint64_t> MemberIds() const;

 private:
  struct t_Member {
    uint64_t m_qwId;
    std::u16string m_Name;
    uint32_t m_dwArea;
  };
  std::vector<uint8_t> State() const;
  void Join(uint64_t qwId, const std::u16string& name, uint32_t dwArea);

  static constexpr uint32_t kNumber = 1;
  uint64_t m_qwLeader = 0;
  std::u16string m_Name;
  std::vector<t_Member> m_Members;
};

}  // namespace loopback
