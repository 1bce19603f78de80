// The effects of the field's draw: the floor's effect view filled from its
// field view, the effects filed into their eight layers, and the layers
// drawn at their points among the floor's own layers.
#pragma once

#include "ZSortDrawListPool.h"

#include <d3d9.h>

#include <cstddef>

class CFloorCl;

// The frame's effect layers; null when the effects draw nothing.
ZSortDrawListPool* PrepareFieldEffects(IDirect3DDevice9* pDevice, CFloorCl& floor);
// Layers first to last (inclusive) under the floor's transforms with depth
// test and writes on; afterwards the alpha reference is 0x80 and the
// transforms are the identity again. Empty layers change no state.
void DrawFieldEffectLayers(IDirect3DDevice9* pDevice, const CFloorCl& floor, ZSortDrawListPool* pLayers,
                           size_t nFirst, size_t nLast);
