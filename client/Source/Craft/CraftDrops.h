// An own item dropped on a synthesis window: the elemental synthesis window
// (65) takes it as its material, a material slot of the item synthesis
// window (action 0x1000000) as material A or B.
#pragma once

#include "ItemKey.h"

#include <cstdint>

class CGWUIManager;

enum class CraftDrop { kNotCraft, kTaken, kRefused };

CraftDrop DropOnCraftWindow(CGWUIManager& manager, int32_t nTarget, uint32_t dwAction, int32_t nSlot,
                            const t_ItemKey& key);
