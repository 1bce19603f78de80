/*
 * Reads numbers, keys and texts out of raw record bytes. The signed and float readers reinterpret
 * what the unsigned ones load, and only the text readers check the record's size.
 */
#include "RecordFields.h"

#include <Net_LeBytes.h>

#include <cstring>

namespace recfield {

uint8_t U8(const uint8_t* pRecord, size_t uAt) {
  return pRecord[uAt];
}

uint16_t U16(const uint8_t* pRecord, size_t uAt) {
  return qvk::NGetLE16(pRecord + uAt);
}

int16_t S16(const uint8_t* pRecord, size_t uAt) {
  return static_cast<int16_t>(U16(pRecord, uAt));
}

uint32_t U32(const uint8_t* pRecord, size_t uAt) {
  return qvk::NGetLE32(pRecord + uAt);
}

int32_t S32(const uint8_t* pRecord, size_t uAt) {
  return static_cast<int32_t>(U32(pRecord, uAt));
}

uint64_t U64(const uint8_t* pRecord, size_t uAt) {
  return qvk::NGetLE64(pRecord + uAt);
}

float F32(const uint8_t* pRecord, size_t uAt) {
  const uint32_t dwBits = U32(pRecord, uAt);
  float f;
  // Copies the bit pattern; a converting cast would turn the bits into a different number.
  std::memcpy(&f, &dwBits, sizeof f);
  return f;
}

t_ItemKey Key(const uint8_t* pRecord, size_t uAt) {
  t_ItemKey key;
  for (int i = 0; i < 4; ++i) key.m_adwWords[i] = U32(pRecord, uAt + 4 * i);
  return key;
}

std::u16string TextN(const uint8_t* pRecord, size_t uSize, size_t uAt, size_t uUnits) {
  std::u16string text;
  // Both bytes of a unit must lie inside the record: with uSize 31 and uAt 28, the unit at 28 is
  // read and the one at 30 is not.
  for (size_t i = uAt; i + 2 <= uSize && text.size() < uUnits; i += 2) {
    const char16_t c = U16(pRecord, i);
    if (c == 0) break;
    text += c;
  }
  return text;
}

std::u16string Text(const uint8_t* pRecord, size_t uSize, size_t uAt) {
  // At most uSize / 2 units fit, so this limit never cuts a text.
  return TextN(pRecord, uSize, uAt, uSize);
}

}  // namespace recfield
