// Fuzz target: a skin file read into parts with a small name table, then its
// parts asked for their colours and hit areas.
#include <cstddef>
#include <cstdint>

#include "CGWUiSkinManager.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CGWSkinPartName kNames[] = {
      {"button_normal", 1}, {"button_push", 2}, {"", CGWSkinPartName::kEnd}};
  qvk::NSetAssertOptions(11);
  CGWUiSkinManager skin;
  if (skin.Load(fuzzsupport::WriteInputFile("in.bcv", data, size).c_str(), kNames)) {
    for (int i = 0; i < skin.GetPartCount(); ++i) {
      skin.Parts().GetColor(i);
      skin.PtInPart(i, 0, 0, RECT{0, 0, 100, 100});
    }
  }
  return 0;
}
