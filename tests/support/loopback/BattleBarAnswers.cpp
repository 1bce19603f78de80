/*
 * Turns a battle bar or skill information request into its answer bytes. The two auto requests are
 * answered by copying their own fields back, while a details request is looked up in m_Details and
 * written as a run of records. Neither m_bAnswer nor the type is checked against IsRequest here,
 * so both are left to the caller.
 */
#include "loopback/BattleBarAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <cstring>

using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;

namespace loopback {

namespace {

constexpr size_t kRunAt = 28;
constexpr uint32_t kNoteText = 1;

// Carries the float's bits unchanged, not its rounded value: 3.0f becomes 0x40400000.
uint32_t FloatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

}  // namespace

std::vector<uint8_t> BattleBarAnswers::Answer(const std::vector<uint8_t>& request) const {
  if (request.size() < 24) return {};
  const uint16_t ushType = qvk::NGetLE16(&request[1]);
  if (ushType == 174 || ushType == 176) {
    if (request.size() < 36) return {};
    // The request's floor, own id, battle id and value are the answer's.
    std::vector<uint8_t> answer = GameAnswer(uint16_t(ushType + 1), 36, 0xFFFFFFFF);
    // Bytes 12 to 35 fill the 36-byte answer to its end, hence the size test above.
    std::memcpy(&answer[12], &request[12], 24);
    return answer;
  }
  const uint32_t dwTech = NGetLE32(&request[12]);
  const t_Details* details = nullptr;
  for (const t_Details& each : m_Details)
    if (each.m_dwTech == dwTech) details = &each;
  if (details == nullptr) return {};
  std::vector<uint8_t> answer = GameAnswer(324, kRunAt, 0xFFFFFFFF);
  NPutLE32(&answer[20], dwTech);
  answer[24] = request[20];
  AppendRecord(answer, 92, 4);
  // The text starts at 16 with two bytes per UTF-16 unit and room for one more unit after it; ten
  // units need 38 bytes. The returned pointer holds only until the next append, which may move the
  // vector's storage.
  uint8_t* r = AppendRecord(answer, 94, 16 + 2 * (details->m_Note.size() + 1));
  NPutLE32(r + 4, dwTech);
  NPutLE32(r + 8, kNoteText);
  for (size_t i = 0; i < details->m_Note.size(); ++i) NPutLE16(r + 16 + 2 * i, details->m_Note[i]);
  for (const t_Effect& effect : details->m_Effects) {
    r = AppendRecord(answer, 95, 16);
    NPutLE32(r + 4, effect.m_dwKind);
    NPutLE32(r + 8, FloatWord(effect.m_fValue));
    NPutLE32(r + 12, FloatWord(effect.m_fPercent));
  }
  AppendRecord(answer, 96, 4);
  AppendRecord(answer, 0, 4);
  // Both length fields are written last, since every appended record changes the size.
  NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  NPutLE32(&answer[12], static_cast<uint32_t>(answer.size()));
  return answer;
}

}  // namespace loopback
