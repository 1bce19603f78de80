/*
 * Builds a choice message when the two actor ids in a request match: a fixed head, two choice
 * records appended in turn, then the end record. The length goes in last, once the message has
 * stopped growing.
 */
#include "loopback/SelfCheckChoice.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

#include <string>

namespace loopback {

namespace {

constexpr size_t kRequestSize = 48;
constexpr size_t kHead = 32;
constexpr size_t kChoiceSize = 92;
constexpr uint16_t kChoiceRecord = 171;

void AddChoice(std::vector<uint8_t>& m, const std::u16string& text, uint32_t value) {
  const size_t at = m.size();
  m.resize(at + kChoiceSize);
  qvk::NPutLE16(&m[at], kChoiceRecord);
  qvk::NPutLE16(&m[at + 2], static_cast<uint16_t>(kChoiceSize / 4));
  // At most 39 units fill bytes 4 to 81, so the zero unit left at 82 by the resize still ends the
  // text.
  for (size_t i = 0; i < text.size() && i < 39; ++i) qvk::NPutLE16(&m[at + 4 + 2 * i], text[i]);
  qvk::NPutLE32(&m[at + 84], value);
  m[at + 88] = 1;
}

}  // namespace

std::vector<uint8_t> SelfCheckChoice(const std::vector<uint8_t>& request, uint32_t dwFloorId) {
  if (request.size() < kRequestSize || qvk::NGetLE64(&request[12]) != qvk::NGetLE64(&request[24])) return {};
  std::vector<uint8_t> m = GameAnswer(212, kHead, 0xFFFFFFFF);
  qvk::NPutLE64(&m[12], qvk::NGetLE64(&request[12]));
  qvk::NPutLE32(&m[20], dwFloorId);
  qvk::NPutLE32(&m[24], kSelfChoiceA);
  qvk::NPutLE32(&m[28], kSelfChoiceB);
  AddChoice(m, u"ひと休みする", 1);
  AddChoice(m, u"このまま進む", 2);
  m.resize(m.size() + 4);  // the end record
  // Only the record's length, one unit of four bytes, is written; its id stays 0 from the resize.
  qvk::NPutLE16(&m[m.size() - 2], 1);
  qvk::NPutLE16(&m[3], static_cast<uint16_t>(m.size()));
  return m;
}

}  // namespace loopback
