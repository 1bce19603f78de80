// The headless host's device and input-method operations.
#pragma once

#include <layer/host.h>

namespace layer::headless_input {

bool OpenInputDevices();
void CloseInputDevices();
bool PollDeviceEvent(DeviceEvent* event);
void SetCompositionPoint(HWND window, int x, int y);
void CancelComposition();
// Lets go of every key and button held (the window lost the focus).
void ReleaseHeld();

}  // namespace layer::headless_input
