// What a character looks like, as the character data keeps it.
#pragma once

#include <cstdint>

struct t_CharaAppearance {
  uint32_t dwSkinKind = 0;  // 2: face colour 1
  uint32_t dwSex = 1;       // 1 male, 2 female
  int8_t nHairStyle = 0;
  int8_t nHairColour = 0;
  int8_t nFaceSize = 1;  // 0 S, 1 M, 2 L
  int8_t nEyeStyle = 0;
  int8_t nEyeColour = 0;
  int8_t nChokerStyle = 0;
  int8_t nChokerColour = 0;
};
