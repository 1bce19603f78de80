// Fuzz target: one input as an emote balloon list file, read and looked up.
#include <cstddef>
#include <cstdint>

#include "CEmoteBalloonList.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CEmoteBalloonList list;
  list.Read(data, static_cast<uint32_t>(size));
  list.Find(CEmoteBalloonList::IndexKey(10201000));
  return 0;
}
