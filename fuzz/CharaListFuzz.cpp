// Fuzz target: the character list answer (type 54) as the character-select
// mode decodes it: its counts, the run of character records with their
// second texts, and the last played character.
#include <cstddef>
#include <cstdint>

#include "CCharaSelSlot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  t_CharaListAnswer answer;
  if (DecodeCharaListAnswer(data, static_cast<uint32_t>(size), answer) == 0)
    for (const CCharaSelSlot& slot : answer.m_Slots) (void)slot.GetName();
  return 0;
}
