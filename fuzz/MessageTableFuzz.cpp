// Fuzz target: message tables loaded from a file, then asked for the numbers
// their entry table names and for a few it does not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Sys_CCryptMessage2.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

namespace {

constexpr size_t kHead = 12;
constexpr size_t kEntry = 16;

uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const std::string path = fuzzsupport::WriteInputFile("in.sms", data, size);
  qvk::CCryptMessage2 table;
  if (table.Load(path.c_str()) != 0) {
    if (table.GetMessage(0) != nullptr) std::abort();  // nothing loaded
    return 0;
  }
  for (size_t at = kHead; at + 4 <= size && at < kHead + 64 * kEntry; at += kEntry)
    table.GetMessage(Le32(data + at));
  for (uint32_t number : {0u, 1u, 0xFFFFFFFFu}) table.GetMessage(number);
  return 0;
}
