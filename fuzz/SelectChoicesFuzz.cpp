// Fuzz target: the game server's choice message (212) read into the select
// frame, which walks its record run and takes the text, value and enabled
// byte of each choice record (171) inside the record. The input is a run of
// messages, each behind a 2-byte little-endian length; each is read into a
// frame that already holds the choices of the one before.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StatusWindowOwners.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "Ui/CGWSelectFrame.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CGWSelectFrame frame;
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    try {
      AddServerChoices(frame, message.data(), message.size());
    } catch (const CNInfinityLoopException&) {
    }
    if (frame.Choices().size() > 64) frame.ClearChoices();
  }
  return 0;
}
