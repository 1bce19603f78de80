// Fuzz target: the player search answer (248), whose hit and floor-name
// counts must stay inside the message.
#include <cstddef>
#include <cstdint>

#include "Social/SearchMessages.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  t_SearchRes res;
  if (!ReadSearchRes(data, size, res)) return 0;
  const size_t uHits = size >= 68 ? (size - 68) / 96 : 0;
  const size_t uFloors = size >= 60 ? (size - 60) / 68 : 0;
  if (res.m_Hits.size() > uHits || res.m_Floors.size() > uFloors) __builtin_trap();
  for (const auto& hit : res.m_Hits)
    if (hit.m_strName.size() > 32) __builtin_trap();
  return 0;
}
