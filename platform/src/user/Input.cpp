// Host input becomes window messages: keys with the Windows lParam bits, the
// mouse with hit testing, cursor and double clicks, focus, close and paint.
#include <imm.h>
#include <layer/d3d9_control.h>
#include <layer/host.h>

#include "UserState.h"
#include "imm/ImmHost.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>

namespace user {
namespace {

// The keys as the host last reported them. t_keys below follows the messages a thread has taken
// from its queue, so the two differ while key messages are still waiting.
std::array<std::atomic<BYTE>, 256> g_asyncKeys{};
thread_local std::array<BYTE, 256> t_keys{};
POINT g_cursor{};

// The empty value matches no click, as its button is -1.
struct LastClick {
  HWND window = nullptr;
  int button = -1;
  DWORD time = 0;
  POINT point{};
} g_lastClick;

constexpr BYTE kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};

// Left, right and middle: down, up and double click are three messages apart.
UINT ButtonMessage(int button, bool down, bool doubleClick) {
  // A right double click is WM_RBUTTONDOWN + 2, which is WM_RBUTTONDBLCLK; a release is always +
  // 1.
  return kButtonDown[button] + (down ? (doubleClick ? 2 : 0) : 1);
}

HWND KeyboardTarget(HWND fallback) {
  if (HWND focus = GetFocus(); IsWindow(focus)) return focus;
  if (HWND active = GetActiveWindow(); IsWindow(active)) return active;
  return fallback;
}

// The low word is a repeat count of 1, the scan code starts at bit 16, and bits 30 and 31 mean
// "was down" and "released". For scan code 0x1E the first press gives 0x001E0001, a repeat
// 0x401E0001 and the release 0xC01E0001.
LPARAM KeyData(const layer::HostEvent& event, bool wasDown) {
  DWORD data = 1 | (static_cast<DWORD>(event.scan & 0xFF) << 16);
  if (event.extended) data |= 1u << 24;
  if (AsyncKeyDown(VK_MENU)) data |= 1u << 29;
  if (wasDown || !event.down) data |= 1u << 30;
  if (!event.down) data |= 1u << 31;
  return static_cast<LPARAM>(data);
}

void OnKey(const layer::HostEvent& event) {
  // Must be read before SetAsyncKey overwrites it, or a first press would look like a repeat.
  bool wasDown = AsyncKeyDown(event.vk);
  SetAsyncKey(event.vk, event.down);
  // When Alt itself is released its state is already cleared, so the key code is tested too and
  // the release still becomes WM_SYSKEYUP. Ctrl with Alt gives ordinary key messages, except for
  // F10.
  bool alt = AsyncKeyDown(VK_MENU) || event.vk == VK_MENU;
  bool system = (alt && !AsyncKeyDown(VK_CONTROL)) || event.vk == VK_F10;
  UINT message = event.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Post(KeyboardTarget(event.window), message, event.vk, KeyData(event, wasDown),
       event.down ? event.text : "");
}

// Text goes with the key that typed it when that key is the newest key
// message still queued; otherwise it arrives as characters of its own.
void OnText(const layer::HostEvent& event) {
  HWND target = KeyboardTarget(event.window);
  ThreadQueue& queue = CurrentQueue();
  {
    std::lock_guard guard(queue.lock);
    for (auto it = queue.posted.rbegin(); it != queue.posted.rend(); ++it) {
      UINT message = it->msg.message;
      // Messages for other windows and those that are not keyboard messages are passed over; the
      // first keyboard message found for the target decides.
      if (it->msg.hwnd != target || message < WM_KEYFIRST || message > WM_KEYLAST) continue;
      if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && it->chars.empty()) {
        it->chars = event.text;
        return;
      }
      // The newest one is a release, a character or a key that already has text, so an older key
      // must not receive this text.
      break;
    }
  }
  // Typed with Alt held (and no Ctrl), they are system characters, as their
  // key was a system key: an edit field must not take them as text.
  const bool system = AsyncKeyDown(VK_MENU) && !AsyncKeyDown(VK_CONTROL);
  const UINT message = system ? WM_SYSCHAR : WM_CHAR;
  const LPARAM data = system ? (1 | (1 << 29)) : 1;
  // One message per byte, so a double-byte character arrives as two, lead byte first. The cast to
  // BYTE keeps bytes from 0x80 up from being sign-extended in wParam.
  for (char c : event.text) Post(target, message, static_cast<BYTE>(c), data);
}

