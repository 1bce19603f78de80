#include "ShopTradeMessages.h"

#include "CChunkRun.h"
#include "CItemListCl.h"
#include "GetItemListFromChunkCl.h"
#include "RecordFields.h"
#include "WireText.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr size_t kTradeRecordsAt = 56;
constexpr uint16_t kListHead = 54;
constexpr size_t kShopRecordsAt = 44;
enum : uint16_t { kBegin = 154, kName = 155, kAttribute = 156, kValues = 157, kExtra = 158, kEnd = 159 };

// The bytes each record needs before its fields or text.
size_t MinSize(uint16_t id) {
  switch (id) {
    case kName:
    case kAttribute:
      return 8;
    case kValues:
      return kItemRecordSize;
    case kExtra:
      return 16;
    default:
      return 4;
  }
}

// The item a run of records 154 to 159 is building.
struct t_PendingItem {
  std::optional<std::u16string> name, attribute;
  const uint8_t* values = nullptr;
  const uint8_t* extra = nullptr;
};

std::unique_ptr<CItemRecordCl> BuildItem(const t_PendingItem& pending) {
  auto item = std::make_unique<CItemRecordCl>();
  t_ItemBase base = ItemBaseFromRecord(pending.values);
  base.m_Key = t_ItemKey{};
  item->SetBase(base);
  item->SetName(pending.name ? pending.name->c_str() : u"");
  if (pending.attribute) item->ParseText(pending.attribute->c_str());
  if (pending.extra != nullptr) {
    item->m_dwExtraValue = recfield::U32(pending.extra, 4);
    item->m_dwValueH = recfield::U32(pending.extra, 8);
    item->m_dwValueI = recfield::U32(pending.extra, 12);
  }
  return item;
}

}  // namespace

bool ReadShopMerchandise(const uint8_t* pMsg, size_t uSize, CItemListCl& list) {
  if (pMsg == nullptr || uSize < kShopRecordsAt) return false;
  CChunkRun run(pMsg, uSize, kShopRecordsAt, "ReadShopMerchandise", __LINE__);
  t_PendingItem pending;
  while (const uint8_t* r = run.Next()) {
    const uint16_t id = t_ChunkDataHead::GetId(r);
    const size_t size = t_ChunkDataHead::GetSize(r);
    if (id < kBegin || id > kEnd || size < MinSize(id)) return false;
    switch (id) {
      case kBegin:
        pending.name.reset();
        pending.attribute.reset();
        break;
      case kName:
        pending.name = ReadWireText(r + 8, (size - 8) / 2);
        break;
      case kAttribute:
        pending.attribute = ReadWireText(r + 8, (size - 8) / 2);
        break;
      case kValues:
        pending.values = r;
        break;
      case kExtra:
        pending.extra = r;
        break;
      default:
        if (pending.values == nullptr) return false;
        list.Insert(-1, BuildItem(pending));
        pending.values = nullptr;
        break;
    }
  }
  return !run.IsDamaged();
}

bool ReadTradeOffers(const uint8_t* pMsg, size_t uSize, CItemListCl& a, CItemListCl& b) {
  if (pMsg == nullptr || uSize < kTradeRecordsAt) return false;
  if (qvk::NGetLE32(pMsg + 12) <= kTradeRecordsAt) return true;
  CChunkRun run(pMsg, uSize, kTradeRecordsAt, "ReadTradeOffers", __LINE__);
  while (const uint8_t* r = run.Next()) {
    if (t_ChunkDataHead::GetId(r) != kListHead || t_ChunkDataHead::GetSize(r) < 8) continue;
    const uint32_t dwList = qvk::NGetLE32(r + 4);
    if (dwList != 1 && dwList != 2) continue;
    if (!GetItemListFromChunkCl(run, r, dwList == 1 ? &a : &b, nullptr, true)) return false;
  }
  return !run.IsDamaged();
}
