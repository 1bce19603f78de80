/*
 * Plays a shopkeeper and a banker: it places them near a cell, opens their windows when they are
 * checked, and then carries out purchases, sales and moves of money or items. Answer picks the
 * handler by message type, and each handler checks the request before it moves money or items
 * between lists, so a refusal leaves the amounts as they were. The merchandise, the bank's items
 * and its money live here, while the carried items and the purse belong to the caller and are
 * changed through references. Purchases and split stacks draw their keys from one shared counter.
 */
#include "loopback/ShopAnswers.h"

#include "ActorMessages.h"
#include "loopback/ActorCheckAnswer.h"
#include "loopback/ItemRunRecords.h"
#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <cstring>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE16;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace loopback {

namespace {

constexpr size_t kWindowRunAt = 44;
constexpr size_t kRowsAt = 40;
// Checked before the row count is multiplied by a row's size, so that product stays small.
constexpr uint32_t kMaxRows = 4;
constexpr int16_t kStackLimit = 99;
constexpr uint32_t kCheckDone = 0;  // a check answer kind that only ends the check

// A text record: its text at 8, ended by 0.
void PutText8(std::vector<uint8_t>& out, uint16_t ushId, const std::u16string& text) {
  uint8_t* r = AppendRecord(out, ushId, 8 + 2 * (text.size() + 1));
  for (size_t i = 0; i < text.size(); ++i) NPutLE16(r + 8 + 2 * i, text[i]);
}

// The price times the rate, cut toward zero.
uint32_t Priced(uint32_t dwPrice, float fRate) {
  // A price of 15 at a rate of 0.5 gives 7.5, which becomes 7.
  return static_cast<uint32_t>(static_cast<float>(dwPrice) * fRate);
}

// The shop's and the bank's open and close messages: the character it is
// for at 12, the keeper at 24.
std::vector<uint8_t> WindowMessage(uint16_t ushType, size_t uSize, uint64_t qwOwnId, uint64_t qwKeeperId) {
  std::vector<uint8_t> message = GameAnswer(ushType, uSize, 0xFFFFFFFF);
  NPutLE64(&message[12], qwOwnId);
  NPutLE64(&message[24], qwKeeperId);
  return message;
}

// Has to come last: the length written at 3 is the message's size at this moment, so a record
// added later would not be counted.
void EndRun(std::vector<uint8_t>& message) {
  AppendRecord(message, 0, 4);
  NPutLE16(&message[3], static_cast<uint16_t>(message.size()));
}

// The item list holds worn items too; they take up no carried room and are left out here.
size_t CarriedCount(const ItemAnswers& items) {
  return static_cast<size_t>(
      std::count_if(items.m_Items.begin(), items.m_Items.end(), [](const auto& item) { return item.m_dwWornAt == 0; }));
}

}  // namespace

std::vector<uint8_t> StandingNpcMessage(uint64_t qwId, const std::u16string& name, uint32_t dwFloorId, int16_t shX,
                                        int16_t shY) {
  zorvtest::t_ActorBase base;
  base.kind = 2;
  base.uid = qwId;
  base.cellX = shX;
  base.cellY = shY;
  base.name = name;
  return zorvtest::ActorAppearMessage(0, qwId, dwFloorId, {zorvtest::ActorBaseRecord(base)});
}

ShopAnswers::ShopAnswers() {
  // The shop sells the sample items the item answers know.
  const ItemAnswers sample;
  for (const auto& item : sample.m_Items) {
    ItemAnswers::t_Item ware = item;
    ware.m_shCount = 1;
    // A ware has no key of its own: a buy request names it by its place in this list, and Buy
    // gives the bought item a key.
    std::fill(std::begin(ware.m_adwKey), std::end(ware.m_adwKey), 0u);
    m_Merchandise.push_back(ware);
  }
  // Needs at least four sample items. The first key word, 0x1F01, lies below 0x2001, where the
  // counter for new keys starts.
  ItemAnswers::t_Item stored = sample.m_Items[3];  // ore kept in the bank
  stored.m_adwKey[0] = 0x1F01;
  stored.m_shCount = 10;
  m_Banked.push_back(stored);
}

