/*
 * Answers a character-information request with a message that repeats the flags asked for and
 * names the character, but carries no information records.
 */
#include "loopback/CharaInfoAnswer.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr uint16_t kRequest = 315, kAnswer = 316;
constexpr size_t kRequestSize = 40, kIdAt = 16, kFlagsAt = 36, kRunAt = 36;

}  // namespace

std::vector<uint8_t> CharaInfoAnswer(const std::vector<uint8_t>& request, uint64_t qwOtherId) {
  // The size is tested first so that the reads are in bounds; the flags at 36 end exactly at the
  // 40 bytes required.
  if (request.size() < kRequestSize || qvk::NGetLE16(&request[1]) != kRequest ||
      qvk::NGetLE64(&request[kIdAt]) != qwOtherId)
    return {};
  // The flags as asked, an empty run (its end record alone).
  std::vector<uint8_t> answer = GameAnswer(kAnswer, kRunAt, 0xFFFFFFFF);
  AppendRecord(answer, 0, 4);
  // Taken after the end record is appended, so that both length fields include it.
  qvk::NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  qvk::NPutLE32(&answer[12], static_cast<uint32_t>(answer.size()));
  qvk::NPutLE32(&answer[16], qvk::NGetLE32(&request[kFlagsAt]));
  qvk::NPutLE64(&answer[28], qwOtherId);
  return answer;
}

}  // namespace loopback
