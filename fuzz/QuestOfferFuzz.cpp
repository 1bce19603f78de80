// Fuzz target: the game server's quest offer (279) as the quest window reads
// it: the title and description texts and the six words after them. The
// input is a run of messages, each behind a 2-byte little-endian length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Sys_CustomAssert.h"
#include "Ui/CGWPenInfo.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    t_QuestOffer offer;
    CGWPenInfo::ReadOffer(message.data(), message.size(), &offer);
  }
  return 0;
}
