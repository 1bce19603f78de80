/*
 * Builds message 242 from a 241 request: each asked id is searched in the caller's list, a 40-byte
 * record is appended for each match, and the size and count go in last, once they are known.
 * OtherLook fills one entry of such a list; nothing is kept between calls.
 */
#include "loopback/CharaLookAnswer.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

#include <algorithm>

namespace loopback {

namespace {

constexpr uint16_t kRequest = 241, kAnswer = 242;
constexpr size_t kCountAt = 28, kIdsAt = 32, kRecordSize = 40;

}  // namespace

t_KnownLook OtherLook(uint64_t qwId) {
  t_KnownLook look;
  look.qwId = qwId;
  look.adwWords[0] = 1;
  look.adwWords[1] = 2;
  // In little-endian order bytes 12 to 15 become 5, 0, 1, 1.
  look.adwWords[3] = 5 | 1u << 16 | 1u << 24;
  look.adwWords[4] = 1u << 8;
  return look;
}

std::vector<uint8_t> CharaLookAnswer(const std::vector<uint8_t>& request, const std::vector<t_KnownLook>& known) {
  if (request.size() < kIdsAt || qvk::NGetLE16(&request[1]) != kRequest) return {};
  // The stated count is capped by the ids that fit: with 50 bytes and a count of 5, (50 - 32) / 8
  // leaves 2.
  const size_t uAsked = std::min<size_t>(qvk::NGetLE32(&request[kCountAt]), (request.size() - kIdsAt) / 8);
  std::vector<uint8_t> answer = GameAnswer(kAnswer, kIdsAt, 0xFFFFFFFF);
  uint32_t dwCount = 0;
  for (size_t i = 0; i < uAsked; ++i) {
    const uint64_t qwId = qvk::NGetLE64(&request[kIdsAt + 8 * i]);
    const auto look = std::find_if(known.begin(), known.end(), [&](const t_KnownLook& k) { return k.qwId == qwId; });
    if (qwId == 0 || look == known.end()) continue;
    const size_t at = answer.size();
    answer.resize(at + kRecordSize, 0);
    qvk::NPutLE64(&answer[at], qwId);
    for (size_t w = 0; w < 6; ++w) qvk::NPutLE32(&answer[at + 8 + 4 * w], look->adwWords[w]);
    answer[at + 32] = 1;
    ++dwCount;
  }
  if (dwCount == 0) return {};
  qvk::NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  qvk::NPutLE32(&answer[kCountAt], dwCount);
  return answer;
}

}  // namespace loopback
