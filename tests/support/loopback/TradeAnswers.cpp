/*
 * Plays the pedlar's side of a trade against the items and money handed in by the caller. Open
 * starts a trade with a new id and an empty offer, item and money requests then change the offer,
 * and Decide confirms, completes or cancels it. The offer is only a list of keys and counts beside
 * an amount of money; nothing leaves the player before Exchange, so a cancel has nothing to give
 * back. m_dwTradeId is 0 while no trade is open, and Outcome sets it back to 0.
 */
#include "loopback/TradeAnswers.h"

#include "loopback/ActorCheckAnswer.h"
#include "loopback/ItemRunRecords.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"
#include "loopback/ShopAnswers.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <string>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr uint32_t kTradeAction = 4;
constexpr size_t kMaxOffered = 8;
constexpr uint32_t kCompleted = 6, kCancelled = 3;
constexpr size_t kAskSize = 100, kContentsRunAt = 56, kOutcomeRunAt = 44;
const std::u16string kPedlarName = u"行商人";

// Call this last: it stores the message's final size both as 16 bits at 3 and as 32 bits at 12, so
// bytes appended later would not be counted.
void EndRun(std::vector<uint8_t>& message) {
  AppendRecord(message, 0, 4);
  NPutLE16(&message[3], static_cast<uint16_t>(message.size()));
  NPutLE32(&message[12], static_cast<uint32_t>(message.size()));
}

// Record 166 (money) or 167 (an item) of what changed hands.
void PutHanded(std::vector<uint8_t>& out, uint64_t qwGiver, uint64_t qwReceiver, uint32_t dwAmount,
               const std::u16string* pName) {
  // A null name selects the money record. An item record has 28 fixed bytes plus the name and its
  // terminator at two bytes a character, so a name of three characters asks for 28 + 8 = 36.
  uint8_t* r = AppendRecord(out, pName == nullptr ? 166 : 167, pName == nullptr ? 24 : 28 + 2 * (pName->size() + 1));
  NPutLE64(r + 4, qwGiver);
  NPutLE64(r + 12, qwReceiver);
  if (pName == nullptr) {
    NPutLE32(r + 20, dwAmount);
    return;
  }
  NPutLE16(r + 20, static_cast<uint16_t>(dwAmount));
  for (size_t i = 0; i < pName->size(); ++i) NPutLE16(r + 28 + 2 * i, (*pName)[i]);
}

}  // namespace

TradeAnswers::TradeAnswers() {
  // The ware is copied out of a temporary ItemAnswers, whose default list must have at least four
  // items. The key and count set below belong to this copy alone.
  m_Wares = ItemAnswers().m_Items[3];  // ore
  m_Wares.m_adwKey[0] = 0x3000;
  m_Wares.m_shCount = 2;
}

std::vector<std::vector<uint8_t>> TradeAnswers::Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const {
  if (!m_bAnswer) return {};
  return {StandingNpcMessage(kPedlarId, kPedlarName, dwFloorId, static_cast<int16_t>(ashCell[0] + 3),
                             static_cast<int16_t>(ashCell[1] - 3))};
}

std::vector<uint8_t> TradeAnswers::MenuFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const {
  if (!m_bAnswer || check.size() < 48 || NGetLE64(&check[24]) != kPedlarId) return {};
  return ActorCheckAnswer(check, dwFloorId, kTradeMenuMask);
}

