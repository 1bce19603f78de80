// The game server's answer to a look query (message 242) as its bytes,
// written field by field from its table.
#pragma once

#include <cstdint>
#include <vector>

namespace zorvtest {

struct LookAnswer {
  uint64_t id = 0;
  uint32_t first = 0;  // the six look words are first, first + 1, ...
  uint8_t valid = 0;
  uint32_t word = 0;
};

// Header, 16 bytes not read, the count at 28 (as given, whatever the records
// hold), then the 40-byte records: id, six look words, the valid byte, three
// bytes of padding and the server word.
std::vector<uint8_t> BuildLookRes(const std::vector<LookAnswer>& records, int32_t count);

}  // namespace zorvtest
