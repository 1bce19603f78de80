/*
 * Holds the pairing rule of the synthesis window and turns the server's answer into a
 * t_RefineList. DecodeRefineList reads the fixed fields, then walks the record run: a head record
 * starts the list, an item record goes through CandidateOf, which splits its text with
 * ParseRefineDescription, and an end record closes it. Both m_nTabs and m_nCandidates end up at 4
 * or less.
 */
#include "Craft/RefineList.h"

#include "CChunkRun.h"
#include "CItemRecordCl.h"
#include "ItemMarkIcons.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <algorithm>

namespace {

constexpr uint32_t kCategoryBits = 0xFF00000;
constexpr uint32_t kEffectCarrier = 0x4000;
constexpr int kLevelLimit = 8;
constexpr size_t kItemTextMax = 255;

// Message 370: accepted, count and length, then the record run.
constexpr size_t kAcceptedAt = 24, kCountAt = 28, kLengthAt = 32, kRunAt = 36;
constexpr uint16_t kListHead = 208, kListItem = 209, kListEnd = 210;
// Record 209.
constexpr size_t kIconOffsetAt = 4, kIconCategoryAt = 8, kSlotsAt = 12, kLevel1At = 20, kLevel2At = 24,
                 kResultIdAt = 28, kDescriptionAt = 32;

// A kind without a category bit gives 0 and meets nothing, while one with all eight bits set gives
// the whole mask and meets any category.
bool SharesCategory(uint32_t a, uint32_t b) {
  return (GetKindCategoryBit(a) & GetKindCategoryBit(b)) != 0;
}

int ClampLevel(int32_t level) {
  return std::clamp(level, 0, kLevelLimit);
}

// The NUL-terminated text of a record from byte `at`, cut at the record's end.
std::u16string RecordText(const uint8_t* pRecord, size_t uSize, size_t at) {
  std::u16string text;
  // Takes whole 16-bit units only: an odd last byte is left out, and a text without a NUL ends
  // with the record.
  for (size_t i = at; i + 1 < uSize; i += 2) {
    const char16_t ch = static_cast<char16_t>(qvk::NGetLE16(pRecord + i));
    if (ch == 0) break;
    text.push_back(ch);
  }
  return text;
}

t_RefineCandidate CandidateOf(const uint8_t* pRecord, size_t uSize) {
  t_RefineCandidate candidate;
  // A record shorter than its fixed fields yields an empty candidate, which still takes a place in
  // the list.
  if (uSize < kDescriptionAt) return candidate;
  candidate.m_dwIcon = GetCategoryIconIndex(static_cast<int32_t>(qvk::NGetLE32(pRecord + kIconCategoryAt)),
                                            qvk::NGetLE32(pRecord + kIconOffsetAt));
  const uint32_t dwSlots = qvk::NGetLE32(pRecord + kSlotsAt);
  // An out-of-range count becomes 0, not the nearest limit: 3 gives 0, and so does 0xFFFFFFFF.
  candidate.m_nSlotCount = dwSlots <= 2 ? static_cast<int32_t>(dwSlots) : 0;
  candidate.m_nLevel[0] = ClampLevel(static_cast<int32_t>(qvk::NGetLE32(pRecord + kLevel1At)));
  candidate.m_nLevel[1] = ClampLevel(static_cast<int32_t>(qvk::NGetLE32(pRecord + kLevel2At)));
  candidate.m_dwResultId = qvk::NGetLE32(pRecord + kResultIdAt);
  candidate.m_Texts = ParseRefineDescription(RecordText(pRecord, uSize, kDescriptionAt));
  return candidate;
}

}  // namespace

uint32_t GetKindCategoryBit(uint32_t dwKind) {
  if ((dwKind & kCategoryBits) == kCategoryBits) return kCategoryBits;
  const uint32_t dwBits = dwKind & kCategoryBits;
  // Isolates the lowest set bit by two's complement: 0x300000 gives 0x100000, and 0 stays 0.
  return dwBits & (~dwBits + 1);
}

