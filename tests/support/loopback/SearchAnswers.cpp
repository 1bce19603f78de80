/*
 * Answers a player search with at most one hit, the walker, built from the request and the name
 * passed in. The request's size is checked before a field is read; the name and level test then
 * decides both the message's length and its content.
 */
#include "loopback/SearchAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr size_t kRequestSize = 168;
constexpr size_t kHitsAt = 68, kHitSize = 96, kNameChars = 32;

bool Finds(const std::vector<uint8_t>& request, const std::u16string& walkerName) {
  const std::u16string name = GetText(request, 24, kNameChars);
  const uint16_t ushMin = qvk::NGetLE16(&request[156]), ushMax = qvk::NGetLE16(&request[158]);
  // A bound of 0 leaves that side open: with the walker at level 12, a range of 10 to 0 finds it
  // and 13 to 0 does not.
  return (name.empty() || name == walkerName) && (ushMin == 0 || ushMin <= SearchAnswers::kWalkerLevel) &&
         (ushMax == 0 || ushMax >= SearchAnswers::kWalkerLevel);
}

}  // namespace

std::vector<uint8_t> SearchAnswers::Answer(const std::vector<uint8_t>& request, const std::u16string& walkerName) {
  if (request.size() < kRequestSize) return {};
  const bool bFound = Finds(request, walkerName);
  // 68 bytes without a hit, 68 + 96 = 164 with one.
  std::vector<uint8_t> res = GameAnswer(248, kHitsAt + (bFound ? kHitSize : 0), qvk::NGetLE32(&request[5]));
  qvk::NPutLE32(&res[12], static_cast<uint32_t>(res.size()));
  qvk::NPutLE32(&res[24], qvk::NGetLE32(&request[164]));
  qvk::NPutLE32(&res[40], bFound ? 0 : 1);
  res[48] = 1;
  if (!bFound) return res;
  qvk::NPutLE16(&res[44], 1);
  qvk::NPutLE16(&res[52], 1);
  uint8_t* pHit = &res[kHitsAt];
  qvk::NPutLE32(pHit, qvk::NGetLE32(&request[20]));
  qvk::NPutLE16(pHit + 4, kWalkerLevel);
  pHit[6] = 1;
  PutText(res, kHitsAt + 8, walkerName, kNameChars);
  return res;
}

}  // namespace loopback
