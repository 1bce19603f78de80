/*
 * Builds two game answers by copying fields from the request bytes into a new message at the
 * answer's own offsets. Both functions keep no state and return an empty vector when the request
 * is too short.
 */
#include "loopback/ActorCheckAnswer.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr size_t kRequestSize = 48;
constexpr size_t kAnswerSize = 57;
constexpr uint32_t kKindMenu = 4;

constexpr size_t kActionSize = 44, kDoneSize = 56;

}  // namespace

// The request's word at 5 becomes the answer's message number, tying the two together. The size
// test comes first because the fixed offsets are read unchecked.
std::vector<uint8_t> ActorCheckAnswer(const std::vector<uint8_t>& request, uint32_t dwFloorId,
                                      uint32_t dwMask) {
  if (request.size() < kRequestSize) return {};
  std::vector<uint8_t> answer = GameAnswer(199, kAnswerSize, qvk::NGetLE32(&request[5]));
  qvk::NPutLE32(&answer[12], kKindMenu);
  qvk::NPutLE64(&answer[16], qvk::NGetLE64(&request[12]));
  qvk::NPutLE32(&answer[24], dwFloorId);
  qvk::NPutLE64(&answer[28], qvk::NGetLE64(&request[24]));
  qvk::NPutLE32(&answer[48], dwMask);
  qvk::NPutLE32(&answer[52], kActorMenuValue);
  return answer;
}

// The word at 12 keeps its place, while the later fields move up four bytes: 16 goes to 20, 24 to
// 28, 28 to 32 and 36 to 40.
std::vector<uint8_t> PlayerActionDone(const std::vector<uint8_t>& request, uint32_t dwMsgNo) {
  if (request.size() < kActionSize) return {};
  std::vector<uint8_t> done = GameAnswer(201, kDoneSize, dwMsgNo);
  qvk::NPutLE32(&done[12], qvk::NGetLE32(&request[12]));
  qvk::NPutLE64(&done[20], qvk::NGetLE64(&request[16]));
  qvk::NPutLE32(&done[28], qvk::NGetLE32(&request[24]));
  qvk::NPutLE64(&done[32], qvk::NGetLE64(&request[28]));
  qvk::NPutLE32(&done[40], qvk::NGetLE32(&request[36]));
  return done;
}

}  // namespace loopback
