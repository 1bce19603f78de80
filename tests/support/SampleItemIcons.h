// The sample's item icons, painted: a sword (WEAPON), a robe, a rune blade and
// a ring (BODY), a potion, a glyph vial and two crystals (ITEM), ore and a
// membership card (OTHER) and five foods (FOOD), at the icon numbers the
// sample items name, written over the test set's single pattern icon. Icon 0
// (no icon) stays clear.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

void WriteSampleItemIcons(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
