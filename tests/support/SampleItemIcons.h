// The sample's item icons, painted: a sword (WEAPON), a robe, a rune blade and
// a ring (BODY), a potion, a glyph vial and two crystals (ITEM), ore and a
// membership card (OTHER) and five foods (FOOD), at the icon numbers the
// sample items name, and the friend window's on-line and off-line marks
// among the emote icons (EMOTE), written over the test set's single pattern
// icon. Icon 0 (no icon) stays clear.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// The entries of the EMOTE group that the friend window shows.
constexpr int kOnlineMark = 15, kOfflineMark = 12;

void WriteSampleItemIcons(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
