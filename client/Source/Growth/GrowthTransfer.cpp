/*
 * Decodes the growth transfer's question and offer. Fixed fields and items are read by separate
 * functions, so a caller can learn the transfer id before any item is decoded. The question's
 * items use the same run reader as the creator's messages, the offer's the list pair from
 * ShopTradeMessages.h.
 */
#include "GrowthTransfer.h"

#include "CItemListCl.h"
#include "GrowthMessages.h"
#include "RecordFields.h"
#include "ShopTradeMessages.h"

#include <Net_LeBytes.h>

namespace {

// Ends just after the giving byte at 100. A message of 101 to 103 bytes therefore has a readable
// question but fails in ReadGrowthTransferItems.
constexpr size_t kAskSize = 101;
constexpr size_t kAskNameUnits = 32;
constexpr size_t kAskRecordsAt = 104;
constexpr size_t kOfferRecordsAt = 48;

}  // namespace

bool ReadGrowthTransferAsk(const uint8_t* pMsg, size_t uSize, t_GrowthTransferAsk& ask) {
  if (pMsg == nullptr || uSize < kAskSize) return false;
  ask.m_qwPlayerId = qvk::NGetLE64(pMsg + 12);
  ask.m_dwTransferId = qvk::NGetLE32(pMsg + 24);
  ask.m_qwOtherId = qvk::NGetLE64(pMsg + 28);
  ask.m_Name = recfield::TextN(pMsg, uSize, 36, kAskNameUnits);
  ask.m_bGiving = pMsg[100] != 0;
  return true;
}

bool ReadGrowthTransferItems(const uint8_t* pMsg, size_t uSize, std::vector<t_GrowthItem>& items) {
  if (pMsg == nullptr || uSize < kAskRecordsAt) return false;
  return ReadGrowthRun(pMsg, uSize, kAskRecordsAt, false, "GrowthTransfer.cpp", __LINE__, items);
}

bool ReadGrowthOfferId(const uint8_t* pMsg, size_t uSize, uint32_t& dwTransferId) {
  if (pMsg == nullptr || uSize < 20) return false;
  dwTransferId = qvk::NGetLE32(pMsg + 16);
  return true;
}

bool ReadGrowthOfferItems(const uint8_t* pMsg, size_t uSize, CItemListCl& offered) {
  // Takes the second list of the pair and is destroyed on return.
  CItemListCl dropped;
  return ReadItemListPair(pMsg, uSize, kOfferRecordsAt, "GrowthTransfer.cpp", __LINE__, offered, dropped);
}
