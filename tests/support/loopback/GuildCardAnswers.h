// The loopback game server's circle founding and card issuing: founding
// (379) with a blank membership card the item answers carry names a new
// circle (380) and sends the item list (107) with the card bearing the
// circle's id (record 58); that circle's data (384) is the sample circle's
// answer under the founded name (383), led by the own character; issuing
// (386) with one of its cards puts that many new cards into the carried
// items (387, then 107). Requests about other circles are left to the
// sample circle's answers.
#pragma once

#include "loopback/CraftAnswers.h"
#include "loopback/ItemAnswers.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loopback {

class GuildCardAnswers {
 public:
  static constexpr uint32_t kFirstCircleId = 0x51;
  static constexpr uint32_t kMaxIssue = 10;
  // Results: the founding or issue failed; the name cannot be used.
  static constexpr uint32_t kFailed = 2, kNameRefused = 6;

  // The answers; none for another request, a short one, a circle not
  // founded here, or while off. The item list is the crafting answers'
  // when they run (they send every carried item), else the items' own.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, ItemAnswers& items,
                                           const CraftAnswers& craft, const std::u16string& ownName,
                                           uint64_t qwOtherId, const std::u16string& otherName);

  // Off (the tests' default) the requests are left to the sample circle.
  bool m_bAnswer = false;
  // The circles founded here by id.
  std::map<uint32_t, std::u16string> m_Founded;

 private:
  std::vector<std::vector<uint8_t>> Found(const std::vector<uint8_t>& request, ItemAnswers& items,
                                          const CraftAnswers& craft);
  std::vector<std::vector<uint8_t>> Issue(const std::vector<uint8_t>& request, ItemAnswers& items,
                                          const CraftAnswers& craft);
  uint32_t m_dwNextCircle = kFirstCircleId;
  uint32_t m_dwNextKey = 0x1101;
};

}  // namespace loopback
