// Fuzz target: one input through every data-image routine (each on its own
// copy), then the look-ups that readers make on a checked image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CDataImage.h"
#include "DataImage.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  using Routine = int (*)(uint8_t*, uint32_t);
  const Routine routines[] = {RelocateAnmdImage, CheckBnkdHead,     RelocateAtdtImage, RelocateCpdtImage,
                              RelocateCrsdImage, RelocateIdtbImage, RelocateNntbImage, CheckMapdHead,
                              RelocateMapiImage, LinkEffectTree};
  for (Routine routine : routines) {
    std::vector<uint8_t> bytes(data, data + size);
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    routine(bytes.data(), length);
    CDataImage image(bytes.data(), length);
    for (uint32_t i = 0; i < 4; ++i) {
      const uint32_t entry = image.EntryAt(20, 24, 28, i);
      image.StringAt(entry + 4);
      FindAtdRecordByCode(image, entry, 0);
    }
    DecipherImageBlocks(image, 12, 52, "lumo kip");
    GetMapImageEntry(image, 1);
    FindMapImageEntry(image, 7);
    FindSortedRecord(bytes.data(), length, 12);
  }
  return 0;
}
