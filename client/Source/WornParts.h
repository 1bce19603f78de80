// Dressing a character look from what it visibly wears: the field actors,
// the battle actors and the equipment figure share these steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CDispEquipCl;

// One worn part as the character drawing takes it: layer, part, set.
struct t_ModelPart {
  uint32_t dwKind = 0;
  uint32_t dwPartId = 0;
  uint32_t dwVariant = 0;
  bool operator==(const t_ModelPart&) const = default;
};

// The layers that always hold something, 1 to 4, and what each holds bare.
constexpr uint32_t kBareLayers = 4;
using t_BareParts = uint32_t[kBareLayers];
constexpr uint32_t kDefaultDress = 200;
constexpr uint32_t kDefaultUnder = 250;
constexpr t_BareParts kBareParts = {kDefaultDress, 0, 0, 0};

// The parts of displayed equipment in part-id order (none: empty); with
// bSkipAlternates the alternate figure's head and body (11, 12) are left out.
std::vector<t_ModelPart> EquipPartList(const CDispEquipCl* pEquip, bool bSkipAlternates);

// Every part with a layer and a part id is worn; then each layer of 1 to 4
// that got nothing takes its bare part.
template <class TSetPart>
void WearParts(std::span<const t_ModelPart> parts, const t_BareParts& adwBare, TSetPart setPart) {
  bool abGiven[kBareLayers + 1] = {};
  for (const t_ModelPart& part : parts) {
    if (part.dwKind == 0 || part.dwPartId == 0) continue;
    setPart(part.dwKind, part.dwPartId, part.dwVariant);
    if (part.dwKind <= kBareLayers) abGiven[part.dwKind] = true;
  }
  for (uint32_t nLayer = 1; nLayer <= kBareLayers; ++nLayer)
    if (!abGiven[nLayer]) setPart(nLayer, adwBare[nLayer - 1], 0);
}
