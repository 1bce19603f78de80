// Icons of icon set 1 (the item icons) found by their category: the first
// icon of the group named after the category, plus an offset.
#pragma once

#include <cstdint>

// The index of the first icon of the category's group plus the offset; 0
// without an icon manager, its set 1 or a category of that id.
uint32_t GetCategoryIconIndex(int32_t nCategory, uint32_t dwOffset);
// The overlay of a damaged item: category 16, offset 4.
uint32_t GetDamagedMarkIconIndex();
