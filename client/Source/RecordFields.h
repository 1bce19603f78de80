// Fields of one server record inside a record run, read little-endian at
// their offsets from the record's start. The caller has made sure that the
// record is long enough for the fixed fields; texts stop at their 0 or at
// the record's end, whichever comes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ItemKey.h"

namespace recfield {

uint8_t U8(const uint8_t* pRecord, size_t uAt);
uint16_t U16(const uint8_t* pRecord, size_t uAt);
int16_t S16(const uint8_t* pRecord, size_t uAt);
uint32_t U32(const uint8_t* pRecord, size_t uAt);
int32_t S32(const uint8_t* pRecord, size_t uAt);
uint64_t U64(const uint8_t* pRecord, size_t uAt);
float F32(const uint8_t* pRecord, size_t uAt);
t_ItemKey Key(const uint8_t* pRecord, size_t uAt);
// The UTF-16LE text from uAt up to its 0 or the record's end (uSize bytes);
// empty when uAt lies past the end.
std::u16string Text(const uint8_t* pRecord, size_t uSize, size_t uAt);
// At most nUnits UTF-16 units from uAt, ending early at a 0 or the record's
// end; the units past the first 0 are not read.
std::u16string TextN(const uint8_t* pRecord, size_t uSize, size_t uAt, size_t uUnits);

}  // namespace recfield
