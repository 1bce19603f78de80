// Fuzz target: the party state message (196) through its reader, which
// checks the whole record run before it takes anything; a run without end
// ends in the loop guard's exception, as the receive switch catches it.
#include <cstddef>
#include <cstdint>

#include "Social/PartyStateMessage.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  t_PartyState state;
  try {
    if (ReadPartyState(data, size, 0xC000000100000001ull, state)) {
      size_t uNames = state.m_Name.size();
      for (const t_PartyStep& step : state.m_Steps) uNames += step.m_Member.m_Name.size();
      if (uNames > size) __builtin_trap();
    }
  } catch (const CNInfinityLoopException&) {
  }
  return 0;
}
