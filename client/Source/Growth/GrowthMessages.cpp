/*
 * Decodes the growth creator's messages into structs and growth items. An item run goes through
 * ReadItemRecordRun, which calls back with the parts of one item, and BuildItem makes a
 * t_GrowthItem of them. The messages with a fixed layout are read at their byte offsets after a
 * size check. GrowthStateLine then tells how the code of a decoded state is printed.
 */
#include "GrowthMessages.h"

#include "GetItemListFromChunkCl.h"
#include "ItemRecordRun.h"
#include "RecordFields.h"

#include <Net_LeBytes.h>

namespace {

constexpr size_t kRecordsAt = 48;
constexpr size_t kStateTextAt = 116;
// 32 units from 48 end at 112, where the length of the state text is stored.
constexpr size_t kStateNameUnits = 32;
constexpr t_ItemRunTable kGrowthRun{{200, 201, 202, 203, 204, 205}, {4, 8, 8, 68, 28, 4}};

t_GrowthItem BuildItem(const t_ItemRunParts& parts, bool bWhole) {
  using namespace recfield;
  t_GrowthItem growth;
  growth.m_pItem = std::make_unique<CItemRecordCl>();
  CItemRecordCl& item = *growth.m_pItem;
  // Only the base values are taken, and they end at byte 68. ApplyItemGradeAndValueG would read on
  // to byte 72.
  item.SetBase(ItemBaseFromRecord(parts.m_pValues));
  item.SetName(parts.m_Name ? parts.m_Name->c_str() : u"");
  if (parts.m_Attribute) item.ParseText(parts.m_Attribute->c_str());
  if (bWhole) {
    // Only the value 1 sets these flags, whereas the reader of item record 56 takes any non-zero
    // byte.
    item.m_bBroken = U8(parts.m_pValues, 47) == 1;
    item.m_bFlagB = U8(parts.m_pValues, 48) == 1;
  }
  // Without an extra record the step and its limit both stay 0, and GrowthModeAccepts then refuses
  // the upgrade because 0 < 0 is false.
  if (const uint8_t* g = parts.m_pExtra) {
    growth.m_dwValueA = U32(g, 4);
    growth.m_dwValueB = U32(g, 20);
    growth.m_dwValueC = U32(g, 24);
    if (bWhole) {
      growth.m_dwStep = U32(g, 12);
      growth.m_dwStepLimit = U32(g, 16);
    }
  }
  return growth;
}

}  // namespace

bool ReadGrowthOpenHead(const uint8_t* pMsg, size_t uSize, t_GrowthOpenHead& head) {
  if (pMsg == nullptr || uSize <= kRecordsAt) return false;
  head.m_qwPlayerId = qvk::NGetLE64(pMsg + 12);
  head.m_qwNpcId = qvk::NGetLE64(pMsg + 24);
  return true;
}

bool ReadGrowthItems(const uint8_t* pMsg, size_t uSize, std::vector<t_GrowthItem>& items) {
  if (pMsg == nullptr || uSize <= kRecordsAt) return false;
  return ReadGrowthRun(pMsg, uSize, kRecordsAt, true, "GrowthMessages.cpp", __LINE__, items);
}

bool ReadGrowthRun(const uint8_t* pMsg, size_t uSize, size_t uFirst, bool bWhole, const char* pszSource, int nLine,
                   std::vector<t_GrowthItem>& items) {
  return ReadItemRecordRun(pMsg, uSize, uFirst, kGrowthRun, pszSource, nLine,
                           [&](const t_ItemRunParts& parts) { items.push_back(BuildItem(parts, bWhole)); });
}

bool ReadGrowthResult(const uint8_t* pMsg, size_t uSize, bool& bSuccess) {
  if (pMsg == nullptr || uSize < 44) return false;
  // A result word of 0 means success; it ends at 44, the size required above.
  bSuccess = qvk::NGetLE32(pMsg + 40) == 0;
  return true;
}

bool ReadGrowthState(const uint8_t* pMsg, size_t uSize, t_GrowthState& state) {
  if (pMsg == nullptr || uSize < kStateTextAt) return false;
  const uint32_t dwUnits = qvk::NGetLE32(pMsg + 112);
  // Compares in units by dividing the room left, since doubling a huge count could wrap. A message
  // of 126 bytes has room for (126 - 116) / 2 = 5 units. Nothing is written to the state before
  // this check passes.
  if (dwUnits > (uSize - kStateTextAt) / 2) return false;
  state.m_Key = recfield::Key(pMsg, 24);
  state.m_dwValue = qvk::NGetLE32(pMsg + 40);
  state.m_dwCode = qvk::NGetLE32(pMsg + 44);
  state.m_Name = recfield::TextN(pMsg, uSize, 48, kStateNameUnits);
  state.m_Text.clear();
  // Copies exactly the counted units; a zero unit does not end the text.
  for (uint32_t i = 0; i < dwUnits; ++i)
    state.m_Text += static_cast<char16_t>(qvk::NGetLE16(pMsg + kStateTextAt + 2 * i));
  return true;
}

t_GrowthStateLine GrowthStateLine(uint32_t dwCode) {
  using L = t_GrowthStateLine;
  // A table and not a formula, because the numbering has breaks: 4 has no line of its own and 13
  // uses 9948 between 9938 and 9939. Codes without a case print the general line, with the code
  // among its arguments.
  switch (dwCode) {
    case 1: return {9928, L::kNameTextValue, 1};
    case 2: return {9929, L::kNameTextValue, 1};
    case 3: return {9930, L::kNameTextValue, 1};
    case 5: return {9931, L::kNameTextValue, 5};
    case 6: return {9932, L::kNameTextValue, 1};
    case 7: return {9933, L::kNameTextValue, 5};
    case 8: return {9934, L::kTextNameValue, 2};
    case 9: return {9935, L::kNameTextValue, 2};
    case 10: return {9936, L::kNameTextValue, 2};
    case 11: return {9937, L::kNameTextValue, 2};
    case 12: return {9938, L::kNameTextValue, 5};
    case 13: return {9948, L::kNameTextValue, 5};
    case 14: return {9939, L::kNameTextValue, 5};
    case 15: return {9940, L::kNameTextValue, 5};
    case 16: return {9941, L::kNameText, 5};
    case 17: return {9942, L::kNameTextValue, 5};
    case 18: return {9943, L::kNameText, 5};
    case 19: return {9944, L::kNameText, 5};
    case 20: return {9945, L::kNameText, 5};
    default: return {9946, L::kNameCodeValueKey, 5};
  }
}
