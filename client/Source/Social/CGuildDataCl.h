// The data of one circle: its head and its members by id, decoded from the
// record run of the circle data answer (197, then 199 per member, 198).
#pragma once

#include "CGuildMemberCl.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

enum EGuildRecord : uint16_t { kGuildRecHead = 197, kGuildRecEnd = 198, kGuildRecMember = 199 };

class CGuildDataCl {
 public:
  static constexpr uint32_t kStateDissolved = 1;

  virtual ~CGuildDataCl() = default;

  // The run from uFirst inside the message of uSize bytes. No run or one
  // that begins with the end id leaves the data empty (true); a run that
  // does not begin with the head, a record too short for its fields or a
  // run passing the message's end answers false.
  bool Decode(const uint8_t* pMsg, size_t uSize, size_t uFirst);
  CGuildMemberCl* FindMember(uint64_t qwId) const;
  // The members not expelled.
  int32_t CountMembers() const;
  void Clear();

  uint32_t m_dwId = 0;
  std::u16string m_Name;
  uint32_t m_dwState = 0;
  uint32_t m_dwLimit = 0;
  std::map<uint64_t, std::unique_ptr<CGuildMemberCl>> m_Members;
  uint32_t m_dwDecodedAt = 0;
};
