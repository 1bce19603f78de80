/*
 * Unpacks a received message into two numbers and a text, refusing input too short for its fixed
 * part.
 */
#include "RefineSlotInfoMsg.h"

#include "RecordFields.h"

namespace {

constexpr size_t kTextAt = 28;

}  // namespace

bool DecodeRefineSlotInfo(const uint8_t* pMsg, size_t uSize, t_RefineSlotInfo* pOut) {
  // Tested before anything is read or written, so a refused message leaves pOut as it was.
  if (pMsg == nullptr || pOut == nullptr || uSize < kTextAt) return false;
  pOut->dwEffectId = recfield::U32(pMsg, 12);
  pOut->dwLevel = recfield::U32(pMsg, 16);
  pOut->text = recfield::Text(pMsg, uSize, kTextAt);
  return true;
}
