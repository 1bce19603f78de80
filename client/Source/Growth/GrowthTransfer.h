// The growth transfer's messages from the game server: the question (413)
// with the giver's growth items, and the offer (417) of the item to the
// receiver. Every reader stays inside the message it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GrowthItem.h"

class CItemListCl;

struct t_GrowthTransferAsk {
  uint64_t m_qwPlayerId = 0;
  uint32_t m_dwTransferId = 0;
  uint64_t m_qwOtherId = 0;
  std::u16string m_Name;
  bool m_bGiving = false;
};

// False for a message too short for the giving-side byte at 100.
bool ReadGrowthTransferAsk(const uint8_t* pMsg, size_t uSize, t_GrowthTransferAsk& ask);
// The giver's run of records 200 to 205 from 104, appended (without the
// damaged and destroyed flags, the upgrade step or its limit); false as
// ReadGrowthItems, and for a message that ends before the run.
bool ReadGrowthTransferItems(const uint8_t* pMsg, size_t uSize, std::vector<t_GrowthItem>& items);

// The offer's transfer id; false for a message too short for it.
bool ReadGrowthOfferId(const uint8_t* pMsg, size_t uSize, uint32_t& dwTransferId);
// The offered items: the list of kind 1 (kind 2 is decoded and dropped);
// false when a list does not decode (the items read so far stay).
bool ReadGrowthOfferItems(const uint8_t* pMsg, size_t uSize, CItemListCl& offered);
