/*
 * Plays the other side of a growth item transfer as a small state machine. A player action of the
 * transfer kind stores the other character's id and returns the question; m_qwOtherId being
 * non-zero is what marks a transfer as open. A later transfer answer is accepted only while one is
 * open and only with kTransferId, and a finished or cancelled transfer clears the id again.
 */
#include "loopback/GrowthTransferAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kAskRunAt = 104;
constexpr size_t kStateRunAt = 44;
constexpr uint32_t kCopyKey = 0x5A0002;
const std::u16string kCopyName = u"成長の杖の写し";

// Writes the code units only, without a terminator; callers leave room for one.
void PutText(uint8_t* at, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) NPutLE16(at + 2 * i, text[i]);
}

// One growth item: records 200, 201 (name), 203 (key, id, flags, kind, prices), 205.
void AppendGrowthItem(std::vector<uint8_t>& message, uint32_t dwKey, uint32_t dwFlags,
                      const std::u16string& name) {
  AppendRecord(message, 200, 4);
  // The returned pointer leads into the message, so a record is filled before the next append,
  // which may move the buffer.
  PutText(AppendRecord(message, 201, 8 + 2 * (name.size() + 1)) + 8, name);
  uint8_t* r = AppendRecord(message, 203, 68);
  NPutLE32(r + 4, dwKey);
  NPutLE32(r + 20, 9001);
  NPutLE32(r + 24, dwFlags);
  NPutLE32(r + 28, 0x2000);
  NPutLE16(r + 44, 1);
  NPutLE32(r + 52, 2);
  NPutLE32(r + 56, 1000);
  AppendRecord(message, 205, 4);
}

// 415: the state, and for a completed transfer the record of the copy given.
std::vector<uint8_t> StateMessage(const std::vector<uint8_t>& request, uint32_t dwState, uint64_t qwOther) {
  std::vector<uint8_t> message = GameAnswer(415, kStateRunAt, 0xFFFFFFFF);
  const uint64_t qwOwn = NGetLE64(&request[16]);
  NPutLE64(&message[16], qwOwn);
  NPutLE32(&message[24], NGetLE32(&request[24]));
  NPutLE32(&message[32], dwState);
  NPutLE64(&message[36], qwOwn);
  if (dwState == 6) {
    uint8_t* r = AppendRecord(message, 207, 28 + 2 * (kCopyName.size() + 1));
    NPutLE64(r + 4, qwOwn);
    NPutLE64(r + 12, qwOther);
    NPutLE16(r + 20, 1);
    PutText(r + 28, kCopyName);
    AppendRecord(message, 0, 4);
  }
  // Both length fields are written last, because the records of state 6 make the message longer.
  NPutLE32(&message[12], static_cast<uint32_t>(message.size()));
  NPutLE16(&message[3], static_cast<uint16_t>(message.size()));
  return message;
}

}  // namespace

std::vector<uint8_t> GrowthTransferAnswers::AskMessage(uint64_t qwOwnId, uint32_t dwFloorId,
                                                       uint64_t qwOtherId, const std::u16string& otherName,
                                                       bool bGiving) {
  std::vector<uint8_t> message = GameAnswer(413, kAskRunAt, 0xFFFFFFFF);
  NPutLE64(&message[12], qwOwnId);
  NPutLE32(&message[20], dwFloorId);
  NPutLE32(&message[24], kTransferId);
  NPutLE64(&message[28], qwOtherId);
  // 31 units fill bytes 36 to 97, which leaves one unit for the terminator before the flag at 100.
  PutText(&message[36], otherName.substr(0, 31));
  message[100] = bGiving ? 1 : 0;
  if (bGiving) {
    AppendGrowthItem(message, 0x5A0001, 0x30000, u"成長の杖");
    AppendGrowthItem(message, kCopyKey, 0x10000, kCopyName);
    AppendRecord(message, 0, 4);
  }
  NPutLE16(&message[3], static_cast<uint16_t>(message.size()));
  return message;
}

std::vector<std::vector<uint8_t>> GrowthTransferAnswers::Answer(const std::vector<uint8_t>& request,
                                                                uint32_t dwFloorId,
                                                                const std::u16string& otherName) {
  if (NGetLE16(&request[1]) == kPlayerAction) {
    if (request.size() < 44 || NGetLE32(&request[36]) != kTransferAction) return {};
    // A new action replaces a transfer still open, as only one other character is remembered.
    m_qwOtherId = NGetLE64(&request[28]);
    m_OtherName = otherName;
    return {AskMessage(NGetLE64(&request[16]), dwFloorId, m_qwOtherId, m_OtherName, true)};
  }
  if (request.size() < 56 || m_qwOtherId == 0 || NGetLE32(&request[28]) != kTransferId) return {};
  std::vector<uint8_t> freed = GameAnswer(103, 36, 0xFFFFFFFF);
  NPutLE32(&freed[12], NGetLE32(&request[12]));
  // Only the copy can be given: answer 1 with the master's key 0x5A0001 yields state 0, so the
  // request is freed but the transfer stays open for another try.
  const bool given = NGetLE32(&request[32]) == 1 && request[36] == 1 && NGetLE32(&request[40]) == kCopyKey;
  const uint32_t dwState = NGetLE32(&request[32]) == 0 ? 3 : given ? 6 : 0;
  if (dwState == 0) return {freed};
  const std::vector<uint8_t> state = StateMessage(request, dwState, m_qwOtherId);
  // Closing the transfer here means a repeated answer gets nothing until a new action opens one.
  m_qwOtherId = 0;
  return {freed, state};
}

}  // namespace loopback
