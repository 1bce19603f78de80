// The game's text colours: the colour mapper's table, made at start-up.
#pragma once

#include <ZivA_CNColorMapper.h>

#include <cstdint>

// Entries of the table (IDs 1 to 128; 116 to 121 stay undefined).
constexpr uint32_t kGameColorCount = 129;

// The definitions, ending with ID 0; the 21 named IDs are the keys of the INI section "Color".
const qvk::t_NColorMapDef* GetGameColorDefs();
