/*
 * Rebuilds items from a run of records. GetItemListFromChunkCl empties the containers and drives a
 * reader through two callbacks, one for heads and one for the other records. The reader carries
 * state from record to record: an announcement sets key, destination and place, the item record
 * after it is built and handed to a container, and later text, extra, entry and note records look
 * that item up again by key. So the announcement must come before the item, and the item before
 * its details.
 */
#include "GetItemListFromChunkCl.h"

#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "ItemMarkIcons.h"
#include "RecordFields.h"
#include "RecordRunWalk.h"
#include "UnknownRecordReport.h"

#include <new>

using namespace recfield;

namespace {

enum : uint16_t {
  kHead = 54,
  kAnnounce = 55,
  kItem = 56,
  kText = 57,
  kExtra = 58,
  kEntry = 59,
  kSkipped = 60,
  kEnd = 61,
  kNote2 = 65,
  kNote1 = 66
};
// Compared for equality, not tested as bits: a destination of 6 matches neither container, so its
// item is dropped.
enum : uint32_t { kToList = 2, kToMap = 4, kToListToo = 8 };

// The fixed part each record needs before its text or after its fields.
size_t MinSize(uint16_t ushId) {
  // Each size is the end of the last fixed field read. The announcement's key starts at 28 and
  // takes 16 bytes, giving 44; the extra value at 24 ends at 28, which is also where the text of
  // the text and note records starts.
  switch (ushId) {
    case kHead:
      return 16;
    case kAnnounce:
      return 44;
    case kItem:
      return kItemRecordSize;
    case kEntry:
      return 36;
    default:
      return 28;
  }
}

// The item run being read.
class CItemRunReader {
 public:
  CItemRunReader(CItemListCl* pList, CItemDataCl* pMap) : m_pList(pList), m_pMap(pMap) {}

  void OnHead(const uint8_t* r, size_t uSize) {
    // A head shorter than 16 bytes leaves the limit as it was.
    if (m_pList != nullptr && uSize >= MinSize(kHead)) m_pList->m_nLimit = S32(r, 12);
  }

  bool OnRecord(uint16_t ushId, const uint8_t* r, size_t uSize) {
    switch (ushId) {
      case kAnnounce:
        // A short announcement is skipped and the previous key stays, so a following item with
        // another key ends the run at the key check below.
        if (uSize < MinSize(ushId)) return true;
        m_Key = Key(r, 28);
        m_dwDest = U32(r, 4);
        m_dwPlace = U32(r, 8);
        return true;
      case kItem:
      case kText:
      case kExtra:
      case kEntry:
      case kNote2:
      case kNote1:
        if (uSize < MinSize(ushId)) return true;
        if (IsDifferentItemKey(Key(r, 4), m_Key)) return false;
        if (ushId == kItem)
          Store(r);
        else
          Apply(ushId, r, uSize);
        return true;
      case kSkipped:
        return true;
      default:
        m_Unknown.Report(ushId);
        return true;
    }
  }

 private:
  // Called only after OnRecord has checked the size and the key. If the allocation fails, the item
  // is skipped and the walk goes on.
  void Store(const uint8_t* r) {
    std::unique_ptr<CItemRecordCl> pItem(new (std::nothrow) CItemRecordCl);
    if (pItem == nullptr) return;
    pItem->SetBase(ItemBaseFromRecord(r));
    ApplyItemGradeAndValueG(*pItem, r);
    pItem->m_bBroken = U8(r, 47) != 0;
    pItem->m_bFlagB = U8(r, 48) != 0;
    pItem->m_dwValueJ = U32(r, 72);
    pItem->m_dwValueH = U32(r, 76);
    // The last field read, ending at 80 + 4 = 84, which is kItemRecordSize.
    pItem->m_dwValueI = U32(r, 80);
    // The container takes ownership. When neither branch applies, pItem frees the item on return.
    if ((m_dwDest == kToList || m_dwDest == kToListToo) && m_pList != nullptr)
      m_pList->Insert(-1, std::move(pItem));
    else if (m_dwDest == kToMap && m_pMap != nullptr)
      m_pMap->Put(m_dwPlace, std::move(pItem), true);
  }

  // Repeats the destination tests of Store, so that details reach the container that received the
  // item; the two must change together.
  CItemRecordCl* Target() const {
    if ((m_dwDest == kToList || m_dwDest == kToListToo) && m_pList != nullptr) return m_pList->FindByKey(m_Key);
    if (m_dwDest == kToMap && m_pMap != nullptr) return m_pMap->FindItem(m_Key);
    return nullptr;
  }

  void Apply(uint16_t ushId, const uint8_t* r, size_t uSize) {
    CItemRecordCl* pItem = Target();
    if (pItem == nullptr) return;
    switch (ushId) {
      case kText:
        pItem->ParseText(Text(r, uSize, 28).c_str());
        break;
      case kExtra:
        pItem->m_dwExtraValue = U32(r, 24);
        break;
      case kEntry:
        pItem->AddEntry(U32(r, 24), U32(r, 28), Text(r, uSize, 36));
        break;
      case kNote2:
        pItem->SetNote2(Text(r, uSize, 28).c_str());
        break;
      // Only kNote1 gets here, because OnRecord passes on no other id without a case above.
      default:
        pItem->SetNote1(Text(r, uSize, 28).c_str());
        break;
    }
  }

  CItemListCl* m_pList;
  CItemDataCl* m_pMap;
  t_ItemKey m_Key;
  uint32_t m_dwDest = 0;
  uint32_t m_dwPlace = 0;
  CUnknownRecordReport m_Unknown{u"___ GetItemListFromChunkCl: 不明なチャンクIDがきた: %d\n"};
};

}  // namespace

t_ItemBase ItemBaseFromRecord(const uint8_t* r) {
  t_ItemBase base;
  base.m_Key = Key(r, 4);
  base.m_dwSrcId = U32(r, 20);
  base.m_dwFlags = U32(r, 24);
  base.m_dwKindCode = U32(r, 28);
  base.m_dwValueD = U32(r, 32);
  base.m_dwValueE = U32(r, 36);
  base.m_shCount = S16(r, 40);
  base.m_shMaxCount = S16(r, 42);
  base.m_nIconNumber = S16(r, 44);
  base.m_dwIconGroup = U32(r, 52);
  // The lookup uses the group and number stored just before, so it must come after both.
  base.m_dwIconIndex =
      GetCategoryIconIndex(static_cast<int32_t>(base.m_dwIconGroup), static_cast<uint32_t>(base.m_nIconNumber));
  base.m_dwBuyPrice = U32(r, 56);
  base.m_dwSellPrice = U32(r, 60);
  base.m_dwRepairPrice = U32(r, 64);
  return base;
}

void ApplyItemGradeAndValueG(CItemRecordCl& item, const uint8_t* r) {
  // The byte is reinterpreted as signed: 0xFF gives grade -1.
  item.SetGrade(static_cast<int8_t>(U8(r, 46)));
  item.m_dwValueG = U32(r, 68);
}

bool GetItemListFromChunkCl(CChunkRun& run, const uint8_t* pFirst, CItemListCl* pList, CItemDataCl* pMap,
                            bool bWalkOn) {
  // Emptied before the walk, so a run that fails leaves only the items read so far and none of the
  // earlier contents.
  if (pList != nullptr) pList->DeleteAll();
  if (pMap != nullptr) pMap->Clear();
  CItemRunReader reader(pList, pMap);
  const RecordHeadFunc onHead = [&](const uint8_t* r, size_t uSize) { reader.OnHead(r, uSize); };
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    return reader.OnRecord(ushId, r, uSize);
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord, onHead);
}
