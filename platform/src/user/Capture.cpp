// Mouse capture.
#include "UserState.h"

namespace user {
namespace {

// Keeps a single capture window, which SetCapture and ReleaseCapture change through MoveCapture.
// ForgetCapture drops a window without sending it a message.
HWND g_capture = nullptr;

void MoveCapture(HWND target) {
  HWND old = g_capture;
  if (old == target) return;
  // Stored before the message goes out, so a WM_CAPTURECHANGED handler that calls GetCapture sees
  // the new holder.
  g_capture = target;
  if (IsWindow(old)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(target));
}

}  // namespace

HWND CaptureOf(HWND root) {
  return g_capture != nullptr && RootOf(g_capture) == root ? g_capture : nullptr;
}

void ForgetCapture(HWND window) {
  if (g_capture == window) g_capture = nullptr;
}

}  // namespace user

HWND SetCapture(HWND window) {
  HWND old = user::g_capture;
  if (window != nullptr && user::Require(window) == nullptr) return nullptr;
  user::MoveCapture(window);
  return old;
}

BOOL ReleaseCapture() {
  user::MoveCapture(nullptr);
  return TRUE;
}

HWND GetCapture() {
  return user::g_capture;
}