std::vector<std::vector<uint8_t>> ShopAnswers::Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const {
  if (!m_bAnswer) return {};
  // Both on lattice points (x + y even, as the crossing): three north of it,
  // the shopkeeper three west and the banker one east.
  const int16_t y = static_cast<int16_t>(ashCell[1] - 3);
  // From cell (10, 10) the keepers stand at (7, 7) and (11, 7), with the even sums 14 and 18. The
  // own cell's sum must be even for this to hold.
  return {StandingNpcMessage(kShopkeeperId, u"道具屋", dwFloorId, static_cast<int16_t>(ashCell[0] - 3), y),
          StandingNpcMessage(kBankerId, u"銀行員", dwFloorId, static_cast<int16_t>(ashCell[0] + 1), y)};
}

std::vector<std::vector<uint8_t>> ShopAnswers::OpenFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const {
  if (!m_bAnswer || check.size() < 48) return {};
  const uint64_t qwChecked = NGetLE64(&check[24]);
  // Window takes every id but the shopkeeper's for the bank, so other ids have to be turned away
  // here.
  if (qwChecked != kShopkeeperId && qwChecked != kBankerId) return {};
  std::vector<uint8_t> done = ActorCheckAnswer(check, dwFloorId, 0);
  // Overwrites the kind that ActorCheckAnswer put into the message, so that the check just ends
  // and the window follows as a message of its own.
  NPutLE32(&done[12], kCheckDone);
  return {done, Window(NGetLE64(&check[12]), qwChecked)};
}

std::vector<uint8_t> ShopAnswers::Window(uint64_t qwOwn, uint64_t qwKeeper) const {
  if (qwKeeper == kShopkeeperId) {
    std::vector<uint8_t> shop = WindowMessage(214, kWindowRunAt, qwOwn, kShopkeeperId);
    std::memcpy(&shop[36], &m_fSellRate, 4);
    std::memcpy(&shop[40], &m_fBuyRate, 4);
    // Each ware is framed by records 154 and 159. The wares go out in list order, and Buy looks
    // its row indexes up in the same list.
    for (const auto& ware : m_Merchandise) {
      AppendRecord(shop, 154, 4);
      PutText8(shop, 155, ware.m_Name);
      PutItemValues(shop, ware, false, 157);
      AppendRecord(shop, 159, 4);
    }
    EndRun(shop);
    return shop;
  }
  std::vector<uint8_t> bank = WindowMessage(218, kWindowRunAt, qwOwn, kBankerId);
  NPutLE32(&bank[36], static_cast<uint32_t>(m_nBankSlots));
  NPutLE32(&bank[40], m_dwBankMoney);
  PutItemRunHead(bank, m_nBankSlots);
  for (const auto& item : m_Banked) PutRunItem(bank, item, kBanked, 0);
  AppendRecord(bank, 61, 4);
  EndRun(bank);
  return bank;
}

// An empty result means that the request is not for the shop or the bank, or is too short for its
// type. A refusal is different: it is still a command answer, with the last argument set to true.
// The size tests here cover the fixed fields the handlers read; Buy and Sell check their rows
// themselves.
std::vector<std::vector<uint8_t>> ShopAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                                      ItemAnswers& items, uint32_t& dwMoney) {
  if (!m_bAnswer || request.size() < 36) return {};
  const uint16_t ushType = NGetLE16(&request[1]);
  std::vector<uint8_t> answer;
  if (ushType == 222 && request.size() >= kRowsAt) answer = Buy(request, dwMsgNo, items, dwMoney);
  if (ushType == 223 && request.size() >= kRowsAt) answer = Sell(request, dwMsgNo, items, dwMoney);
  if (ushType == 97 && request.size() >= 48) answer = MoveMoney(request, dwMsgNo, dwMoney);
  if (ushType == 84 && request.size() >= 84) answer = MoveItem(request, dwMsgNo, items);
  if (ushType == 224 || ushType == 225) {
    const bool bShop = ushType == 224;
    // Leaving gives two messages, the command answer first and then the close of the window that
    // belongs to the request's type.
    return {CommandAnswer(request, dwMsgNo, {}),
            WindowMessage(bShop ? 216 : 220, 32, NGetLE64(&request[16]), bShop ? kShopkeeperId : kBankerId)};
  }
  if (answer.empty()) return {};
  return {answer};
}