std::vector<std::vector<uint8_t>> TradeAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                       ItemAnswers& items, uint32_t& dwMoney) {
  if (!m_bAnswer || request.size() < 36) return {};
  const uint16_t ushType = NGetLE16(&request[1]);
  if (ushType == 200 && request.size() >= 44 && NGetLE64(&request[28]) == kPedlarId &&
      NGetLE32(&request[36]) == kTradeAction)
    return Open(request, dwMsgNo, items);
  if (ushType == 256) return Decide(request, dwMsgNo, items, dwMoney);
  // The destination decides here: requests 84 and 97 that do not name kTraded get an empty result
  // and leave the trade untouched.
  const bool bItem = ushType == 84 && request.size() >= 84 && NGetLE32(&request[56]) == kTraded;
  const bool bMoney = ushType == 97 && request.size() >= 48 && NGetLE32(&request[36]) == kTraded;
  if (!bItem && !bMoney) return {};
  const uint32_t dwTrade = NGetLE32(&request[bItem ? 80 : 44]);
  // A confirmed offer is frozen, so the player cannot change it between confirming and completing.
  // A request with another trade's id is refused as well.
  if (m_dwTradeId == 0 || dwTrade != m_dwTradeId || m_bConfirmed) return {CommandAnswer(request, dwMsgNo, {}, true)};
  if (bMoney) {
    const uint32_t dwAmount = NGetLE32(&request[28]);
    if (dwAmount > dwMoney || NGetLE32(&request[32]) != kCarried) return {CommandAnswer(request, dwMsgNo, {}, true)};
    // The amount replaces the earlier one: offering 500 and then 200 leaves 200. The player's
    // money itself is not reduced until Exchange.
    m_dwOfferedMoney = dwAmount;
  } else if (!OfferItem(request, items)) {
    return {CommandAnswer(request, dwMsgNo, {}, true)};
  }
  return {CommandAnswer(request, dwMsgNo, {}), Contents(items)};
}

// The player action's answer (201, done), the ask (253) and the pedlar's offer.
std::vector<std::vector<uint8_t>> TradeAnswers::Open(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                     const ItemAnswers& items) {
  m_qwOwnId = NGetLE64(&request[16]);
  m_dwFloorId = NGetLE32(&request[24]);
  // Counting up gives each trade its own id, so a late request for an earlier one fails the id
  // test. Opening again during a trade drops the old offer.
  m_dwTradeId = ++m_dwLastTrade;
  m_Offered.clear();
  m_dwOfferedMoney = 0;
  m_bConfirmed = false;
  std::vector<uint8_t> done = GameAnswer(201, 56, dwMsgNo);
  NPutLE32(&done[12], NGetLE32(&request[12]));
  NPutLE64(&done[20], m_qwOwnId);
  NPutLE32(&done[28], m_dwFloorId);
  NPutLE64(&done[32], kPedlarId);
  NPutLE32(&done[40], kTradeAction);
  std::vector<uint8_t> ask = GameAnswer(253, kAskSize, 0xFFFFFFFF);
  NPutLE64(&ask[12], m_qwOwnId);
  NPutLE32(&ask[20], m_dwFloorId);
  NPutLE32(&ask[24], m_dwTradeId);
  NPutLE64(&ask[28], kPedlarId);
  for (size_t i = 0; i < kPedlarName.size(); ++i) NPutLE16(&ask[36 + 2 * i], kPedlarName[i]);
  return {done, ask, Contents(items)};
}

// A carried item offered whole (count -1) or in part; offering it again
// changes its count. False for an item not carried or a full offer.
bool TradeAnswers::OfferItem(const std::vector<uint8_t>& request, const ItemAnswers& items) {
  const auto item = std::find_if(items.m_Items.begin(), items.m_Items.end(),
                                 [&](const auto& i) { return IsItemKey(&request[28], i.m_adwKey); });
  // A worn item cannot be offered, even though it is in the same list.
  if (item == items.m_Items.end() || item->m_dwWornAt != 0) return false;
  const int32_t nAsked = static_cast<int32_t>(NGetLE32(&request[52]));
  // A count below 1 or above the stack means the whole stack: with 10 carried, -1 and 25 both give
  // 10, while 4 gives 4.
  const int16_t shCount = nAsked < 1 || nAsked > item->m_shCount ? item->m_shCount : static_cast<int16_t>(nAsked);
  auto offered = std::find_if(m_Offered.begin(), m_Offered.end(),
                              [&](const t_Offered& o) { return std::equal(o.m_adwKey, o.m_adwKey + 4, item->m_adwKey); });
  if (offered != m_Offered.end()) {
    offered->m_shCount = shCount;
    return true;
  }
  // The limit is tested after the search, so a ninth item is refused while the count of one
  // already offered can still be changed.
  if (m_Offered.size() >= kMaxOffered) return false;
  t_Offered added{{item->m_adwKey[0], item->m_adwKey[1], item->m_adwKey[2], item->m_adwKey[3]}, shCount};
  m_Offered.push_back(added);
  return true;
}

