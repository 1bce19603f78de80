/*
 * Answers both rank requests without keeping anything: the data answer is built from the member
 * ids passed in, and new ranks are acknowledged but neither read nor stored.
 */
#include "loopback/PartyRankAnswers.h"

#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

namespace loopback {

namespace {

constexpr size_t kEntriesAt = 32, kEntrySize = 160;
// A figure of job 1, sex 1 (the kind record's words 0, 1 and 5).
constexpr uint32_t kKind[6] = {1, 1, 0, 0, 0, 1};

}  // namespace

std::vector<uint8_t> PartyRankAnswers::Answer(const std::vector<uint8_t>& request,
                                              const std::vector<uint64_t>& members) {
  if (request.size() < 28) return {};
  const uint16_t ushType = qvk::NGetLE16(&request[1]);
  const uint32_t dwMsgNo = qvk::NGetLE32(&request[5]);
  if (ushType == 194) return GameAnswer(195, 28, dwMsgNo);
  // The count is sent in one byte, hence the cap at 255. Two members make a message of 32 + 2 *
  // 160 = 352 bytes.
  const size_t uCount = std::min<size_t>(members.size(), 255);
  std::vector<uint8_t> res = GameAnswer(193, kEntriesAt + kEntrySize * uCount, dwMsgNo);
  res[28] = 1;
  res[29] = static_cast<uint8_t>(uCount);
  for (size_t i = 0; i < uCount; ++i) {
    uint8_t* pEntry = &res[kEntriesAt + kEntrySize * i];
    qvk::NPutLE64(pEntry, members[i]);
    for (size_t w = 0; w < 6; ++w) qvk::NPutLE32(pEntry + 8 + 4 * w, kKind[w]);
  }
  return res;
}

}  // namespace loopback