bool IsCombinable(const CItemRecordCl& a, const CItemRecordCl& b) {
  const t_ItemBase& baseA = a.Base();
  const t_ItemBase& baseB = b.Base();
  if (!SharesCategory(baseA.m_dwKindCode, baseB.m_dwKindCode)) return false;
  // Equal keys mean one item offered twice.
  if (baseA.m_Key == baseB.m_Key) return false;
  const bool carrierA = (baseA.m_dwFlags & kEffectCarrier) != 0, carrierB = (baseB.m_dwFlags & kEffectCarrier) != 0;
  if (carrierA && carrierB) return false;
  // Two items without effects must agree in the whole kind word, not just in the category.
  if (!carrierA && !carrierB && baseA.m_dwKindCode != baseB.m_dwKindCode) return false;
  if (carrierA != carrierB && (baseA.m_dwKindCode & baseB.m_dwKindCode) == 0) return false;
  return !a.m_bBroken && !b.m_bBroken;
}

t_RefineTexts ParseRefineDescription(const std::u16string& description) {
  t_RefineTexts texts;
  size_t from = 0;
  while (from < description.size()) {
    while (from < description.size() && description[from] == u' ') ++from;
    // "NAME:Ring; EFC1:Fire" is cut at the semicolon into "NAME:Ring" and, after the blank is
    // skipped, "EFC1:Fire"; the five tag characters are then dropped, leaving "Ring" and "Fire".
    size_t end = description.find(u';', from);
    if (end == std::u16string::npos) end = description.size();
    std::u16string item = description.substr(from, std::min(end - from, kItemTextMax));
    while (!item.empty() && item.back() == u';') item.pop_back();
    from = end + 1;
    const struct {
      const char16_t* tag;
      std::u16string* text;
    } tags[] = {{u"NAME:", &texts.m_Name}, {u"EFC1:", &texts.m_Effect[0]}, {u"EFC2:", &texts.m_Effect[1]}};
    for (const auto& tag : tags) {
      if (item.find(tag.tag) == std::u16string::npos) continue;
      *tag.text = item.size() > 5 ? item.substr(5) : std::u16string();
      break;
    }
  }
  return texts;
}

bool DecodeRefineList(const uint8_t* pMsg, size_t uSize, t_RefineList& list) {
  list = t_RefineList();
  if (uSize < kRunAt) return false;
  list.m_bAccepted = qvk::NGetLE32(pMsg + kAcceptedAt) != 0;
  list.m_nTabs = static_cast<int>(std::clamp<uint32_t>(qvk::NGetLE32(pMsg + kCountAt), 1, 4));
  // A refusal or an empty run is still a well-formed message: true, with m_bListed left false.
  if (!list.m_bAccepted || qvk::NGetLE32(pMsg + kLengthAt) <= kRunAt) return true;
  CChunkRun run(pMsg, uSize, kRunAt, __FILE__, __LINE__);
  const uint8_t* pRecord = run.Next();
  if (pRecord == nullptr || t_ChunkDataHead::GetId(pRecord) != kListHead) return true;
  list.m_bListed = true;
  for (; pRecord != nullptr; pRecord = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(pRecord);
    if (ushId == kListHead) {
      // A further head starts the list over.
      list.m_nCandidates = 0;
    } else if (ushId == kListItem) {
      if (list.m_nCandidates < t_RefineList::kMaxCandidates)
        list.m_Candidates[list.m_nCandidates] = CandidateOf(pRecord, t_ChunkDataHead::GetSize(pRecord));
      // Counts on past the array without storing: six items keep the first four, and the count of
      // 6 is cut to 4 after the loop.
      ++list.m_nCandidates;
    } else if (ushId == kListEnd) {
      list.m_bEnded = true;
      break;
    }
  }
  list.m_nCandidates = std::min(list.m_nCandidates, t_RefineList::kMaxCandidates);
  return true;
}
