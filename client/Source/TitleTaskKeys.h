// The keys the title-side tasks read: the decide and cancel inputs and the
// cursor keys, each only while the main window has the keyboard and no modal
// window is open.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

bool IsTitleDecide();
bool IsTitleCancel();
bool IsTitleKeyWithFocus(uint16_t wKey);
