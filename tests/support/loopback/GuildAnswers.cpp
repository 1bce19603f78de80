/*
 * Answers circle requests without keeping any state: the reply is built from the request and the
 * names passed in. GuildAnswer picks the reply by the type at byte 1 and checks the length that
 * type needs before any field is read. The data reply is laid out at fixed offsets in a buffer
 * sized up front, so nothing is appended and no length has to be corrected.
 */
#include "loopback/GuildAnswers.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kNameUnits = 32;
constexpr size_t kHeadRecord = 80;
constexpr size_t kMemberRecord = 96;

// The record length is stored in units of four bytes, so uSize must be a multiple of 4: 80 becomes
// 20 and 96 becomes 24.
void PutRecordHead(std::vector<uint8_t>& m, size_t at, uint16_t ushId, size_t uSize) {
  NPutLE16(&m[at], ushId);
  NPutLE16(&m[at + 2], static_cast<uint16_t>(uSize / 4));
}

// Longer names are cut at 31 units, so that a member's name, starting at 16, stays clear of the
// rank at 80.
void PutName(std::vector<uint8_t>& m, size_t at, const std::u16string& name) {
  for (size_t i = 0; i < name.size() && i < kNameUnits - 1; ++i) NPutLE16(&m[at + 2 * i], name[i]);
}

void PutMember(std::vector<uint8_t>& m, size_t at, uint32_t dwNumber, uint64_t qwId, const std::u16string& name,
               uint32_t dwRank) {
  PutRecordHead(m, at, 199, kMemberRecord);
  NPutLE32(&m[at + 4], dwNumber);
  NPutLE64(&m[at + 8], qwId);
  PutName(m, at + 16, name);
  NPutLE32(&m[at + 80], dwRank);
  NPutLE32(&m[at + 84], 2);
  NPutLE32(&m[at + 88], 10);
  NPutLE32(&m[at + 92], 1);
}

std::vector<uint8_t> InfoAnswer(const std::vector<uint8_t>& request, const std::u16string& ownName,
                                uint64_t qwOtherId, const std::u16string& otherName, const std::u16string& circleName) {
  const uint32_t dwId = NGetLE32(&request[24]);
  constexpr size_t kRun = 28;
  // The run holds the head at 28, the members at 108 and 204 and record 198 at 300; the 8 bytes at
  // the end cover that record and 4 more, 308 in all.
  std::vector<uint8_t> answer = GameAnswer(383, kRun + kHeadRecord + 2 * kMemberRecord + 8, 0xFFFFFFFF);
  NPutLE32(&answer[16], 1);
  NPutLE32(&answer[24], dwId);
  PutRecordHead(answer, kRun, 197, kHeadRecord);
  NPutLE32(&answer[kRun + 4], dwId);
  PutName(answer, kRun + 8, circleName);
  NPutLE32(&answer[kRun + 76], 30);
  PutMember(answer, kRun + kHeadRecord, 1, NGetLE64(&request[16]), ownName, 2);
  PutMember(answer, kRun + kHeadRecord + kMemberRecord, 2, qwOtherId, otherName, 0);
  PutRecordHead(answer, kRun + kHeadRecord + 2 * kMemberRecord, 198, 4);
  return answer;
}

}  // namespace

std::vector<uint8_t> GuildAnswer(const std::vector<uint8_t>& request, const std::u16string& ownName,
                                 uint64_t qwOtherId, const std::u16string& otherName,
                                 const std::u16string& circleName) {
  if (request.size() < 3) return {};
  const uint16_t ushType = NGetLE16(&request[1]);
  if (ushType == 384 && request.size() >= 28) return InfoAnswer(request, ownName, qwOtherId, otherName, circleName);
  if (ushType == 379 && request.size() >= 104) {
    std::vector<uint8_t> answer = GameAnswer(380, 104, 0xFFFFFFFF);
    // The name field goes back unchanged, at the same offset: 64 bytes, or 32 units.
    std::copy(request.begin() + 40, request.begin() + 104, answer.begin() + 40);
    return answer;
  }
  return {};
}

}  // namespace loopback
