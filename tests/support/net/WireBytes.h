// Messages written by hand for the network tests: fields appended in order,
// little-endian, each placed with At(offset) so that a test reads like the
// layout table it copies (At fails the test when the bytes so far do not end
// at that offset).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nettest {

class WireBytes {
 public:
  WireBytes& At(size_t offset) {
    EXPECT_EQ(bytes.size(), offset) << "a field out of place";
    return *this;
  }
  WireBytes& U8(uint64_t v) { return Put(v, 1); }
  WireBytes& U16(uint64_t v) { return Put(v, 2); }
  WireBytes& U32(uint64_t v) { return Put(v, 4); }
  WireBytes& U64(uint64_t v) { return Put(v, 8); }
  WireBytes& F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Put(bits, 4);
  }
  WireBytes& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  WireBytes& Raw(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  WireBytes& Text8(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  WireBytes& Text16(const std::u16string& text) {
    for (char16_t c : text) U16(c);
    return *this;
  }
  // The message header: flag, type, size, number, extra byte, result.
  WireBytes& Head(uint8_t flag, uint16_t type, uint16_t size, uint32_t number = 0xFFFFFFFFu,
                  int16_t result = 0) {
    return At(0).U8(flag).U16(type).U16(size).U32(number).U8(0).U16(static_cast<uint16_t>(result));
  }

  std::vector<uint8_t> bytes;

 private:
  WireBytes& Put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

// The message number a module wrote into a sent message replaced by the
// placeholder, so that a hand-written request compares whole.
inline std::vector<uint8_t> WithNumber(std::vector<uint8_t> message, uint32_t number = 0xFFFFFFFFu) {
  for (int i = 0; i < 4 && message.size() >= 9; ++i) message[5 + i] = static_cast<uint8_t>(number >> (8 * i));
  return message;
}

}  // namespace nettest
