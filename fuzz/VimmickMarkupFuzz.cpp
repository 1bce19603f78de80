// Fuzz target: the input as UTF-16 guide markup, laid out at a wrap width
// taken from its first byte.
#include <cstddef>
#include <cstdint>

#include "Sys_CustomAssert.h"
#include "support/FuzzGuideText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  fuzzsupport::UseFixedFont();
  if (size == 0) return 0;
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  fuzzsupport::LayOut(text, data[0]);
  return 0;
}