std::vector<std::vector<uint8_t>> TradeAnswers::Decide(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                       ItemAnswers& items, uint32_t& dwMoney) {
  const uint32_t dwValue = NGetLE32(&request[32]);
  // 2 confirms, 1 completes and is refused unless a confirmation came first, and 0 cancels at any
  // time while the trade is open.
  if (m_dwTradeId == 0 || NGetLE32(&request[28]) != m_dwTradeId || (dwValue == 1 && !m_bConfirmed) || dwValue > 2)
    return {CommandAnswer(request, dwMsgNo, {}, true)};
  if (dwValue == 2) {
    m_bConfirmed = true;  // and the pedlar confirms at once
    return {CommandAnswer(request, dwMsgNo, {}), Contents(items)};
  }
  std::vector<uint8_t> handed;
  // Exchange has to run before Outcome, which sends what it put into `handed`; on a cancel both
  // lists stay empty.
  const std::vector<uint8_t> changes = dwValue == 1 ? Exchange(items, dwMoney, handed) : std::vector<uint8_t>{};
  return {CommandAnswer(request, dwMsgNo, changes), Outcome(dwValue == 1 ? kCompleted : kCancelled, handed)};
}

// The offered items leave the carried ones, the pedlar's ore joins them and
// the money changes hands; what was handed over goes into `handed`.
std::vector<uint8_t> TradeAnswers::Exchange(ItemAnswers& items, uint32_t& dwMoney, std::vector<uint8_t>& handed) {
  // Two lists grow side by side: `run` describes the items and `changes` says where they go. They
  // are joined at the end so that an item's description comes before the record that places it.
  std::vector<uint8_t> run, changes;
  PutItemRunHead(run, 40);
  for (const t_Offered& offered : m_Offered) {
    uint8_t key[16];
    // Find compares against a key in wire form, so the four words are turned back into
    // little-endian bytes.
    for (int i = 0; i < 4; ++i) NPutLE32(key + 4 * i, offered.m_adwKey[i]);
    ItemAnswers::t_Item* item = items.Find(key);
    if (item == nullptr) continue;
    // The stack may have shrunk since it was offered: 5 offered with 3 left hands over 3. An item
    // that is gone altogether is skipped above.
    const int16_t shGiven = std::min(offered.m_shCount, item->m_shCount);
    PutHanded(handed, m_qwOwnId, kPedlarId, static_cast<uint32_t>(shGiven), &item->m_Name);
    item->m_shCount = static_cast<int16_t>(item->m_shCount - shGiven);
    if (item->m_shCount > 0) {
      PutRunItem(run, *item, kCarried, 0);
      PutItemPut(changes, kCarried, static_cast<uint32_t>(items.CarriedIndex(*item)), item->m_adwKey);
    } else {
      // This record takes its key from the item, so it has to be written before the erase, after
      // which `item` is no longer valid. The pointer's distance from data() gives the index to
      // erase.
      PutItemRemove(changes, kCarried, item->m_adwKey);
      items.m_Items.erase(items.m_Items.begin() + (item - items.m_Items.data()));
    }
  }
  ItemAnswers::t_Item got = m_Wares;
  // A fresh first key word for each completed trade keeps the ore of two trades apart as separate
  // items.
  got.m_adwKey[0] = m_dwNextKey++;
  got.m_adwKey[1] = got.m_adwKey[2] = got.m_adwKey[3] = 1;
  items.m_Items.push_back(got);
  PutHanded(handed, kPedlarId, m_qwOwnId, static_cast<uint32_t>(got.m_shCount), &got.m_Name);
  PutRunItem(run, got, kCarried, 0);
  AppendRecord(run, 61, 4);
  PutItemPut(changes, kCarried, kNoPlace, got.m_adwKey);
  // Capping the payment at the money still held keeps the subtraction below from wrapping. With
  // 1000 held, 300 offered and 50 from the pedlar, the player ends with 750, unless kMoneyLimit is
  // lower.
  const uint32_t dwPaid = std::min(m_dwOfferedMoney, dwMoney);
  if (dwPaid != 0) PutHanded(handed, m_qwOwnId, kPedlarId, dwPaid, nullptr);
  PutHanded(handed, kPedlarId, m_qwOwnId, m_dwWaresMoney, nullptr);
  dwMoney = std::min<uint32_t>(dwMoney - dwPaid + m_dwWaresMoney, ShopAnswers::kMoneyLimit);
  PutMoney(changes, kCarried, dwMoney);
  run.insert(run.end(), changes.begin(), changes.end());
  return run;
}

