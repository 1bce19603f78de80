// The keys the title-side tasks read: the decide and cancel inputs and the
// cursor keys, each only while the main window has the keyboard and no modal
// window is open; and the gate of every task step (an input step without a
// pending mode request).
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

bool IsTitleInputStep(const qvk::t_NTaskFrameInfo& info);
bool IsTitleDecide();
bool IsTitleCancel();
bool IsTitleKeyWithFocus(uint16_t wKey);
