// Helpers that create or find the fade task and start it, and the fade's
// draw callback.
#pragma once

#include "DX9_CNRdPacketFunc.h"

#include <cstdint>

namespace qvk {

class CNTaskSys;

// The fade task's ID (500 until set; the program sets 200).
void NSetFadeTaskId(uint32_t id);
uint32_t NGetFadeTaskId();
// Finds or creates the fade task under the ID and starts it.
void NStartFadeOut(CNTaskSys* pTaskSys, uint32_t id, int32_t frames);
void NStartFadeIn(CNTaskSys* pTaskSys, uint32_t id, int32_t frames);
// A 30-frame fade under the fade task's ID: the transition of a deferred
// mode request, and what mode enter functions call.
void NFadeOutTaskFunc(CNTaskSys* pTaskSys);
void NFadeInTaskFunc(CNTaskSys* pTaskSys);
// Fills the whole back buffer with black of alpha level x 255 (user value 0
// holds the level's bits).
int32_t NFadeDraw(int32_t level, CNRenderIfaceBase* pIface, uintptr_t* pUserValues);

}  // namespace qvk
