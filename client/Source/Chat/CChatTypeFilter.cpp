/*
 * Decides whether a chat window hides a line by mapping its chat type to a category and looking up
 * that category's flag after those of its parents. The flags live in m_Windows, where a missing
 * entry means shown. SetHidden is the one place that writes a flag, so defaults, file records and
 * user changes pass the same range check. Load and Save wrap ReadBytes and MakeBytes, which share
 * one little-endian format.
 */
#include "CChatTypeFilter.h"

#include "WholeFile.h"

#include <Net_LeBytes.h>

#include <win32.h>

#include <cstring>
#include <iterator>

namespace {

using qvk::NGetLE32;

struct t_CategoryRow {
  bool bEnabled;
  uint32_t dwCategory;
  uint32_t dwParent;
};

// Parents 1 and 1000 have no row of their own, so FindRow returns null for them and the climb to
// the parents stops there.
constexpr t_CategoryRow kCategories[] = {
    {true, 2, 1},        {true, 3, 1},        {false, 4, 1},       {true, 5, 1},        {true, 6, 1},
    {false, 7, 1},       {true, 8, 1000},     {true, 1050, 1000},  {true, 1100, 1000},  {true, 1101, 1000},
    {true, 1102, 1000},  {true, 1200, 1000},  {true, 1201, 1000},  {true, 1202, 1000},  {true, 1300, 1000},
    {true, 1301, 1000},  {true, 1302, 1000},
};

// Categories of chat types 1..23 (0: none).
constexpr uint32_t kTypeCategories[23] = {2,    6,    5,    3,    7,    8,    0,    0,    0,    0,    0,    0,
                                          0,    1050, 1200, 1201, 1202, 1100, 1101, 1102, 1300, 1301, 1302};

constexpr char kMagic[4] = {'C', 'F', 'S', 'F'};
constexpr uint32_t kVersion = 3;
constexpr uint32_t kMaxValue = 1;

const t_CategoryRow* FindRow(uint32_t dwCategory) {
  for (const t_CategoryRow& row : kCategories)
    if (row.dwCategory == dwCategory) return &row;
  return nullptr;
}

bool IsSaved(uint32_t dwCategory) {
  const t_CategoryRow* pRow = FindRow(dwCategory);
  // Categories without a row, such as the roots 1 and 1000, are saved too; only the disabled rows
  // 4 and 7 are left out.
  return pRow == nullptr || pRow->bEnabled;
}

void PutLE32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

}  // namespace

uint32_t ChatTypeToFilterCategory(uint32_t dwChatType) {
  return dwChatType >= 1 && dwChatType <= std::size(kTypeCategories) ? kTypeCategories[dwChatType - 1] : 0;
}

uint32_t GetFilterCategoryParent(uint32_t dwCategory) {
  const t_CategoryRow* pRow = FindRow(dwCategory);
  return pRow != nullptr && pRow->bEnabled ? pRow->dwParent : 0;
}

uint32_t CChatTypeFilter::IsHidden(uint32_t dwWindow, uint32_t dwChatType) {
  const uint32_t dwCategory = ChatTypeToFilterCategory(dwChatType);
  return dwCategory == 0 ? 0 : IsCategoryHidden(dwWindow, dwCategory, true);
}

uint32_t CChatTypeFilter::IsCategoryHidden(uint32_t dwWindow, uint32_t dwCategory, bool bWithParents) {
  if (dwCategory == 0) return 0;
  // Parents are asked first, so a hidden parent wins over a child set to 0. Chat type 14 gives
  // category 1050, then its parent 1000, then 0, which ends the recursion.
  if (bWithParents && IsCategoryHidden(dwWindow, GetFilterCategoryParent(dwCategory), true) != 0) return 1;
  // operator[] adds an empty map for a window not seen before; it yields no records in MakeBytes.
  const std::map<uint32_t, uint32_t>& window = m_Windows[dwWindow];
  const auto it = window.find(dwCategory);
  return it == window.end() ? 0 : it->second;
}

void CChatTypeFilter::SetHidden(uint32_t dwWindow, uint32_t dwCategory, uint32_t dwValue, bool bSave) {
  if (dwWindow < 1 || dwWindow > kWindows || dwValue > kMaxValue) return;
  m_Windows[dwWindow][dwCategory] = dwValue;
  if (bSave) Save();
}

void CChatTypeFilter::Reset() {
  // Needed because SetDefaults writes only its own categories and would leave other flags
  // standing.
  m_Windows.clear();
  SetDefaults();
}

void CChatTypeFilter::SetDefaults() {
  for (uint32_t dwWindow = 1; dwWindow <= kWindows; ++dwWindow)
    for (uint32_t dwCategory : {1102u, 1202u, 1302u}) SetHidden(dwWindow, dwCategory, 1, false);
  for (uint32_t dwWindow : {2u, 3u})
    for (uint32_t dwCategory = 2; dwCategory <= 7; ++dwCategory) SetHidden(dwWindow, dwCategory, 1, false);
  // Must follow the loop that hides categories 2 to 7: window 2 gets category 2 back, window 3
  // category 6.
  SetHidden(2, 2, 0, false);
  SetHidden(3, 6, 0, false);
}

std::string CChatTypeFilter::MakeBytes() const {
  std::string records;
  uint32_t dwCount = 0;
  for (const auto& [dwWindow, categories] : m_Windows)
    for (const auto& [dwCategory, dwValue] : categories) {
      if (!IsSaved(dwCategory)) continue;
      for (uint32_t v : {dwWindow, dwCategory, dwValue, 0u}) PutLE32(records, v);
      ++dwCount;
    }
  std::string bytes(kMagic, sizeof kMagic);
  // Four bytes of magic and four values make the 20-byte head; two records give 20 + 2 * 16 = 52
  // bytes.
  for (uint32_t v : {kVersion, dwCount, 0u, 0u}) PutLE32(bytes, v);
  return bytes + records;
}

bool CChatTypeFilter::ReadBytes(const uint8_t* pData, size_t uSize) {
  if (pData == nullptr || uSize < kHeadSize || std::memcmp(pData, kMagic, sizeof kMagic) != 0 ||
      NGetLE32(pData + 4) < kVersion)
    return false;
  // Held in 64 bits so the size product cannot wrap: a count of 0x10000000 times 16 would be 0 in
  // 32 bits.
  const uint64_t qwCount = NGetLE32(pData + 8);
  if (uSize != kHeadSize + kRecordSize * qwCount) return false;
  // The exact size match above keeps these reads inside the data. Records overwrite single flags
  // without clearing the rest, and SetHidden drops those out of range.
  for (size_t at = kHeadSize; at < uSize; at += kRecordSize)
    SetHidden(NGetLE32(pData + at), NGetLE32(pData + at + 4), NGetLE32(pData + at + 8), false);
  return true;
}

bool CChatTypeFilter::Load() {
  std::vector<BYTE> bytes;
  return !m_strPath.empty() && ReadWholeFile(m_strPath, bytes) && ReadBytes(bytes.data(), bytes.size());
}

bool CChatTypeFilter::Save() const {
  return !m_strPath.empty() && ReplaceWholeFile(m_strPath, MakeBytes());
}
