// Fuzz target: the lotteries of the party's opening (259) and full-list
// (263) messages through their readers, whose counts must stay inside the
// message; the input is one message read both ways.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Social/LotMessages.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const std::vector<uint64_t> members = {0xC000000100000001ull, 0xC000000100000002ull};
  if (ReadLotStart(data, size, members).size() > size / 16) __builtin_trap();
  const std::vector<CLotItemCl> lots = ReadLotList(data, size, members, members[0]);
  if (lots.size() > size / 88) __builtin_trap();
  for (const CLotItemCl& lot : lots)
    if (lot.m_Entries.size() > members.size() + 4) __builtin_trap();
  return 0;
}
