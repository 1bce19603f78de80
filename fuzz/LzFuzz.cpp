// Fuzz target: both LZ decoders over any stream, into a destination whose
// size the first two bytes choose.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Sys_CNLZComp.h"
#include "Sys_CNLzComp2.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 2) return 0;
  const uint32_t capacity = (static_cast<uint32_t>(data[0]) << 8 | data[1]) * 4;
  const uint32_t streamSize = static_cast<uint32_t>(size - 2);
  std::unique_ptr<uint8_t[]> stream(new uint8_t[streamSize + 1]);
  std::copy(data + 2, data + size, stream.get());
  std::unique_ptr<uint8_t[]> out(new uint8_t[capacity + 1]);
  uint32_t written = 0;
  qvk::NLZDecompress(out.get(), capacity, written, stream.get(), streamSize);
  if (streamSize > 0) qvk::NLZDecompress2(out.get(), capacity, written, stream.get(), streamSize);
  return 0;
}