// Every row is bought or none: a wrong row, a total above the money or no
// room refuses the request. Herbs and ore go onto a carried stack with room.
std::vector<uint8_t> ShopAnswers::Buy(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                                      uint32_t& dwMoney) {
  const uint32_t n = NGetLE32(&request[36]);
  if (n == 0 || n > kMaxRows || request.size() < kRowsAt + 8 * n) return CommandAnswer(request, dwMsgNo, {}, true);
  uint64_t qwTotal = 0;
  // This pass only checks and adds up. Money and items change after the last row has passed, which
  // is what makes the purchase all or nothing. The sum has 64 bits because four rows of 99 dear
  // wares could exceed 32.
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t dwIndex = NGetLE32(&request[kRowsAt + 8 * i]);
    const int32_t nCount = static_cast<int32_t>(NGetLE32(&request[kRowsAt + 8 * i + 4]));
    if (dwIndex >= m_Merchandise.size() || nCount < 1 || nCount > kStackLimit)
      return CommandAnswer(request, dwMsgNo, {}, true);
    qwTotal += static_cast<uint64_t>(Priced(m_Merchandise[dwIndex].m_dwPrice, m_fBuyRate)) * nCount;
  }
  // Every row counts as one new place, even if it would join a stack: with 38 items carried and a
  // limit of 40, two rows pass and three are refused.
  if (qwTotal > dwMoney || CarriedCount(items) + n > static_cast<size_t>(m_nCarriedLimit))
    return CommandAnswer(request, dwMsgNo, {}, true);
  dwMoney -= static_cast<uint32_t>(qwTotal);
  std::vector<uint8_t> run, changes;
  PutItemRunHead(run, m_nCarriedLimit);
  for (uint32_t i = 0; i < n; ++i) {
    const ItemAnswers::t_Item& ware = m_Merchandise[NGetLE32(&request[kRowsAt + 8 * i])];
    const int16_t shCount = static_cast<int16_t>(NGetLE32(&request[kRowsAt + 8 * i + 4]));
    // The whole count has to fit on one stack and is never spread: 5 more join a stack of 94, but
    // beside a stack of 95 they become a new item.
    auto stack = std::find_if(items.m_Items.begin(), items.m_Items.end(), [&](const auto& item) {
      return (ware.m_dwFlags & kStacks) != 0 && item.m_dwSrcId == ware.m_dwSrcId && item.m_dwWornAt == 0 &&
             item.m_shCount + shCount <= kStackLimit;
    });
    if (stack != items.m_Items.end()) {
      stack->m_shCount = static_cast<int16_t>(stack->m_shCount + shCount);
      PutRunItem(run, *stack, kCarried, 0);
      PutItemPut(changes, kCarried, static_cast<uint32_t>(items.CarriedIndex(*stack)), stack->m_adwKey);
      continue;
    }
    ItemAnswers::t_Item bought = ware;
    // The counter keeps new keys apart from each other. The ones in the other words keep them
    // apart from crafted items, which TakeOverCrafted knows by zeros there.
    bought.m_adwKey[0] = m_dwNextKey++;
    bought.m_adwKey[1] = bought.m_adwKey[2] = bought.m_adwKey[3] = 1;
    bought.m_shCount = (ware.m_dwFlags & kStacks) != 0 ? shCount : 1;
    items.m_Items.push_back(bought);
    PutRunItem(run, bought, kCarried, 0);
    PutItemPut(changes, kCarried, kNoPlace, bought.m_adwKey);
  }
  // Record 61 closes the run of item descriptions; the changes were gathered separately so that
  // they can follow it, and the new money comes last.
  AppendRecord(run, 61, 4);
  run.insert(run.end(), changes.begin(), changes.end());
  PutMoney(run, kCarried, dwMoney);
  return CommandAnswer(request, dwMsgNo, run);
}

