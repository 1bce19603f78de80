// A click of the host's mouse at a point of the headless window, each change
// in a frame of its own, as a user's click reaches the client.
#pragma once

#include "InputWindow.h"

#include <layer/headless.h>
#include <layer/headless_input.h>

#include <functional>

namespace zorvtest {

// button: 0 left, 1 right; `frame` runs one frame of the client.
inline void HostClick(HWND window, POINT at, int button, const std::function<void()>& frame) {
  layer::headless::MouseMove(window, at.x, at.y);
  InputWindow::Pump();
  frame();
  layer::headless::DeviceMouseButton(button, true);
  frame();
  layer::headless::DeviceMouseButton(button, false);
  frame();
}

}  // namespace zorvtest
