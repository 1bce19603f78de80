/*
 * Translates an emote index into a motion number and sets it on an actor that is not moving.
 */
#include "CActorAccessorCl_Emote.h"

#include "CActorCl.h"

#include <cstring>

// The argument of an emote update.
struct t_EmoteArg {
  int32_t m_nIndex;
  uint16_t m_ushArg;
};

int32_t CActorAccessorCl_Emote::Update(CActorCl* pActor, void* pArg) {
  // Index 11 has no motion; its -1 is ignored just like an index outside 0 to 13.
  static const int32_t kMotions[14] = {1, 25, 13, 9, 10, 11, 4, 5, 16, 22, 24, -1, 14, 15};
  if (pActor == nullptr || pArg == nullptr || pActor->IsMoving()) return 0;
  t_EmoteArg arg;
  std::memcpy(&arg, pArg, sizeof arg);
  if (arg.m_nIndex < 0 || arg.m_nIndex >= 14 || kMotions[arg.m_nIndex] < 0) return 0;
  pActor->SetMotionArg(kMotions[arg.m_nIndex], arg.m_ushArg, false);
  return 0;
}