// The deepest visible child under a client point of the window; the point
// comes back in that child's client coordinates.
HWND WindowAt(HWND window, POINT* point) {
  for (;;) {
    const Window* current = Find(window);
    HWND hit = nullptr;
    // The first match in the list wins, and hidden or disabled children are passed over, so a
    // click on a disabled control goes to what lies behind it. The point moves with each step: 130
    // in the parent is 30 in a child whose left edge is at 100.
    for (HWND child : current->children) {
      const Window* candidate = Find(child);
      if (candidate && candidate->visible && !(candidate->style & WS_DISABLED) &&
          point->x >= candidate->rect.left && point->x < candidate->rect.right &&
          point->y >= candidate->rect.top && point->y < candidate->rect.bottom) {
        hit = child;
        point->x -= candidate->rect.left;
        point->y -= candidate->rect.top;
        break;
      }
    }
    if (hit == nullptr) return window;
    window = hit;
  }
}

bool IsDoubleClick(HWND window, int button, DWORD time, POINT point) {
  const Window* target = Find(window);
  bool matches = target && (target->windowClass->style & CS_DBLCLKS) && g_lastClick.window == window &&
                 g_lastClick.button == button && time - g_lastClick.time <= kDoubleClickTime &&
                 std::abs(point.x - g_lastClick.point.x) <= kDoubleClickSlop &&
                 std::abs(point.y - g_lastClick.point.y) <= kDoubleClickSlop;
  // A match clears the record, so a third quick click starts a new pair instead of making a second
  // double click.
  g_lastClick = matches ? LastClick{} : LastClick{window, button, time, point};
  return matches;
}

void OnMouse(const layer::HostEvent& event) {
  const Window* root = Find(event.window);
  if (root == nullptr) return;
  POINT origin = ClientOrigin(*root);
  g_cursor = POINT{origin.x + event.x, origin.y + event.y};
  if (event.kind == layer::HostEvent::kMouseWheel) {
    // The casts keep the sign in the high word: -120 becomes 0xFF88. The wheel message goes to the
    // keyboard's target, not the window under the pointer, and carries screen coordinates.
    WPARAM keys = MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<SHORT>(event.wheel)));
    Post(KeyboardTarget(event.window), WM_MOUSEWHEEL, keys, MAKELPARAM(g_cursor.x, g_cursor.y));
    return;
  }
  POINT point{event.x, event.y};
  HWND target = CaptureOf(event.window);
  // A captured mouse skips the search for a child. The point is taken relative to the capturing
  // window and can be negative or beyond its size.
  if (target != nullptr) {
    const POINT captureOrigin = ClientOrigin(*Find(target));
    point = POINT{g_cursor.x - captureOrigin.x, g_cursor.y - captureOrigin.y};
  } else {
    target = WindowAt(event.window, &point);
  }
  UINT message = WM_MOUSEMOVE;
  if (event.kind == layer::HostEvent::kMouseButton && event.button >= 0 && event.button < 3) {
    // Recorded before MouseKeyFlags is read for the posted message, so a press includes its own
    // button in the flags and a release does not.
    SetAsyncKey(kButtonKeys[event.button], event.down);
    DWORD time = event.time ? event.time : Now();
    bool doubleClick = event.down && IsDoubleClick(target, event.button, time, g_cursor);
    message = ButtonMessage(event.button, event.down, doubleClick);
  }
  // The capturing window is not asked for a hit test; its messages always count as client ones.
  LRESULT hit = target == CaptureOf(event.window)
                    ? HTCLIENT
                    : Send(target, WM_NCHITTEST, 0, MAKELPARAM(g_cursor.x, g_cursor.y));
  Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
  // The messages sent above run window code that may destroy the target, so it is checked again. A
  // hit outside the client area posts no mouse message.
  if (hit == HTCLIENT && IsWindow(target))
    Post(target, message, MouseKeyFlags(), MAKELPARAM(point.x, point.y));
}

void OnMove(const layer::HostEvent& event) {
  Window* window = Find(event.window);
  if (window == nullptr) return;
  // The host gives only the new corner, so the size is taken from the old rectangle before it is
  // replaced.
  LONG width = window->rect.right - window->rect.left, height = window->rect.bottom - window->rect.top;
  window->rect = RECT{event.x, event.y, event.x + width, event.y + height};
  Send(event.window, WM_MOVE, 0, MAKELPARAM(event.x, event.y));
}

// Minimised and shown again as Windows reports it: WM_SIZE with the kind.
void OnIconic(const layer::HostEvent& event) {
  Window* window = Find(event.window);
  // A repeated report of the same state sends no second WM_SIZE.
  if (window == nullptr || window->iconic == event.down) return;
  window->iconic = event.down;
  // A window shown again has lost its picture.
  if (!event.down) layer::d3d9control::ForgetShownFrames(event.window);
  const RECT& rect = window->rect;
  const LPARAM size = event.down ? 0 : MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top);
  Send(event.window, WM_SIZE, event.down ? SIZE_MINIMIZED : SIZE_RESTORED, size);
}

