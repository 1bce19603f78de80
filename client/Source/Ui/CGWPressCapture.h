// A control's left press that holds the mouse capture until the button comes up.
#pragma once

#include <cstdint>

class CGWBase;

class CGWPressCapture {
 public:
  // The window holds the UI system's capture.
  static bool Holds(const CGWBase* wnd);
  // Takes the capture for a press of the left button alone while no window holds it.
  bool Begin(CGWBase* wnd, uint32_t buttons);
  // Ends a press this window holds when the left button is among the released
  // ones, releasing the capture; false when the release is not this press's.
  bool End(CGWBase* wnd, uint32_t buttons);
  // The capture went elsewhere; answers whether a press was held.
  bool Drop();
  bool IsHeld() const { return m_bCaptured; }

 private:
  bool m_bCaptured = false;
};
