/*
 * Holds one value that is empty, an integer, a float, a hex number or a string, told apart by
 * m_uType. The numeric kinds share the 32 bits of m_uValue, while text lives in m_strText. Setters
 * switch the type, but getters do not convert: asking for a type other than the stored one asserts
 * and gives 0 or an empty string.
 */
#include "Sys_CNValue.h"

#include "Sys_CustomAssert.h"

#include <bit>

namespace qvk {

CNValue& CNValue::operator=(const CNValue& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void CNValue::CopyFrom(const CNValue& other) {
  m_strText.clear();
  if (other.m_uType == TYPE_EMPTY) {
    NASSERT(0);
    m_uType = TYPE_EMPTY;
    m_uValue = 0;
    return;
  }
  m_uType = other.m_uType;
  if (m_uType == TYPE_STRING) {
    m_strText = other.m_strText;
  } else {
    m_uValue = other.m_uValue;
  }
}

void CNValue::SetNumber(Type type, uint32_t bits) {
  if (m_uType == TYPE_STRING) m_strText.clear();
  m_uType = type;
  m_uValue = bits;
}

void CNValue::SetInt(int32_t n) {
  SetNumber(TYPE_INT, static_cast<uint32_t>(n));
}
void CNValue::SetFloat(float f) {
  // Stores the bit pattern, not a converted integer: 1.0f becomes 0x3f800000.
  SetNumber(TYPE_FLOAT, std::bit_cast<uint32_t>(f));
}
void CNValue::SetHex(uint32_t u) {
  SetNumber(TYPE_HEX, u);
}

void CNValue::SetString(const char16_t* psz) {
  m_uType = TYPE_STRING;
  m_strText = psz ? psz : u"";
}

int32_t CNValue::GetInt() const {
  if (m_uType == TYPE_INT) return static_cast<int32_t>(m_uValue);
  NASSERT(0);
  return 0;
}

float CNValue::GetFloat() const {
  if (m_uType == TYPE_FLOAT) return std::bit_cast<float>(m_uValue);
  NASSERT(0);
  return 0.0f;
}

uint32_t CNValue::GetHex() const {
  if (m_uType == TYPE_HEX) return m_uValue;
  NASSERT(0);
  return 0;
}

const char16_t* CNValue::GetString() const {
  static const char16_t s_szEmpty[1] = {0};
  if (m_uType != TYPE_STRING) {
    NASSERT(0);
    return s_szEmpty;
  }
  return m_strText.empty() ? s_szEmpty : m_strText.c_str();
}

bool CNValue::operator==(const CNValue& other) const {
  // Types must match before contents count, so an integer 5 and a hex 5 are unequal.
  if (m_uType != other.m_uType) return false;
  switch (m_uType) {
    case TYPE_EMPTY:
      return true;
    case TYPE_INT:
    case TYPE_HEX:
      return m_uValue == other.m_uValue;
    // Compared as floats rather than bits, so 0.0f equals -0.0f and a NaN is unequal even to
    // itself.
    case TYPE_FLOAT:
      return GetFloat() == other.GetFloat();
    case TYPE_STRING:
      return m_strText == other.m_strText;
    default:
      return false;
  }
}

}  // namespace qvk
