/*
 * Serves the list of forgotten techniques and shrinks it as they are learned again. Answer works
 * on m_Forgotten, so a list asked for after a re-learning no longer holds that technique.
 * DeckEditState is independent of that list.
 */
#include "loopback/RelearnAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <algorithm>

using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;

namespace loopback {

namespace {

constexpr size_t kRunAt = 28;
constexpr uint32_t kIconGroup = 13;

}  // namespace

std::vector<uint8_t> RelearnAnswers::Answer(const std::vector<uint8_t>& request) {
  if (request.size() < 24) return {};
  const uint16_t ushType = qvk::NGetLE16(&request[1]);
  if (ushType == 326) {
    // The id at 24 needs four bytes more than the list request does.
    if (request.size() < 28) return {};
    const uint32_t dwId = NGetLE32(&request[24]);
    // An id that is not on the list removes nothing and gets the same answer.
    std::erase_if(m_Forgotten, [&](const t_Tech& tech) { return tech.m_dwId == dwId; });
    return GameAnswer(327, 12, 0xFFFFFFFF);
  }
  std::vector<uint8_t> answer = GameAnswer(329, kRunAt, 0xFFFFFFFF);
  AppendRecord(answer, 92, 4);
  for (const t_Tech& tech : m_Forgotten) {
    uint8_t* r = AppendRecord(answer, 93, 40);
    NPutLE32(r + 4, tech.m_dwId);
    NPutLE32(r + 12, kIconGroup);
    NPutLE32(r + 16, tech.m_dwIconNumber);
    r[36] = tech.m_byDeckSlots;
    r = AppendRecord(answer, 94, 16 + 2 * (tech.m_Name.size() + 1));
    NPutLE32(r + 4, tech.m_dwId);
    for (size_t i = 0; i < tech.m_Name.size(); ++i) NPutLE16(r + 16 + 2 * i, tech.m_Name[i]);
  }
  AppendRecord(answer, 96, 4);
  AppendRecord(answer, 0, 4);
  // Both sizes are written after the last record, since each append lengthens the message.
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  NPutLE32(&answer[24], static_cast<uint32_t>(answer.size()));
  return answer;
}

std::vector<uint8_t> RelearnAnswers::DeckEditState(bool bOpen, uint32_t dwKind) {
  std::vector<uint8_t> message = GameAnswer(276, 20, 0xFFFFFFFF);
  NPutLE32(&message[12], dwKind);
  message[16] = bOpen ? 1 : 0;
  return message;
}

}  // namespace loopback
