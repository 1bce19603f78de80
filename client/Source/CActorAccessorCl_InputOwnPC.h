// Input of the own actor, run first in each frame of its floor's update: the
// play keys (key mapper 2) and the mouse zoom the view, choose the cursor,
// turn the actor, walk it to the point under the mouse, check clicked
// characters (a click on several opens the actor choice menu), cycle its
// target or take a party member as target, and ask for its sit and sleep
// motions; a click while the server's question waits answers it (or skips
// the skit's text) and does nothing else. -1 for any other actor.
#pragma once

#include "CActorAccessorCl.h"

#include <Sys_CNVec.h>

#include <cstddef>
#include <cstdint>

class CMyCharaDataCl;

class CActorAccessorCl_InputOwnPC : public CActorAccessorCl {
 public:
  // What the input keeps in the own character data's accessor words.
  enum EWord : size_t {
    WORD_MOUSE_X = 0,      // the mouse's world point (f32)
    WORD_MOUSE_Y = 1,
    WORD_PRESS_TIME = 2,   // the last press of the walk key (ms)
    WORD_HOLD_MOTION = 3,  // non-zero: a held walk keeps the motion choice
    WORD_ZOOM = 4,         // 1.0 to 1.5 (f32)
    WORD_SHOW_NAMES = 5,   // this frame's name display flag
  };
  static constexpr float kZoomMin = 1.0f;
  static constexpr float kZoomMax = 1.5f;
  static constexpr float kZoomStep = 0.25f;
  static constexpr uint32_t kRepeatMs = 1000;
  static constexpr int32_t kViewStep = 10;

  int32_t Update(CActorCl* pActor, void* pArg) override;

  static float GetZoom(const CMyCharaDataCl& data);
  static qvk::CNVec2 GetMouseWorldPos(const CMyCharaDataCl& data);
  // While a walk the held mouse keeps going moves, the move accessor leaves
  // the motion alone.
  static bool IsMotionHeld(const CMyCharaDataCl& data);
  // Server flags bits 0, 1 or 3 or second status bits 17 or 25 of the
  // actor, the same bits of the state word and second status of the actor
  // it carries, or the own data's input lock byte.
  static bool IsInputLocked(const CActorCl& own, const CMyCharaDataCl& data);
};
