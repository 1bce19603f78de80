/*
 * Answers the title command on the other character with an ask for a name, then stores the name
 * sent back and echoes it. m_bAsked lets the ask out once and is not cleared here; a name request
 * depends on its type and size alone, not on an earlier ask.
 */
#include "loopback/TitleNameAsk.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr uint16_t kActionRequest = 200, kNameRequest = 433, kNameAnswer = 434;
constexpr size_t kActionSize = 44, kNameRequestSize = 60, kNameAnswerSize = 96;
constexpr uint32_t kTitleAction = 10;
constexpr size_t kNameAt = 32, kNameChars = 12, kAnswerNameChars = 32;

}  // namespace

std::vector<std::vector<uint8_t>> TitleNameAsk::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                       uint64_t qwOtherId) {
  if (!m_bAnswer || request.size() < 3) return {};
  const uint16_t ushType = qvk::NGetLE16(&request[1]);
  if (ushType == kActionRequest && !m_bAsked && request.size() >= kActionSize &&
      qvk::NGetLE64(&request[28]) == qwOtherId && qvk::NGetLE32(&request[36]) == kTitleAction) {
    m_bAsked = true;
    return {PlayerActionDone(request, dwMsgNo)};
  }
  if (ushType != kNameRequest || request.size() < kNameRequestSize) return {};
  m_Named = GetText(request, kNameAt, kNameChars);
  std::vector<uint8_t> taken = GameAnswer(kNameAnswer, kNameAnswerSize, dwMsgNo);
  // The name starts at 32 in both messages, but its field grows from 12 to 32 characters, which
  // fills the answer to its end: 32 + 64 = 96.
  PutText(taken, kNameAt, m_Named, kAnswerNameChars);
  return {taken};
}

}  // namespace loopback
