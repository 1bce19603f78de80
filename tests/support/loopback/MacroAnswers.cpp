#include "loopback/MacroAnswers.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr size_t kRequestSize = 44, kAnswerSize = 36;
constexpr uint16_t kRunAnswer = 93;

}  // namespace

std::vector<uint8_t> MacroAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo) {
  if (request.size() < kRequestSize) return {};
  std::vector<uint8_t> answer = GameAnswer(kRunAnswer, kAnswerSize, dwMsgNo);
  // A rising answer number, acceptance, and the macro the request names.
  qvk::NPutLE32(&answer[12], ++m_dwAnswerNo);
  qvk::NPutLE32(&answer[16], 0);
  qvk::NPutLE32(&answer[32], qvk::NGetLE32(&request[28]));
  return answer;
}

}  // namespace loopback
