/*
 * Collects the looks of displayed equipment by asking for each part id in ascending order and
 * skipping ids without a part.
 */
#include "WornParts.h"

#include "CDispEquipCl.h"

namespace {

constexpr uint32_t kAlternateHead = 11;
constexpr uint32_t kAlternateBody = 12;

}  // namespace

std::vector<t_ModelPart> EquipPartList(const CDispEquipCl* pEquip, bool bSkipAlternates) {
  std::vector<t_ModelPart> parts;
  // The null test sits in the loop condition, so no equipment gives an empty list.
  for (uint32_t dwId = CDispEquipCl::kFirstPart; pEquip != nullptr && dwId <= CDispEquipCl::kLastPart; ++dwId) {
    if (bSkipAlternates && (dwId == kAlternateHead || dwId == kAlternateBody)) continue;
    if (const t_DispEquipPart* pPart = pEquip->FindPart(dwId))
      parts.push_back({pPart->m_dwLookA, pPart->m_dwLookB, pPart->m_dwLookC});
  }
  return parts;
}
