// Little-endian fields of one server record read by offset; a field that
// does not lie wholly inside the record reads as zero, so that a short
// record leaves its missing fields at their defaults.
#pragma once

#include <Net_LeBytes.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ActorRecord {
 public:
  ActorRecord(const uint8_t* p, size_t uSize) : m_p(p), m_uSize(uSize) {}

  bool Has(size_t uOffset, size_t uWidth) const { return uOffset + uWidth <= m_uSize; }
  uint8_t U8(size_t o) const { return Has(o, 1) ? m_p[o] : 0; }
  int8_t S8(size_t o) const { return static_cast<int8_t>(U8(o)); }
  uint16_t U16(size_t o) const { return Has(o, 2) ? qvk::NGetLE16(m_p + o) : 0; }
  int16_t S16(size_t o) const { return static_cast<int16_t>(U16(o)); }
  uint32_t U32(size_t o) const { return Has(o, 4) ? qvk::NGetLE32(m_p + o) : 0; }
  uint64_t U64(size_t o) const { return Has(o, 8) ? qvk::NGetLE64(m_p + o) : 0; }
  float F32(size_t o) const {
    const uint32_t dw = U32(o);
    float f;
    std::memcpy(&f, &dw, sizeof f);
    return f;
  }
  // A UTF-16LE text from the offset up to its zero unit or the record's end.
  std::u16string Text(size_t o) const {
    std::u16string text;
    for (; Has(o, 2); o += 2) {
      const char16_t c = static_cast<char16_t>(U16(o));
      if (c == 0) break;
      text.push_back(c);
    }
    return text;
  }
  const uint8_t* Data() const { return m_p; }
  size_t Size() const { return m_uSize; }

 private:
  const uint8_t* m_p;
  size_t m_uSize;
};
