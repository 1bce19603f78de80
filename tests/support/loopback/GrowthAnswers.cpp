/*
 * Builds the messages of the growth exchange: OpenMessage lists one sample item with its values,
 * and Answer replies to a later request with a command answer followed by a result.
 */
#include "loopback/GrowthAnswers.h"

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <string>

using qvk::NGetLE32;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kRunAt = 48;

}  // namespace

// Any type but 397 is answered with 403, so the caller must pass growth requests only. Message 103
// goes first and repeats the request's number from 12.
std::vector<std::vector<uint8_t>> GrowthAnswers::Answer(const std::vector<uint8_t>& request) const {
  if (request.size() < 36) return {};
  std::vector<uint8_t> freed = GameAnswer(103, 36, 0xFFFFFFFF);
  NPutLE32(&freed[12], NGetLE32(&request[12]));
  if (qvk::NGetLE16(&request[1]) == 397) {
    return {freed, GameAnswer(400, 36, 0xFFFFFFFF)};
  }
  std::vector<uint8_t> result = GameAnswer(403, 44, 0xFFFFFFFF);
  NPutLE32(&result[40], 0);
  return {freed, result};
}

std::vector<uint8_t> GrowthAnswers::OpenMessage(uint64_t qwOwnId, uint64_t qwNpcId) {
  std::vector<uint8_t> message = GameAnswer(398, kRunAt, 0xFFFFFFFF);
  NPutLE64(&message[12], qwOwnId);
  NPutLE64(&message[24], qwNpcId);
  AppendRecord(message, 200, 4);
  const std::u16string name = u"成長の杖";
  // Four characters and the terminating 0 ask for 8 + 2 * 5 = 18 bytes. Fill each record before
  // appending the next, since growing the message can move its bytes and leave r dangling.
  uint8_t* r = AppendRecord(message, 201, 8 + 2 * (name.size() + 1));
  for (size_t i = 0; i < name.size(); ++i) NPutLE16(r + 8 + 2 * i, name[i]);
  r = AppendRecord(message, 203, 68);
  NPutLE32(r + 4, 0x5A0001);
  NPutLE32(r + 20, 9001);
  NPutLE32(r + 24, 0x30000);  // growth item, master
  NPutLE32(r + 28, 0x2000);
  NPutLE16(r + 44, 1);
  NPutLE32(r + 52, 2);
  NPutLE32(r + 56, 1000);
  NPutLE32(r + 60, 2500);
  NPutLE32(r + 64, 400);
  r = AppendRecord(message, 204, 28);
  NPutLE32(r + 12, 0);  // upgrade step
  NPutLE32(r + 16, 5);  // its limit
  AppendRecord(message, 205, 4);
  AppendRecord(message, 0, 4);
  // Comes after the last append, so that the size includes the end record.
  NPutLE16(&message[3], static_cast<uint16_t>(message.size()));
  return message;
}

}  // namespace loopback
