// A small tagged value: empty, signed integer, float, unsigned hexadecimal
// number or wide string. The game-property store keeps its settings in it.
#pragma once

#include <cstdint>
#include <string>

namespace qvk {

class CNValue {
 public:
  enum Type : uint32_t {
    TYPE_EMPTY = 0,
    TYPE_INT = 1,
    TYPE_FLOAT = 3,
    TYPE_HEX = 4,
    TYPE_STRING = 5,
  };

  CNValue() = default;
  explicit CNValue(int32_t n) : m_uType(TYPE_INT), m_uValue(static_cast<uint32_t>(n)) {}
  // Copies the type and the number, or the text; copying an empty value is
  // reported and leaves the target empty.
  CNValue(const CNValue& other) { CopyFrom(other); }
  CNValue& operator=(const CNValue& other);

  uint32_t GetType() const { return m_uType; }

  // Set the type and the number; a text held before is dropped.
  void SetInt(int32_t n);
  void SetFloat(float f);
  void SetHex(uint32_t u);
  // Type string with a copy of the text (null gives the empty text).
  void SetString(const char16_t* psz);

  // The value when the type matches; otherwise reported, and 0 or the empty text.
  int32_t GetInt() const;
  float GetFloat() const;
  uint32_t GetHex() const;
  const char16_t* GetString() const;

  // Same type and same value; floats compare as floats (NaN equals nothing).
  bool operator==(const CNValue& other) const;
  bool operator!=(const CNValue& other) const { return !(*this == other); }

 private:
  void CopyFrom(const CNValue& other);
  void SetNumber(Type type, uint32_t bits);

  uint32_t m_uType = TYPE_EMPTY;
  uint32_t m_uValue = 0;
  std::u16string m_strText;
};

}  // namespace qvk
