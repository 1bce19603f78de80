// The sample's item icons, painted: a sword (WEAPON), a robe (BODY), a potion
// (ITEM) and a lump of ore (OTHER), each the first of its group, written over
// the test set's single pattern icon.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

void WriteSampleItemIcons(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
