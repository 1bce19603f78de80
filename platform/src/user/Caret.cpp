// The caret: one per thread's queue, owned by the window that made it.
#include "UserState.h"

namespace user {
namespace {

// Records which window owns the calling thread's caret and where it stands; nothing is drawn here.
// A null owner means there is no caret, and the position calls then fail.
struct Caret {
  HWND owner = nullptr;
  POINT position{};
};

thread_local Caret t_caret;

}  // namespace

void ForgetCaret(HWND window) {
  if (t_caret.owner == window) t_caret = Caret{};
}

}  // namespace user

BOOL CreateCaret(HWND window, HBITMAP, int, int) {
  if (user::Require(window) == nullptr) return FALSE;
  // Replaces a caret the thread already has and starts again at 0, 0.
  user::t_caret = user::Caret{window, POINT{}};
  return TRUE;
}

BOOL DestroyCaret() {
  if (user::t_caret.owner == nullptr) return FALSE;
  user::t_caret = user::Caret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (user::t_caret.owner == nullptr) return FALSE;
  user::t_caret.position = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (point == nullptr || user::t_caret.owner == nullptr) return FALSE;
  *point = user::t_caret.position;
  return TRUE;
}
