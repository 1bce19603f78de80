// Owner-drawn controls: the control draws nothing and hands its drawing to its owner.
#pragma once

#include "CGWBase.h"

constexpr uint32_t GWS_OWNERDRAW = 0x2000000;

// With the owner-draw style, posts the control's owner-draw code (draw context,
// the drawing's value, c) and answers true: the control then draws nothing.
inline bool GWPostOwnerDraw(CGWBase* ctrl, uint32_t code, CGWDrawContext* ctx, uint32_t value, uintptr_t c) {
  if (!(ctrl->GetStyle() & GWS_OWNERDRAW)) return false;
  ctrl->PostNotify(ctrl->GetOwner(), code, reinterpret_cast<uintptr_t>(ctx), value, c, ctrl);
  return true;
}
