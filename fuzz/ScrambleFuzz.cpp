// Fuzz target: the packet descrambler over any block, and a scramble of the
// input that must come back whole, also when it is cut short or the key is
// wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Net_Scramble.h"
#include "Sys_CCRCTable.h"
#include "Sys_CustomAssert.h"

namespace {

const qvk::CCRCTable& Crc() {
  static qvk::CCRCTable* table = [] {
    auto* t = new qvk::CCRCTable;
    if (!t->Create(0)) std::abort();
    return t;
  }();
  return *table;
}

// Descrambles the block into a buffer of exactly nBufMax bytes.
int Descramble(const std::vector<uint8_t>& block, int nBufMax, uint32_t key, std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(nBufMax), 0);
  return qvk::NDescramble(&Crc(), out.data(), nBufMax, block.data(), static_cast<int>(block.size()), key);
}

void RoundTrip(const std::vector<uint8_t>& payload, uint32_t time, size_t cut) {
  const int max = static_cast<int>(payload.size()) + 16 + qvk::NSCRAMBLE_EXTRA;
  std::vector<uint8_t> block(static_cast<size_t>(max));
  const int n = qvk::NScramble(&Crc(), block.data(), max, payload.data(), static_cast<int>(payload.size()),
                               qvk::NSCRAMBLE_KEY, time);
  if (n <= 0) std::abort();
  block.resize(static_cast<size_t>(n));
  std::vector<uint8_t> out;
  const int got = Descramble(block, n, qvk::NSCRAMBLE_KEY, out);
  if (got != static_cast<int>(payload.size()) || std::memcmp(out.data(), payload.data(), payload.size()) != 0)
    std::abort();
  Descramble(block, n, qvk::NSCRAMBLE_KEY ^ 0x01000000u, out);
  block.resize(cut % block.size());
  Descramble(block, static_cast<int>(block.size()), qvk::NSCRAMBLE_KEY, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 5) return 0;
  uint32_t time = 0;
  std::memcpy(&time, data + 1, 4);
  const std::vector<uint8_t> rest(data + 5, data + size);
  std::vector<uint8_t> out;
  // The first byte lets the receive buffer be smaller than the block.
  const int room = static_cast<int>(rest.size()) - (data[0] & 0x0F);
  if (room >= 0) Descramble(rest, room, qvk::NSCRAMBLE_KEY, out);
  if (!rest.empty()) RoundTrip(rest, time, data[0]);
  return 0;
}
