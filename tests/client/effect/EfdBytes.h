// Effect-file records laid out by hand from the file's tables, for the
// reader's tests (the writer in the test support is not used here, so that
// the two check each other).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace efdtest {

// Little-endian fields appended one after another.
struct Bytes {
  std::string s;
  Bytes& U16(uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
    return *this;
  }
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Bytes& F32(float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    return U32(v);
  }
  Bytes& Zero(size_t n) {
    s.append(n, '\0');
    return *this;
  }
  Bytes& Text(const std::string& t) {
    s += t;
    s += '\0';
    return *this;
  }
  Bytes& U8(uint8_t v) {
    s += static_cast<char>(v);
    return *this;
  }
};

// Head: 12 bytes not read, the link slot, the first record's offset.
inline std::string Head(uint32_t first = 20) {
  return Bytes().Zero(12).U32(0xDEADBEEF).U32(first).s;
}
// Effect record, 32 bytes.
inline std::string EffectRec(uint32_t id) {
  return Bytes().U16(1).U16(0x5A5A).U32(id).Zero(24).s;
}
// Element record, 48 bytes.
inline std::string ElementRec(int32_t type, int32_t life = 0, int32_t start = 0, int32_t mode = 0,
                              int32_t count = 1, int32_t interval = 0) {
  return Bytes().U16(2).U16(0).I32(type).I32(life).I32(start).I32(mode).I32(count).I32(interval).Zero(20).s;
}
// Parameter record: tag, whole length, 4 bytes not read, kind, link slot,
// 16 bytes not read, payload.
inline std::string ParamRec(uint32_t kind, const std::string& payload) {
  return Bytes()
             .U16(3)
             .U16(static_cast<uint16_t>(32 + payload.size()))
             .U32(0x11111111)
             .U32(kind)
             .U32(0x22222222)
             .Zero(16)
             .s +
         payload;
}
inline std::string EndRec() {
  return Bytes().U16(4).Zero(6).s;
}

inline std::vector<uint8_t> Image(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace efdtest