// Rows name carried items by key; a worn or unknown item, a count above the
// one carried or money past the limit refuses the request.
std::vector<uint8_t> ShopAnswers::Sell(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                                       uint32_t& dwMoney) {
  const uint32_t n = NGetLE32(&request[36]);
  // A row has 24 bytes: the item's key in the first 16, its place at 16 and the count at 20.
  if (n == 0 || n > kMaxRows || request.size() < kRowsAt + 24 * n) return CommandAnswer(request, dwMsgNo, {}, true);
  // The sum starts from the money already held, so the test against the limit below covers the
  // purse after the sale.
  uint64_t qwTotal = dwMoney;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* row = &request[kRowsAt + 24 * i];
    const ItemAnswers::t_Item* item = items.Find(row);
    const int32_t nCount = static_cast<int32_t>(NGetLE32(row + 20));
    if (item == nullptr || item->m_dwWornAt != 0 || NGetLE32(row + 16) != kCarried || nCount < 1 ||
        nCount > item->m_shCount)
      return CommandAnswer(request, dwMsgNo, {}, true);
    // The price is halved in whole numbers before the rate applies: three items of price 15 at
    // rate 1 bring 3 * 7 = 21.
    qwTotal += static_cast<uint64_t>(Priced(item->m_dwPrice / 2, m_fSellRate)) * nCount;
  }
  if (qwTotal > kMoneyLimit) return CommandAnswer(request, dwMsgNo, {}, true);
  dwMoney = static_cast<uint32_t>(qwTotal);
  std::vector<uint8_t> run, changes;
  PutItemRunHead(run, m_nCarriedLimit);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* row = &request[kRowsAt + 24 * i];
    // Looked up afresh for each row, because erasing an item shifts those behind it and a pointer
    // kept from the first pass could then name another item.
    ItemAnswers::t_Item* item = items.Find(row);
    if (item == nullptr) continue;  // the same item named twice, already gone
    item->m_shCount = static_cast<int16_t>(item->m_shCount - std::min<int32_t>(NGetLE32(row + 20), item->m_shCount));
    if (item->m_shCount > 0) {
      PutRunItem(run, *item, kCarried, 0);
      PutItemPut(changes, kCarried, static_cast<uint32_t>(items.CarriedIndex(*item)), item->m_adwKey);
    } else {
      // Written before the erase, since the key is read from the item itself.
      PutItemRemove(changes, kCarried, item->m_adwKey);
      items.m_Items.erase(items.m_Items.begin() + (item - items.m_Items.data()));
    }
  }
  AppendRecord(run, 61, 4);
  run.insert(run.end(), changes.begin(), changes.end());
  PutMoney(run, kCarried, dwMoney);
  return CommandAnswer(request, dwMsgNo, run);
}

// Money between the purse (2) and the bank (8); neither side above the limit.
std::vector<uint8_t> ShopAnswers::MoveMoney(const std::vector<uint8_t>& request, uint32_t dwMsgNo, uint32_t& dwMoney) {
  const uint32_t dwAmount = NGetLE32(&request[28]), dwFrom = NGetLE32(&request[32]), dwTo = NGetLE32(&request[36]);
  const bool bDeposit = dwFrom == kCarried && dwTo == kBanked;
  // Any other pair of places gets no answer at all, while a bad amount between the right places is
  // refused.
  if (!bDeposit && !(dwFrom == kBanked && dwTo == kCarried)) return {};
  // The references let one piece of code serve both directions; from and to are the real balances,
  // not copies.
  uint32_t& from = bDeposit ? dwMoney : m_dwBankMoney;
  uint32_t& to = bDeposit ? m_dwBankMoney : dwMoney;
  // Added in 64 bits so that the sum cannot wrap. With 1000 in the bank, a deposit of 9999000 just
  // reaches the limit and one more is refused.
  if (dwAmount == 0 || dwAmount > from || static_cast<uint64_t>(to) + dwAmount > kMoneyLimit)
    return CommandAnswer(request, dwMsgNo, {}, true);
  from -= dwAmount;
  to += dwAmount;
  std::vector<uint8_t> records;
  PutMoney(records, kCarried, dwMoney);
  PutMoney(records, kBanked, m_dwBankMoney);
  return CommandAnswer(request, dwMsgNo, records);
}

// Crafted items have a key of one word, so a key with anything in its other three words is left
// alone, as is one that no crafted item has. A match is moved, not copied, so that the item is in
// one list only.
void ShopAnswers::TakeOverCrafted(const uint8_t* pKey, ItemAnswers& items) {
  if (m_pCrafted == nullptr || NGetLE32(pKey + 4) != 0 || NGetLE32(pKey + 8) != 0 || NGetLE32(pKey + 12) != 0) return;
  auto& crafted = m_pCrafted->m_Items;
  const uint32_t dwKey = NGetLE32(pKey);
  const auto it = std::find_if(crafted.begin(), crafted.end(), [&](const auto& c) { return c.m_dwKey == dwKey; });
  if (it == crafted.end()) return;
  // The values follow the order of t_Item's fields; a field added or moved there has to be matched
  // here.
  ItemAnswers::t_Item item{{dwKey, 0, 0, 0}, it->m_dwSrcId, it->m_dwFlags, it->m_dwKind, 0, 0, it->m_shCount,
                           it->m_dwIconGroup, it->m_shIconNumber, 0, it->m_Name, u""};
  items.m_Items.push_back(item);
  crafted.erase(it);
}

