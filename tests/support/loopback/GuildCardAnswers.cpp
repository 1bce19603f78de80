/*
 * Founds circles from blank membership cards and issues further cards for them. Answer dispatches
 * on the request type; founding writes the new circle's id into the card and its name into
 * m_Founded, which the data and issue requests then consult. The cards themselves live in the
 * ItemAnswers passed in, so each successful change is followed by a fresh item list. An empty
 * result means the request was not taken up here.
 */
#include "loopback/GuildCardAnswers.h"
#include "loopback/ItemListMessage.h"

#include "loopback/GuildAnswers.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <algorithm>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr uint16_t kFound = 379, kFoundAnswer = 380, kInfo = 384, kIssue = 386, kIssueAnswer = 387;
constexpr size_t kFoundSize = 104, kInfoSize = 28, kIssueSize = 48, kIssueAnswerSize = 36;
constexpr size_t kFloorAt = 12, kOwnAt = 16;
// The 16-byte card key at 24 ends where the name starts, and 32 units from 40 end at 104, which is
// kFoundSize.
constexpr size_t kFoundKeyAt = 24, kNameAt = 40, kNameUnits = 32;
constexpr size_t kCircleAt = 24, kIssueKeyAt = 28, kCountAt = 44, kIssuedCircleAt = 32;
constexpr uint32_t kCardKind = 0x1000;

uint32_t Result(const std::vector<uint8_t>& answer) {
  return NGetLE32(&answer[12]);
}

std::u16string NameAt(const std::vector<uint8_t>& request) {
  std::u16string name;
  // The name ends at the first zero unit or after 32 units, so a full field needs no terminator.
  for (size_t i = 0; i < kNameUnits; ++i) {
    const char16_t ch = NGetLE16(&request[kNameAt + 2 * i]);
    if (ch == 0) break;
    name.push_back(ch);
  }
  return name;
}

// The carried and worn items as the item list message (107) to the asker.
std::vector<uint8_t> ItemList(const std::vector<uint8_t>& request, const ItemAnswers& items,
                              const CraftAnswers& craft) {
  const uint64_t qwOwn = NGetLE64(&request[kOwnAt]);
  const uint32_t dwFloor = NGetLE32(&request[kFloorAt]);
  return craft.m_bAnswer ? craft.ItemListMessage(qwOwn, dwFloor) : ItemListFor(qwOwn, dwFloor, items.Records());
}

}  // namespace

std::vector<std::vector<uint8_t>> GuildCardAnswers::Answer(const std::vector<uint8_t>& request,
                                                           ItemAnswers& items, const CraftAnswers& craft,
                                                           const std::u16string& ownName, uint64_t qwOtherId,
                                                           const std::u16string& otherName) {
  if (!m_bAnswer || request.size() < 3) return {};
  switch (NGetLE16(&request[1])) {
    case kFound:
      return request.size() >= kFoundSize ? Found(request, items, craft)
                                          : std::vector<std::vector<uint8_t>>{};
    case kIssue:
      return request.size() >= kIssueSize ? Issue(request, items, craft)
                                          : std::vector<std::vector<uint8_t>>{};
    case kInfo: {
      if (request.size() < kInfoSize) return {};
      // A lookup with find leaves m_Founded unchanged for an unknown id, where operator[] would
      // add a nameless circle.
      const auto founded = m_Founded.find(NGetLE32(&request[kCircleAt]));
      if (founded == m_Founded.end()) return {};
      return {GuildAnswer(request, ownName, qwOtherId, otherName, founded->second)};
    }
    default:
      return {};
  }
}

std::vector<std::vector<uint8_t>> GuildCardAnswers::Found(const std::vector<uint8_t>& request,
                                                          ItemAnswers& items, const CraftAnswers& craft) {
  std::vector<uint8_t> answer = GameAnswer(kFoundAnswer, kFoundSize, 0xFFFFFFFF);
  std::copy(request.begin() + kNameAt, request.begin() + kFoundSize, answer.begin() + kNameAt);
  const std::u16string name = NameAt(request);
  ItemAnswers::t_Item* pCard = items.Find(&request[kFoundKeyAt]);
  // The name is judged before the card, so an empty name with an unusable card gives 6, not 2.
  if (name.empty())
    NPutLE32(&answer[12], kNameRefused);
  else if (pCard == nullptr || pCard->m_dwKind != kCardKind || pCard->m_dwCircle != 0)
    NPutLE32(&answer[12], kFailed);
  // Past this return pCard is not null, since a missing card has already set a failure result.
  if (Result(answer) != 0) return {answer};
  // Ids count up from kFirstCircleId: the first circle is 0x51, the next 0x52.
  pCard->m_dwCircle = m_dwNextCircle++;
  m_Founded[pCard->m_dwCircle] = name;
  return {answer, ItemList(request, items, craft)};
}

std::vector<std::vector<uint8_t>> GuildCardAnswers::Issue(const std::vector<uint8_t>& request,
                                                          ItemAnswers& items, const CraftAnswers& craft) {
  const uint32_t dwCircle = NGetLE32(&request[kCircleAt]);
  // A circle not founded here gets no answer at all, whereas a bad card or count gets a failure
  // answer.
  if (m_Founded.count(dwCircle) == 0) return {};
  std::vector<uint8_t> answer = GameAnswer(kIssueAnswer, kIssueAnswerSize, 0xFFFFFFFF);
  NPutLE32(&answer[kIssuedCircleAt], dwCircle);
  const ItemAnswers::t_Item* pCard = items.Find(&request[kIssueKeyAt]);
  const uint32_t dwCount = NGetLE32(&request[kCountAt]);
  if (pCard == nullptr || pCard->m_dwCircle != dwCircle || dwCount == 0 || dwCount > kMaxIssue) {
    NPutLE32(&answer[12], kFailed);
    return {answer};
  }
  // A copy is taken because push_back may reallocate m_Items and leave pCard dangling. The copy
  // keeps the circle id, so an issued card can issue more.
  ItemAnswers::t_Item issued = *pCard;
  issued.m_dwWornAt = 0;
  for (uint32_t i = 0; i < dwCount; ++i) {
    // Only the first key word changes, which is enough to tell the cards apart: three cards from a
    // fresh start get 0x1101, 0x1102 and 0x1103.
    issued.m_adwKey[0] = m_dwNextKey++;
    items.m_Items.push_back(issued);
  }
  return {answer, ItemList(request, items, craft)};
}

}  // namespace loopback
