// Window text and enabling.
#include "Controls.h"
#include "UserState.h"

#include <cstring>

namespace user {

std::string TextOf(HWND window) {
  const Window* target = Find(window);
  return target ? target->text : std::string();
}

// Gives the largest character boundary not beyond the position. The walk starts at the front
// because a trail byte cannot be told by its value alone. With a one-byte character before a
// two-byte one and position 2, the second would end at 3, so the result is 1.
size_t CharacterBoundary(const std::string& text, size_t position) {
  size_t at = 0;
  while (at < position && at < text.size()) {
    // A lead byte that ends the text counts as one byte, which keeps the walk inside the string.
    size_t width = IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
    if (at + width > position) break;
    at += width;
  }
  return at;
}

LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* target = Find(window);
  if (target == nullptr) return 0;
  if (message == WM_SETTEXT) {
    target->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    return TRUE;
  }
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(target->text.size());
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  if (buffer == nullptr || wParam == 0) return 0;
  // The buffer size in wParam includes the terminator: a size of 5 leaves room for 4 bytes, fewer
  // if the fourth would split a character.
  size_t count = CharacterBoundary(target->text, static_cast<size_t>(wParam) - 1);
  std::memcpy(buffer, target->text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

}  // namespace user

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (user::Require(window) == nullptr) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// The buffer is emptied first, so the caller has a terminated string even when the handle is
// unknown.
int GetWindowTextA(HWND window, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  buffer[0] = '\0';
  if (user::Require(window) == nullptr) return 0;
  return static_cast<int>(
      SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
  if (user::Require(window) == nullptr) return 0;
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL EnableWindow(HWND window, BOOL enable) {
  user::Window* target = user::Require(window);
  if (target == nullptr) return FALSE;
  bool wasDisabled = (target->style & WS_DISABLED) != 0;
  // The result is the earlier disabled state, not success. A call that changes nothing sends no
  // message.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    target->style &= ~WS_DISABLED;
  } else {
    target->style |= WS_DISABLED;
    HWND focus = GetFocus();
    if (focus == window || IsChild(window, focus)) SetFocus(nullptr);
  }
  user::Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  InvalidateRect(window, nullptr, TRUE);
  return wasDisabled;
}
