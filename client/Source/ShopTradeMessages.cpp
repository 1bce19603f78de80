/*
 * Decodes the item records of shop and trade messages into item lists. The shop run yields one
 * item per record group through BuildItem, while a trade run is searched for list heads, each of
 * which sends its items to one of two lists. Failures answer false, and nothing here takes back
 * items already added.
 */
#include "ShopTradeMessages.h"

#include "CChunkRun.h"
#include "CItemListCl.h"
#include "GetItemListFromChunkCl.h"
#include "ItemRecordRun.h"
#include "RecordFields.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <memory>

namespace {

constexpr size_t kTradeRecordsAt = 56;
constexpr uint16_t kListHead = 54;
constexpr size_t kShopRecordsAt = 44;
constexpr t_ItemRunTable kShopRun{{154, 155, 156, 157, 158, 159}, {4, 8, 8, kItemRecordSize, 16, 4}};

std::unique_ptr<CItemRecordCl> BuildItem(const t_ItemRunParts& parts) {
  auto item = std::make_unique<CItemRecordCl>();
  t_ItemBase base = ItemBaseFromRecord(parts.m_pValues);
  // Whatever key the record gave is dropped, so goods cannot be told apart by key.
  base.m_Key = t_ItemKey{};
  item->SetBase(base);
  item->SetName(parts.m_Name ? parts.m_Name->c_str() : u"");
  if (parts.m_Attribute) item->ParseText(parts.m_Attribute->c_str());
  // This part is optional; without it the three values stay as the item was constructed.
  if (parts.m_pExtra != nullptr) {
    item->m_dwExtraValue = recfield::U32(parts.m_pExtra, 4);
    item->m_dwValueH = recfield::U32(parts.m_pExtra, 8);
    item->m_dwValueI = recfield::U32(parts.m_pExtra, 12);
  }
  return item;
}

}  // namespace

bool ReadShopMerchandise(const uint8_t* pMsg, size_t uSize, CItemListCl& list) {
  if (pMsg == nullptr || uSize < kShopRecordsAt) return false;
  return ReadItemRecordRun(pMsg, uSize, kShopRecordsAt, kShopRun, "ReadShopMerchandise", __LINE__,
                           [&list](const t_ItemRunParts& parts) { list.Insert(-1, BuildItem(parts)); });
}

bool ReadTradeOffers(const uint8_t* pMsg, size_t uSize, CItemListCl& a, CItemListCl& b) {
  return ReadItemListPair(pMsg, uSize, kTradeRecordsAt, "ReadTradeOffers", __LINE__, a, b);
}

bool ReadItemListPair(const uint8_t* pMsg, size_t uSize, size_t uFirst, const char* pszSource, int nLine,
                      CItemListCl& a, CItemListCl& b) {
  if (pMsg == nullptr || uSize < uFirst) return false;
  // A length that ends at uFirst means no records, which is a success that leaves both lists
  // alone. uFirst must be at least 16, because the size test above is what covers this read.
  if (qvk::NGetLE32(pMsg + 12) <= uFirst) return true;
  CChunkRun run(pMsg, uSize, uFirst, pszSource, nLine);
  while (const uint8_t* r = run.Next()) {
    // The list number at 4 needs a record of 8 bytes; other records are passed over, not counted
    // as errors.
    if (t_ChunkDataHead::GetId(r) != kListHead || t_ChunkDataHead::GetSize(r) < 8) continue;
    const uint32_t dwList = qvk::NGetLE32(r + 4);
    if (dwList != 1 && dwList != 2) continue;
    if (!GetItemListFromChunkCl(run, r, dwList == 1 ? &a : &b, nullptr, true)) return false;
  }
  return !run.IsDamaged();
}
