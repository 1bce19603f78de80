// Face parts and palettes are found by numeric keys: the name hash of their
// selecting numbers, each written with at least two digits, joined.
#pragma once

#include <cstdint>

enum : uint32_t {
  FACEPART_NONE = 0,
  FACEPART_FACE = 1,
  FACEPART_EYE = 2,
  FACEPART_CHOKER = 3,
  FACEPART_MOUTH = 4,
  FACEPART_HAIR = 5,
  FACEPART_VESKA = 6,
  FACEPART_ALL = 7,
};

uint32_t MakePartKey(uint32_t sex, uint32_t size, uint32_t expression, uint32_t part, int32_t eye,
                     int32_t choker, int32_t gem, int32_t gemPos, int32_t hair);
uint32_t MakeClutKey(uint32_t sex, uint32_t size, uint32_t expression, uint32_t part, uint32_t colour);
// The key of a part chosen by the portrait's selectors: sex 2 for selector 2
// (else 1), size 1 to 3 for selector 0 to 2 (else 2), the style in the
// part's own slot when it is in range.
uint32_t MakePartKeyFor(int32_t sexSel, uint32_t part, int32_t sizeSel, uint32_t expression, int32_t style);
