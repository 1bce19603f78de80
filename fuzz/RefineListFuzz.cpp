// Fuzz target: the item synthesis window's candidate list (370), whose
// records must stay inside the message and whose candidates stay four.
#include <cstddef>
#include <cstdint>

#include "Craft/RefineList.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  t_RefineList list;
  try {
    if (!DecodeRefineList(data, size, list)) return 0;
  } catch (const CNInfinityLoopException&) {
    return 0;
  }
  if (list.m_nCandidates < 0 || list.m_nCandidates > t_RefineList::kMaxCandidates) __builtin_trap();
  if (list.m_nTabs < 1 || list.m_nTabs > 4) __builtin_trap();
  for (const t_RefineCandidate& c : list.m_Candidates)
    if (c.m_nLevel[0] < 0 || c.m_nLevel[0] > 8 || c.m_nLevel[1] < 0 || c.m_nLevel[1] > 8) __builtin_trap();
  return 0;
}