// Message 257: the own side is A, the pedlar B; the pedlar has confirmed
// once the player has.
std::vector<uint8_t> TradeAnswers::Contents(const ItemAnswers& items) const {
  std::vector<uint8_t> message = GameAnswer(257, kContentsRunAt, 0xFFFFFFFF);
  NPutLE32(&message[16], m_dwTradeId);
  NPutLE64(&message[20], m_qwOwnId);
  NPutLE64(&message[28], kPedlarId);
  NPutLE32(&message[40], m_dwOfferedMoney);
  NPutLE32(&message[44], m_dwWaresMoney);
  // One flag fills both sides' confirmations, because the pedlar has no decision of its own.
  message[52] = message[53] = m_bConfirmed ? 1 : 0;
  PutItemRunHead(message, static_cast<int32_t>(kMaxOffered), 1);
  for (const t_Offered& offered : m_Offered) {
    const auto item = std::find_if(items.m_Items.begin(), items.m_Items.end(), [&](const auto& i) {
      return std::equal(offered.m_adwKey, offered.m_adwKey + 4, i.m_adwKey);
    });
    // An offered item that is no longer carried is left out of the message but stays in m_Offered.
    if (item == items.m_Items.end()) continue;
    // The count is changed on a copy, so the window shows the offered part while the carried stack
    // keeps its full count.
    ItemAnswers::t_Item shown = *item;
    shown.m_shCount = offered.m_shCount;
    PutRunItem(message, shown, kCarried, 0);
  }
  AppendRecord(message, 61, 4);
  PutItemRunHead(message, static_cast<int32_t>(kMaxOffered), 2);
  PutRunItem(message, m_Wares, kCarried, 0);
  AppendRecord(message, 61, 4);
  EndRun(message);
  return message;
}

// Message 255; the trade is over.
std::vector<uint8_t> TradeAnswers::Outcome(uint32_t dwState, const std::vector<uint8_t>& handed) {
  std::vector<uint8_t> message = GameAnswer(255, kOutcomeRunAt, 0xFFFFFFFF);
  NPutLE64(&message[16], m_qwOwnId);
  NPutLE32(&message[24], m_dwFloorId);
  NPutLE32(&message[32], dwState);
  if (dwState != kCompleted) NPutLE64(&message[36], m_qwOwnId);
  message.insert(message.end(), handed.begin(), handed.end());
  EndRun(message);
  // From here on item, money and decide requests are refused until Open hands out a new id. The
  // old offer stays in the members until Open clears it.
  m_dwTradeId = 0;
  return message;
}

}  // namespace loopback