void Translate(const layer::HostEvent& event) {
  using layer::HostEvent;
  switch (event.kind) {
    case HostEvent::kClose:
      Post(event.window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case HostEvent::kKey:
      OnKey(event);
      break;
    case HostEvent::kText:
      OnText(event);
      break;
    case HostEvent::kComposition:
    case HostEvent::kCompositionResult:
      imm::OnHostComposition(KeyboardTarget(event.window), event);
      break;
    case HostEvent::kMouseMove:
    case HostEvent::kMouseButton:
    case HostEvent::kMouseWheel:
      OnMouse(event);
      break;
    case HostEvent::kFocus:
      if (!event.down) {
        Deactivate();
      } else if (IsWindow(event.window)) {
        Activate(event.window);
      }
      break;
    case HostEvent::kExpose:
      InvalidateRect(event.window, nullptr, TRUE);
      layer::d3d9control::ForgetShownFrames(event.window);
      break;
    case HostEvent::kMove:
      OnMove(event);
      break;
    case HostEvent::kIconic:
      OnIconic(event);
      break;
  }
}

void SetKey(BYTE* keys, BYTE vk, bool down) {
  // The low bit flips only when a key goes from up to down, so auto-repeat leaves it alone.
  // Starting from 0, a press gives 0x81, the release 0x01 and the next press 0x80.
  if (down && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;
  keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) | (down ? 0x80 : 0));
}

}  // namespace

namespace {

// Host events held back, in their order, behind an input method result that
// waits for the keys typed before it.
thread_local std::deque<layer::HostEvent> t_held;

bool KeyboardQueued(HWND target) {
  ThreadQueue& queue = CurrentQueue();
  std::lock_guard guard(queue.lock);
  for (const auto& posted : queue.posted) {
    const UINT message = posted.msg.message;
    // WM_IME_CHAR lies outside the keyboard range but carries typed text too, so it is tested
    // separately.
    if (posted.msg.hwnd == target &&
        ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_IME_CHAR))
      return true;
  }
  return false;
}

// An input method result is sent to the window at once, so it waits until
// the key and character messages of the keys typed before it have been taken.
bool MustWait(const layer::HostEvent& event) {
  return event.kind == layer::HostEvent::kCompositionResult && KeyboardQueued(KeyboardTarget(event.window));
}

}  // namespace

// Moves the waiting host events into t_held, then translates them from the front. At a result that
// must wait it returns with that event still in front, so those behind it keep their order until a
// later call. Events for windows that are gone are dropped.
void PumpHostEvents() {
  layer::HostEvent event;
  while (layer::CurrentHost().PollEvent(&event)) t_held.push_back(std::move(event));
  while (!t_held.empty()) {
    const layer::HostEvent& next = t_held.front();
    if (IsWindow(next.window)) {
      if (MustWait(next)) return;
      Translate(next);
    }
    // Removed only after Translate, because next refers to the element itself.
    t_held.pop_front();
  }
}

void SetAsyncKey(BYTE vk, bool down) {
  g_asyncKeys[vk] = down ? 0x80 : 0;
}

bool AsyncKeyDown(BYTE vk) {
  return (g_asyncKeys[vk] & 0x80) != 0;
}

WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (AsyncKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (AsyncKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (AsyncKeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (AsyncKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (AsyncKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

POINT CursorScreenPosition() {
  return g_cursor;
}

// t_keys is kept per thread, so only the calling thread's table is cleared; the asynchronous keys
// and the last click are shared.
void ResetInput() {
  for (auto& key : g_asyncKeys) key = 0;
  t_keys.fill(0);
  g_lastClick = LastClick{};
}

// Brings t_keys up to the message being taken, so GetKeyState answers for that moment in the input
// even when later keys are already queued.
void NoteRetrieved(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SetKey(t_keys.data(), static_cast<BYTE>(msg.wParam), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SetKey(t_keys.data(), static_cast<BYTE>(msg.wParam), false);
      break;
    default:
      if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) {
        // The messages come in threes from WM_LBUTTONDOWN. WM_RBUTTONUP is at offset 4: 4 / 3
        // picks button 1, and the remainder 1 means up, while 0 and 2 are a press and a double
        // click, both down.
        int button = static_cast<int>(msg.message - WM_LBUTTONDOWN) / 3;
        SetKey(t_keys.data(), kButtonKeys[button], (msg.message - WM_LBUTTONDOWN) % 3 != 1);
      }
  }
}

}  // namespace user

// A held key sets the top bit, so the result is negative; the low bit is the toggle state, as for
// Caps Lock.
SHORT GetKeyState(int virtualKey) {
  BYTE state = user::t_keys[static_cast<BYTE>(virtualKey)];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// Reports only whether the key is down now; the low bit is always 0.
SHORT GetAsyncKeyState(int virtualKey) {
  return user::AsyncKeyDown(static_cast<BYTE>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}
