/*
 * Builds the messages of one lottery at a time as little-endian byte vectors. Open hands out a
 * fresh number and puts the item definition ahead of the opening. Choose accepts only a request
 * that carries that number, returns both members' choices and the result, then clears the number,
 * so a second choice for the same lottery gets no answer.
 */
#include "loopback/LotteryAnswers.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr uint32_t kNotice = 0xFFFFFFFF;
// The outcome is fixed: 42 beats 17 whenever the own character takes part, and a pass is sent as
// -2 and leaves the win to 17.
constexpr int32_t kOtherNumber = 17;
constexpr int32_t kOwnNumber = 42;
constexpr int32_t kPassed = -2;

// One record of the definition run: id, size in 4-byte units, zeros after.
size_t AddRecord(std::vector<uint8_t>& m, uint16_t ushId, size_t uBytes) {
  // An offset is returned and not a pointer, because the next resize may move the buffer.
  const size_t at = m.size();
  m.resize(at + uBytes, 0);
  NPutLE16(&m[at], ushId);
  // uBytes must be a multiple of 4, or the division drops the rest.
  NPutLE16(&m[at + 2], static_cast<uint16_t>(uBytes / 4));
  return at;
}

// Answer 238 with the item's head (62), base (56) and text (57) records.
std::vector<uint8_t> Definition() {
  std::vector<uint8_t> m(28, 0);
  NPutLE32(&m[AddRecord(m, 62, 36) + 4], LotteryAnswers::kItem);
  const size_t base = AddRecord(m, 56, 84);
  NPutLE32(&m[base + 4], LotteryAnswers::kItem);
  NPutLE32(&m[base + 20], LotteryAnswers::kItem);
  const std::u16string text = u"NAME:銀の杯;";
  // Rounded up to 4 bytes: the 9 units and their terminator take 20, so 28 + 20 = 48 bytes and a
  // length field of 12.
  const size_t words = AddRecord(m, 57, (28 + 2 * (text.size() + 1) + 3) / 4 * 4);
  NPutLE32(&m[words + 20], LotteryAnswers::kItem);
  for (size_t i = 0; i < text.size(); ++i) NPutLE16(&m[words + 28 + 2 * i], text[i]);
  m.resize(m.size() + 4, 0);
  NPutLE16(&m[1], 238);
  // Written after the last resize, so that it counts everything: 28 + 36 + 84 + 48 + 4 = 200
  // bytes.
  NPutLE16(&m[3], static_cast<uint16_t>(m.size()));
  NPutLE32(&m[5], kNotice);
  NPutLE32(&m[12], static_cast<uint32_t>(m.size()));
  return m;
}

std::vector<uint8_t> MemberChoice(uint32_t dwParty, uint64_t qwId, uint32_t dwNumber, int32_t nValue) {
  std::vector<uint8_t> m = GameAnswer(262, 44, kNotice);
  NPutLE32(&m[24], dwParty);
  NPutLE64(&m[28], qwId);
  NPutLE32(&m[36], dwNumber);
  NPutLE32(&m[40], static_cast<uint32_t>(nValue));
  return m;
}

}  // namespace

std::vector<std::vector<uint8_t>> LotteryAnswers::Open(uint32_t dwParty) {
  m_dwParty = dwParty;
  // Numbers start at 1, which keeps 0 free for "none". Opening again replaces an undecided
  // lottery.
  m_dwNumber = m_dwNext++;
  std::vector<uint8_t> start = GameAnswer(259, 56, kNotice);
  NPutLE32(&start[28], dwParty);
  NPutLE32(&start[32], 1);
  NPutLE32(&start[36], 1);
  NPutLE32(&start[40], m_dwNumber);
  NPutLE32(&start[48], kItem);
  return {Definition(), start};
}

std::vector<std::vector<uint8_t>> LotteryAnswers::Choose(const std::vector<uint8_t>& request,
                                                         uint64_t qwOtherId) {
  // 33 bytes reach just past the pass flag at 32; the size test has to come first.
  if (request.size() < 33 || m_dwNumber == 0 || qvk::NGetLE32(&request[28]) != m_dwNumber) return {};
  const uint64_t qwOwn = qvk::NGetLE64(&request[12]);
  const bool bPass = request[32] != 0;
  std::vector<std::vector<uint8_t>> out;
  out.push_back(MemberChoice(m_dwParty, qwOwn, m_dwNumber, bPass ? kPassed : kOwnNumber));
  out.push_back(MemberChoice(m_dwParty, qwOtherId, m_dwNumber, kOtherNumber));
  std::vector<uint8_t> close = GameAnswer(260, 52, kNotice);
  NPutLE32(&close[24], m_dwParty);
  NPutLE32(&close[28], m_dwNumber);
  NPutLE64(&close[32], bPass ? qwOtherId : qwOwn);
  NPutLE32(&close[48], static_cast<uint32_t>(bPass ? kOtherNumber : kOwnNumber));
  out.push_back(close);
  m_dwNumber = 0;
  return out;
}

}  // namespace loopback
