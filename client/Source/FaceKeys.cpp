/*
 * Builds the lookup keys by writing the selecting numbers as text and hashing the joined string.
 * Order and digit count are part of the key: MakeClutKey(1, 2, 3, 4, 5) hashes "0102030405".
 */
#include "FaceKeys.h"

#include <Sys_ExNameCRC.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

uint32_t HashOf(std::initializer_list<int64_t> numbers) {
  std::string text;
  // The longest 64-bit number takes 20 characters with its sign, so 24 leaves room for the closing
  // zero.
  char buffer[24];
  for (int64_t n : numbers) {
    std::snprintf(buffer, sizeof(buffer), "%02lld", static_cast<long long>(n));
    text += buffer;
  }
  return CalcCRCHashVal(text.c_str());
}

}  // namespace

uint32_t MakePartKey(uint32_t sex, uint32_t size, uint32_t expression, uint32_t part, int32_t eye,
                     int32_t choker, int32_t gem, int32_t gemPos, int32_t hair) {
  return HashOf({sex, size, expression, part, eye, choker, gem, gemPos, hair});
}

uint32_t MakeClutKey(uint32_t sex, uint32_t size, uint32_t expression, uint32_t part, uint32_t colour) {
  return HashOf({sex, size, expression, part, colour});
}

uint32_t MakePartKeyFor(int32_t sexSel, uint32_t part, int32_t sizeSel, uint32_t expression, int32_t style) {
  const uint32_t sex = sexSel == 2 ? 2 : 1;
  const uint32_t size = sizeSel >= 0 && sizeSel <= 2 ? static_cast<uint32_t>(sizeSel) + 1 : 2;
  // Slots that do not belong to the part stay 0. Selector 0, part 2 (eye), size selector 1,
  // expression 3 and style 2 give sex 1, size 2 and eye 2, hashed as "010203020200000000".
  int32_t eye = 0, choker = 0, gem = 0, hair = 0;
  if (part == FACEPART_EYE && style < 3) eye = style;
  if (part == FACEPART_CHOKER && style < 3) choker = style;
  if (part == FACEPART_VESKA && style < 1) gem = style;
  if (part == FACEPART_HAIR && style < 8) hair = style;
  return MakePartKey(sex, size, expression, part, eye, choker, gem, 0, hair);
}
