#include "loopback/SignboardAnswer.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

#include <cstring>

namespace loopback {

namespace {

constexpr size_t kRequestSize = 68;
constexpr size_t kTextUnits = 19;
constexpr uint16_t kAnswer = 244;

}  // namespace

std::vector<uint8_t> SignboardAnswer(const std::vector<uint8_t>& request) {
  if (request.size() < kRequestSize) return {};
  // Id, floor, flag, serial and text stand where the request has them.
  std::vector<uint8_t> answer = GameAnswer(kAnswer, 28 + 2 * kTextUnits + 2, qvk::NGetLE32(&request[5]));
  std::memcpy(&answer[12], &request[12], 16 + 2 * kTextUnits);
  return answer;
}

}  // namespace loopback
