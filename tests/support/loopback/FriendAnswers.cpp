/*
 * Answers friend requests from a fixed table and the request's own bytes, keeping no state between
 * calls, so an added or removed name does not change later answers. Answer checks type and length
 * before the helpers read at fixed offsets, and the helpers rely on that. ListRecords supplies the
 * group for the play-entry data from the same table that decides who is on line.
 */
#include "loopback/FriendAnswers.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"
#include "loopback/WireText.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <iterator>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr uint16_t kActionRequest = 200, kListOp = 283, kStateRequest = 285, kState = 286;
constexpr size_t kListOpSize = 108, kNameChars = 32;
constexpr uint32_t kAdd = 1, kRemove = 2, kRequest = 3;
constexpr uint32_t kFriendList = 0;
constexpr size_t kStateAsked = 40, kStateAskedEntry = 72, kStateEntries = 40, kStateEntry = 168;
constexpr uint32_t kOnLine = 1;

// Operation `op` on list `list` done (result 0), about the character.
std::vector<uint8_t> ListOp(const std::vector<uint8_t>& request, uint32_t op, uint32_t list, uint64_t qwId,
                            const std::u16string& name) {
  std::vector<uint8_t> answer = GameAnswer(kListOp, kListOpSize, 0xFFFFFFFF);
  // The 12 bytes from 12 to 23 are sent back as they came. Reading them needs the full request
  // size, which Answer has checked.
  NPutLE32(&answer[12], NGetLE32(&request[12]));
  NPutLE64(&answer[16], NGetLE64(&request[16]));
  NPutLE32(&answer[24], op);
  NPutLE32(&answer[28], list);
  NPutLE64(&answer[36], qwId);
  PutText(answer, 44, name, kNameChars);
  return answer;
}

// The sample's friends: one on line, one off line.
struct SampleFriend {
  uint64_t qwId;
  const char16_t* pszName;
  uint32_t dwState;
};
// ListRecords takes its count and entries from here and IsOnLine its states, so a new row reaches
// both.
constexpr SampleFriend kSampleFriends[] = {{0xC000000200000011ull, u"ミナ", kOnLine},
                                           {0xC000000200000012ull, u"カイ", 0}};

bool IsOnLine(uint64_t qwId, uint64_t qwOtherId) {
  // The other character is not in the table and counts as on line; an id found in neither place is
  // off line.
  if (qwId == qwOtherId) return true;
  for (const SampleFriend& f : kSampleFriends)
    if (f.qwId == qwId) return f.dwState == kOnLine;
  return false;
}

// Every friend asked about, with the other character and the sample's
// on-line friend on line.
std::vector<uint8_t> States(const std::vector<uint8_t>& request, uint64_t qwOtherId) {
  // Limits the claimed count to the entries really present: a request of 184 bytes that claims 5
  // gives (184 - 40) / 72 = 2. The request must hold at least 40 bytes, or the unsigned
  // subtraction would wrap.
  const size_t uCount = std::min<size_t>(NGetLE32(&request[36]), (request.size() - kStateAsked) / kStateAskedEntry);
  std::vector<uint8_t> answer = GameAnswer(kState, kStateEntries + kStateEntry * uCount, 0xFFFFFFFF);
  NPutLE64(&answer[20], NGetLE64(&request[20]));
  NPutLE32(&answer[36], static_cast<uint32_t>(uCount));
  for (size_t i = 0; i < uCount; ++i) {
    // Entries are 72 bytes in the request but 168 in the answer, so each side needs its own
    // offset.
    const size_t from = kStateAsked + kStateAskedEntry * i, to = kStateEntries + kStateEntry * i;
    const uint64_t qwId = NGetLE64(&request[from]);
    NPutLE32(&answer[to + 8], IsOnLine(qwId, qwOtherId) ? kOnLine : 0);
    NPutLE64(&answer[to + 32], qwId);
    PutText(answer, to + 40, GetText(request, from + 8, kNameChars), kNameChars);
  }
  return answer;
}

}  // namespace

std::vector<uint8_t> FriendAnswers::ListRecords() {
  std::vector<uint8_t> out;
  uint8_t* head = AppendRecord(out, 188, 20);
  NPutLE32(head + 4, static_cast<uint32_t>(std::size(kSampleFriends)));
  NPutLE32(head + 8, kPlaces);
  NPutLE32(head + 16, kPlaces);
  for (const SampleFriend& f : kSampleFriends) {
    // The item record: the name, the id at 68 and the state at 76.
    const size_t at = out.size();
    AppendRecord(out, 189, 80);
    PutText(out, at + 4, f.pszName, kNameChars);
    NPutLE64(&out[at + 68], f.qwId);
    NPutLE32(&out[at + 76], f.dwState);
  }
  AppendRecord(out, 190, 4);
  return out;
}

std::vector<std::vector<uint8_t>> FriendAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                        uint64_t qwOtherId, const std::u16string& otherName) {
  if (request.size() < 3) return {};
  const uint16_t ushType = NGetLE16(&request[1]);
  // An action request that is too short, about someone else or of another kind falls through to
  // the type test below and gets no answer.
  if (ushType == kActionRequest && request.size() >= 44 && NGetLE64(&request[28]) == qwOtherId &&
      NGetLE32(&request[36]) == kRequestAction)
    return {PlayerActionDone(request, dwMsgNo)};
  if (ushType == kStateRequest && request.size() >= kStateAsked) return {States(request, qwOtherId)};
  if (ushType != kListOp || request.size() < kListOpSize) return {};
  const uint32_t op = NGetLE32(&request[24]), list = NGetLE32(&request[28]);
  const uint64_t qwId = NGetLE64(&request[36]);
  // The request comes back as an add to list 0 under otherName, not under the text the client
  // sent.
  if (op == kRequest && qwId == qwOtherId) return {ListOp(request, kAdd, kFriendList, qwId, otherName)};
  // Here list and name are the request's own, and the id is not compared with the other character.
  if (op == kAdd || op == kRemove) return {ListOp(request, op, list, qwId, GetText(request, 44, kNameChars))};
  return {};
}

}  // namespace loopback
