// Slot 1 of the own battle actor: mouse and keys of the play key mapper
// become battle requests. A click on the ground walks (and a held button
// walks again every 25 frames), a click on an actor targets it and a click
// on the target sends the battle command; keys cycle, clear and pick
// targets, use the battle item and scroll the view.
#pragma once

#include "Battle/CBtlActorAccessorCl.h"

class CBtlActorAccessorCl_InputOwnPC : public CBtlActorAccessorCl {
 public:
  static constexpr int32_t kRepeatFrames = 25;
  static constexpr float kWalkLeft = 20.0f;
  static constexpr float kWalkRight = 1580.0f;
  static constexpr uint32_t kCommandAttack = 10004;
  static constexpr int32_t kScrollStep = 10;

  // -1 for another actor than the own one or without a battle; else 0.
  int32_t Update(CBtlActorCl* pActor, uint32_t dwArg) override;

  // The walk to field x px: the point kept on the field, facing the
  // target when there is one, else the way it goes.
  static struct t_BtlActReq WalkRequest(const CBtlActorCl& own, float fPx);

 private:
  int32_t m_nRepeat = 0;
  bool m_bDragging = false;
  int32_t m_nDragX = 0;
};
