// The effect file "Zorv.Efd": read once at start-up into the source manager.
#pragma once

#include <cstdint>

class CEffectSrcManager;

// Reads the manager's base path + "Zorv.Efd". A missing file, a buffer that
// cannot be made or a broken record walk loads nothing; a damaged element
// (type outside 1 to 35, a payload outside its record, a text without its
// end, several spawns 0 frames apart) is left out of its effect and logged.
void LoadEffectData(CEffectSrcManager* pManager);

// The same on a file image already in memory (its link slots are written):
// the number of effects stored, or -1 when the record walk refused the image.
int32_t LoadEffectImage(CEffectSrcManager& manager, uint8_t* pImage, uint32_t nSize);