// An item between the carried items (2) and the bank (8): the whole item
// moves (78), or a part of a stack becomes a new item there (77 twice).
std::vector<uint8_t> ShopAnswers::MoveItem(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items) {
  const uint32_t dwFrom = NGetLE32(&request[44]), dwTo = NGetLE32(&request[56]);
  const bool bDeposit = dwFrom == kCarried && dwTo == kBanked;
  if (!bDeposit && !(dwFrom == kBanked && dwTo == kCarried)) return {};
  // Has to run before the search below, which looks for a deposit only among the carried items.
  if (bDeposit) TakeOverCrafted(&request[28], items);
  std::vector<ItemAnswers::t_Item>& source = bDeposit ? items.m_Items : m_Banked;
  std::vector<ItemAnswers::t_Item>& target = bDeposit ? m_Banked : items.m_Items;
  const size_t uRoom = bDeposit ? static_cast<size_t>(m_nBankSlots) : static_cast<size_t>(m_nCarriedLimit);
  auto item = std::find_if(source.begin(), source.end(), [&](const auto& i) { return IsItemKey(&request[28], i.m_adwKey); });
  // Room is asked for even when only part of a stack moves, since that part becomes an item of its
  // own: a bank of 20 slots with 20 items refuses both.
  if (item == source.end() || item->m_dwWornAt != 0 || (bDeposit ? m_Banked.size() : CarriedCount(items)) >= uRoom)
    return CommandAnswer(request, dwMsgNo, {}, true);
  const int32_t nAsked = static_cast<int32_t>(NGetLE32(&request[52]));
  std::vector<uint8_t> run;
  PutItemRunHead(run, static_cast<int32_t>(uRoom));
  // A count below 1, or one that reaches the stack's, moves the whole item under its old key. Of a
  // stack of 10, asking for 0, 10 or 12 moves all; asking for 4 leaves 6 and makes a new item of
  // 4.
  if (nAsked < 1 || nAsked >= item->m_shCount) {
    // Copied first, because the erase invalidates the iterator.
    ItemAnswers::t_Item moved = *item;
    source.erase(item);
    target.push_back(moved);
    PutRunItem(run, moved, dwTo, 0);
    AppendRecord(run, 61, 4);
    uint8_t* r = AppendRecord(run, 78, 36);
    NPutLE32(r + 4, dwFrom);
    NPutLE32(r + 12, dwTo);
    NPutLE32(r + 16, kNoPlace);
    PutItemKey(r + 20, moved.m_adwKey);
    return CommandAnswer(request, dwMsgNo, run);
  }
  item->m_shCount = static_cast<int16_t>(item->m_shCount - nAsked);
  ItemAnswers::t_Item part = *item;
  // The rest of the stack keeps the old key, so the part needs a new one for later requests to
  // tell the two apart.
  part.m_adwKey[0] = m_dwNextKey++;
  part.m_adwKey[1] = part.m_adwKey[2] = part.m_adwKey[3] = 1;
  part.m_shCount = static_cast<int16_t>(nAsked);
  const uint32_t dwIndex = static_cast<uint32_t>(item - source.begin());
  PutRunItem(run, *item, dwFrom, 0);
  PutRunItem(run, part, dwTo, 0);
  AppendRecord(run, 61, 4);
  // The rest stays where it was: its place is the carried index for a deposit and the plain list
  // position for a withdrawal.
  PutItemPut(run, dwFrom, bDeposit ? static_cast<uint32_t>(items.CarriedIndex(*item)) : dwIndex, item->m_adwKey);
  PutItemPut(run, dwTo, kNoPlace, part.m_adwKey);
  target.push_back(part);
  return CommandAnswer(request, dwMsgNo, run);
}

}  // namespace loopback
