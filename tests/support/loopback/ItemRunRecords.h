// The records the loopback game server sends about the own items: item runs
// (head 54, per item 55 to 57, end 61) and the UI command answer (103) that
// carries changes.
#pragma once

#include "loopback/ItemAnswers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopback {

// The containers of the item requests and answers.
constexpr uint32_t kCarried = 2, kWorn = 4, kBanked = 8, kTraded = 16;
constexpr uint32_t kStacks = 1;  // item flag: stackable
constexpr uint32_t kNoPlace = 0xFFFFFFFF;

void PutItemKey(uint8_t* p, const uint32_t (&key)[4]);
// An item's values in the layout of record 56 under the id (a shop's
// merchandise is record 157); the key zero unless bWithKey.
void PutItemValues(std::vector<uint8_t>& out, const ItemAnswers::t_Item& item, bool bWithKey, uint16_t ushId = 56);
// One item of a run: where it goes (55), its values (56), name (57) and a
// card's circle (58).
void PutRunItem(std::vector<uint8_t>& out, const ItemAnswers::t_Item& item, uint32_t dwDest, uint32_t dwPlace);
// The head of an item run: the side (1 own, 2 the other of a trade) and
// the list's item limit.
void PutItemRunHead(std::vector<uint8_t>& out, int32_t nLimit, uint32_t dwSide = 1);
// Whether the 16 bytes at p are the key.
bool IsItemKey(const uint8_t* p, const uint32_t (&key)[4]);
// The UI command records: put the answer list's item with the key into the
// container at the index (77), remove the item with the key (76), set the
// money of the container (80).
void PutItemPut(std::vector<uint8_t>& out, uint32_t dwContainer, uint32_t dwIndex, const uint32_t (&key)[4]);
void PutItemRemove(std::vector<uint8_t>& out, uint32_t dwContainer, const uint32_t (&key)[4]);
void PutMoney(std::vector<uint8_t>& out, uint32_t dwContainer, uint32_t dwAmount);
// A UI command answer (103) to the request: its number, then the records;
// a refused one carries the refusal word and nothing to apply.
std::vector<uint8_t> CommandAnswer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                   const std::vector<uint8_t>& records, bool bRefused = false);

}  // namespace loopback
