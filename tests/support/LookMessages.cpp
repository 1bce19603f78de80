/*
 * Appends the answer's fields in wire order, low byte first, so the order of the Put calls is the
 * layout.
 */
#include "LookMessages.h"

namespace zorvtest {

namespace {

void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> BuildLookRes(const std::vector<LookAnswer>& records, int32_t count) {
  std::vector<uint8_t> out;
  Put(out, 0, 1);
  Put(out, 242, 2);
  // The length follows the records present, not the count argument: two records give 32 + 80 =
  // 112.
  Put(out, 32 + 40 * records.size(), 2);
  Put(out, 0xFFFFFFFF, 4);
  Put(out, 0, 3);
  out.resize(28, 0);
  Put(out, static_cast<uint32_t>(count), 4);
  for (const LookAnswer& r : records) {
    Put(out, r.id, 8);
    for (uint32_t i = 0; i < 6; ++i) Put(out, r.first + i, 4);
    Put(out, r.valid, 1);
    Put(out, 0, 3);
    Put(out, r.word, 4);
  }
  return out;
}

}  // namespace zorvtest
