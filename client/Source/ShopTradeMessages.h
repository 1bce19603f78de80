// The record runs of the shop contents (214: records 154 to 159, one item
// each) and of the trade contents (257: two item lists, A's and B's; the
// growth transfer offer, 417, carries such a pair too).
#pragma once

#include <cstddef>
#include <cstdint>

class CItemListCl;

// The merchandise appended to the list (with zero keys); false at a record
// outside 154 to 159, an item end without values or a damaged run (the
// items read so far stay).
bool ReadShopMerchandise(const uint8_t* pMsg, size_t uSize, CItemListCl& list);
// A's and B's lists of a contents message of at least 56 bytes (heads 54
// with 1 or 2 at offset 4); false when a list does not decode.
bool ReadTradeOffers(const uint8_t* pMsg, size_t uSize, CItemListCl& a, CItemListCl& b);
// The same for a message whose run starts at uFirst (and is read only when
// the length at 12 is more than uFirst): lists of kind 1 to a, of kind 2 to b.
bool ReadItemListPair(const uint8_t* pMsg, size_t uSize, size_t uFirst, const char* pszSource, int nLine,
                      CItemListCl& a, CItemListCl& b);
