// The window tree: creation, destruction, geometry and window values.
#include <layer/host.h>

#include "UserState.h"
#include "gdi/WindowSurfaces.h"
#include "imm/ImmHost.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace user {
namespace {

// These stand in when a top-level window asks for CW_USEDEFAULT as its width.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Guards the map, not the windows in it. Find releases the lock before it returns, so its pointer
// holds only until Unlink removes the window. Code that sends a message must look the handle up
// again, because a handler may destroy the window.
std::mutex g_windowLock;
std::unordered_map<HWND, std::unique_ptr<Window>> g_windows;
// Handles are never given out twice, so a stale handle stays invalid.
ULONG_PTR g_nextHandle = 0x10010;

HWND NewHandle() {
  g_nextHandle += 4;
  return reinterpret_cast<HWND>(g_nextHandle);
}

bool IsTopLevel(const Window& window) {
  return window.parent == nullptr;
}

LONG Width(const RECT& rect) {
  return rect.right - rect.left;
}
LONG Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

// Moving the unique_ptr does not move the window itself, so the reference still reads the handle
// while the pointer is handed over.
void Insert(std::unique_ptr<Window> window) {
  Window& added = *window;
  std::lock_guard guard(g_windowLock);
  g_windows.emplace(added.handle, std::move(window));
}

// Ownership is taken out of the map under the lock and the rest runs after its release, because
// Find takes the same non-recursive mutex. The window is freed when the function returns, after
// its parent, its class count and the host have let go of it.
void Unlink(HWND handle) {
  std::unique_ptr<Window> gone;
  {
    std::lock_guard guard(g_windowLock);
    auto it = g_windows.find(handle);
    if (it == g_windows.end()) return;
    gone = std::move(it->second);
    g_windows.erase(it);
  }
  if (Window* parent = Find(gone->parent)) std::erase(parent->children, handle);
  gone->windowClass->windowCount--;
  if (IsTopLevel(*gone)) layer::CurrentHost().DestroySurface(handle);
}

// The rectangle a window asks for, with CW_USEDEFAULT resolved.
RECT RequestedRect(int x, int y, int width, int height, bool child) {
  // A default x decides y as well. A top-level window keeps the CW_USEDEFAULT marker in its
  // position for CreateSurface, and its width still comes out right: left is the marker, right is
  // the marker plus 640, and the difference is 640.
  if (x == CW_USEDEFAULT) x = y = child ? 0 : CW_USEDEFAULT;
  // A default width replaces the height too, whatever height was passed.
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : kDefaultWidth;
    height = child ? 0 : kDefaultHeight;
  }
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// The rectangle is copied before the first message, so WM_MOVE reports the position from before
// WM_SIZE was handled, even if that handler moved or destroyed the window.
void SendSizeAndMove(HWND handle) {
  const Window* window = Find(handle);
  if (window == nullptr) return;
  RECT rect = window->rect;
  Send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(rect), Height(rect)));
  Send(handle, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
}

// The creation messages; false when the window refused to be created (it is
// gone then). Each message gets its own copy of the creation record, so what
// one handler changes in it the next does not see.
bool RunCreationMessages(HWND handle, const CREATESTRUCTA& record) {
  CREATESTRUCTA forNcCreate = record, forCreate = record;
  CREATESTRUCTA* create = &forNcCreate;
  // The handle was inserted just before this call and no message has gone out yet, so the lookup
  // cannot come back empty here.
  if (IsTopLevel(*Find(handle))) {
    MINMAXINFO limits{};
    limits.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
    Send(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  }
  // A window refused at this point gets WM_NCDESTROY but no WM_DESTROY, and is unlinked directly
  // instead of going through DestroyWindow.
  if (!Send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(create))) {
    Send(handle, WM_NCDESTROY, 0, 0);
    Unlink(handle);
    return false;
  }
  // The handler works on a copy, so what it writes into the rectangle does not change the window's
  // geometry.
  if (Window* window = Find(handle)) {
    RECT client = window->rect;
    Send(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  }
  // Only -1 refuses the creation here. The window has passed WM_NCCREATE, so it takes the full
  // destruction with WM_DESTROY and WM_NCDESTROY.
  if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&forCreate)) == -1) {
    DestroyWindow(handle);
    return false;
  }
  SendSizeAndMove(handle);
  // The size and move handlers may have destroyed the window.
  return IsWindow(handle);
}

// WM_DESTROY goes down the tree, WM_NCDESTROY comes back up.
void DestroyTree(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) return;
  // Set before any handler runs, so that a DestroyWindow call for the same window from inside
  // WM_DESTROY returns FALSE instead of starting a second destruction.
  window->destroying = true;
  ForgetWindow(handle);
  ForgetCapture(handle);
  ForgetCaret(handle);
  imm::ForgetWindow(handle);
  Send(handle, WM_DESTROY, 0, 0);
  // WM_DESTROY may have changed the tree, so the window is looked up again. The child list is
  // copied because each child's Unlink erases it from the parent's own vector, which would upset a
  // loop over that vector.
  window = Find(handle);
  std::vector<HWND> children = window ? window->children : std::vector<HWND>{};
  for (HWND child : children) DestroyTree(child);
  // The window stays in the map during this message, so its handler can still read the window's
  // values. Unlink has to come after it.
  Send(handle, WM_NCDESTROY, 0, 0);
  Unlink(handle);
  gdi::ForgetSurface(handle);
}

// Reads a value of the extra bytes and, when a replacement is given, writes
// it; the old value, or 0 with ERROR_INVALID_INDEX outside the bytes.
template <class T>
T SwapExtra(Window& window, int index, const T* replacement) {
  // The negative test comes first, since the cast would turn a negative index into a huge one.
  // With 8 extra bytes and an 8-byte value, index 0 fits, while index 4 would need 12 bytes and is
  // refused.
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > window.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  T old;
  // Copied bytewise because the index need not be aligned for the type.
  std::memcpy(&old, window.extra.data() + index, sizeof(old));
  if (replacement != nullptr) std::memcpy(window.extra.data() + index, replacement, sizeof(T));
  return old;
}

}  // namespace

Window* Find(HWND handle) {
  if (handle == nullptr) return nullptr;
  std::lock_guard guard(g_windowLock);
  auto it = g_windows.find(handle);
  return it == g_windows.end() ? nullptr : it->second.get();
}

Window* Require(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// The shared pointer is copied under the lock, so a poster on another thread keeps the queue alive
// even if the window goes away meanwhile.
std::shared_ptr<ThreadQueue> QueueOf(HWND handle) {
  std::lock_guard guard(g_windowLock);
  auto it = g_windows.find(handle);
  return it == g_windows.end() ? nullptr : it->second->queue;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<std::pair<ULONG_PTR, HWND>> found;
  // The queue identifies the thread: a window belongs to the caller when it holds the caller's
  // queue.
  const ThreadQueue* own = &CurrentQueue();
  {
    std::lock_guard guard(g_windowLock);
    for (auto& [handle, window] : g_windows) {
      if (IsTopLevel(*window) && window->queue.get() == own)
        found.emplace_back(reinterpret_cast<ULONG_PTR>(handle), handle);
    }
  }
  // Sorting through reverse iterators gives descending order. Handles count upwards, so the
  // highest is the newest: 0x10018 comes before 0x10014.
  std::sort(found.rbegin(), found.rend());
  std::vector<HWND> handles;
  for (auto& entry : found) handles.push_back(entry.second);
  return handles;
}

// Climbs the parent links until a window has none. An unknown handle, or a link to a window that
// is gone, gives null.
HWND RootOf(HWND handle) {
  const Window* window = Find(handle);
  while (window != nullptr && window->parent != nullptr) {
    handle = window->parent;
    window = Find(handle);
  }
  return window ? handle : nullptr;
}

// Adds up the positions along the parent chain, with no allowance for a frame. A child at (10, 20)
// in a top-level window at (100, 50) has its origin at (110, 70).
POINT ClientOrigin(const Window& window) {
  POINT origin{window.rect.left, window.rect.top};
  for (const Window* parent = Find(window.parent); parent != nullptr; parent = Find(parent->parent)) {
    origin.x += parent->rect.left;
    origin.y += parent->rect.top;
  }
  return origin;
}

}  // namespace user

using user::Find;
using user::Require;
using user::Window;

// Checks the arguments, builds the record, gets a surface for a window without WS_CHILD, links the
// window into the tree and only then sends the creation messages, since handlers need a handle
// that Find knows. The handlers may destroy the window, so the later steps work from the handle
// and not from the record.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  user::WindowClass* windowClass = user::FindClass(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  if (parent != nullptr && Require(parent) == nullptr) return nullptr;
  if (child && parent == nullptr) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto window = std::make_unique<Window>();
  window->handle = user::NewHandle();
  window->windowClass = windowClass;
  // Visibility lives in the visible flag, not in the style. The window starts hidden, so that
  // ShowWindow at the end sees a change and sends WM_SHOWWINDOW.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->parent = parent;
  window->rect = user::RequestedRect(x, y, width, height, child);
  window->proc = windowClass->proc;
  // The menu argument carries the control's id for a child and a real menu otherwise.
  window->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
  window->menu = child ? nullptr : menu;
  window->instance = instance;
  window->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  window->text = windowName ? windowName : "";
  window->queue = user::CurrentQueueShared();
  HWND handle = window->handle;
  if (!child) {
    int left = window->rect.left, top = window->rect.top;
    // The surface comes before the class count and the tree are touched, so on failure nothing
    // needs undoing beyond freeing the record. The position goes in and out: the host may replace
    // it, and the CW_USEDEFAULT marker with it.
    if (!layer::CurrentHost().CreateSurface(handle, window->text.c_str(), &left, &top,
                                            user::Width(window->rect), user::Height(window->rect))) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    // The right side is worked out from the old rectangle before it is assigned, so the size is
    // kept: 640 wide with left now 100 gives right 740.
    window->rect = RECT{left, top, left + user::Width(window->rect), top + user::Height(window->rect)};
    layer::IconImage icon;
    if (user::IconImageOf(windowClass->icon, &icon)) layer::CurrentHost().SetSurfaceIcon(handle, icon);
  }
  // Copied now because the record is moved into the map below, while the creation structure still
  // needs the geometry.
  RECT rect = window->rect;
  windowClass->windowCount++;
  // New children go to the front, which is the top of the z-order.
  if (Window* parentWindow = Find(parent))
    parentWindow->children.insert(parentWindow->children.begin(), handle);
  user::Insert(std::move(window));

  // The structure lists height before width and y before x. The style is the caller's own, with
  // WS_VISIBLE still in it.
  CREATESTRUCTA create{param,      instance,           menu,
                       parent,     user::Height(rect), user::Width(rect),
                       rect.top,   rect.left,          static_cast<LONG>(style),
                       windowName, className,          exStyle};
  if (!user::RunCreationMessages(handle, create)) return nullptr;
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    user::Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, create.hMenu ? LOWORD(create.hMenu) : 0),
               reinterpret_cast<LPARAM>(handle));
  }
  if ((style & WS_VISIBLE) && IsWindow(handle)) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

// Returns FALSE for an unknown handle, which sets the last error, and for a window already being
// destroyed, which does not. A visible window without a parent has its surface hidden before any
// message goes out.
BOOL DestroyWindow(HWND handle) {
  Window* window = Require(handle);
  if (window == nullptr || window->destroying) return FALSE;
  if (window->visible && window->parent == nullptr) layer::CurrentHost().ShowSurface(handle, false);
  window->visible = false;
  user::DestroyTree(handle);
  return TRUE;
}

// The desktop is a window of its own, outside the tree: the host's screen.
HWND GetDesktopWindow() {
  static struct DesktopWindow { int unused; } s_desktop;
  return reinterpret_cast<HWND>(&s_desktop);
}

// The desktop handle is not in the map, so it needs its own test.
BOOL IsWindow(HWND handle) {
  return handle == GetDesktopWindow() || Find(handle) != nullptr;
}

HWND GetParent(HWND handle) {
  const Window* window = Require(handle);
  return window ? window->parent : nullptr;
}

// True for descendants at any depth, but not for the window itself. The null test keeps a window
// without a parent from counting as a child of null.
BOOL IsChild(HWND parent, HWND handle) {
  for (const Window* window = Find(handle); window != nullptr; window = Find(window->parent)) {
    if (window->parent == parent && parent != nullptr) return TRUE;
  }
  return FALSE;
}

// A window counts as visible only if it and each of its ancestors have the flag set.
BOOL IsWindowVisible(HWND handle) {
  const Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  for (; window != nullptr; window = Find(window->parent)) {
    if (!window->visible) return FALSE;
  }
  return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. A window already in
// the wanted state gets no message, but may still be activated.
BOOL ShowWindow(HWND handle, int command) {
  Window* window = Require(handle);
  if (window == nullptr) return FALSE;
  bool wasVisible = window->visible;
  bool show = command != SW_HIDE;
  if (show != wasVisible) {
    user::Send(handle, WM_SHOWWINDOW, show, 0);
    // WM_SHOWWINDOW goes out while the flag still has its old value, and its handler may destroy
    // the window.
    if ((window = Find(handle)) == nullptr) return wasVisible;
    window->visible = show;
    if (show) window->needsPaint = window->needsErase = true;
    // What the hidden window covered is its parent's again.
    if (!show && window->parent != nullptr) InvalidateRect(window->parent, nullptr, TRUE);
    if (window->parent == nullptr) layer::CurrentHost().ShowSurface(handle, show);
  }
  // These commands show or hide a window without making it the active one.
  bool activates = command != SW_HIDE && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
                   command != SW_SHOWMINNOACTIVE;
  if (activates && window->parent == nullptr) user::Activate(handle);
  return wasVisible;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  // The desktop is answered first, because Require would reject its handle.
  if (handle == GetDesktopWindow() && rect != nullptr) {
    *rect = layer::CurrentHost().DesktopRect();
    return TRUE;
  }
  const Window* window = Require(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  POINT origin = user::ClientOrigin(*window);
  *rect =
      RECT{origin.x, origin.y, origin.x + user::Width(window->rect), origin.y + user::Height(window->rect)};
  return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  if (handle == GetDesktopWindow() && GetWindowRect(handle, rect)) {
    *rect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
    return TRUE;
  }
  const Window* window = Require(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, user::Width(window->rect), user::Height(window->rect)};
  return TRUE;
}

namespace user {
namespace {

// The position a SetWindowPos call asks for, the parts it leaves alone filled
// in from the window as it stands.
WINDOWPOS RequestedPosition(HWND handle, const Window& window, HWND after, RECT wanted, UINT flags) {
  // The SWP flags are negative, so a set bit means the current value is kept. The wanted rectangle
  // was built as x + width, so Width gives back the caller's width.
  const bool move = !(flags & SWP_NOMOVE), size = !(flags & SWP_NOSIZE);
  return WINDOWPOS{handle,
                   after,
                   move ? wanted.left : window.rect.left,
                   move ? wanted.top : window.rect.top,
                   size ? Width(wanted) : Width(window.rect),
                   size ? Height(wanted) : Height(window.rect),
                   flags};
}

// Moves the window (and its surface) where the position says; the flags of
// the position then tell what did not change.
void ApplyPosition(Window& window, WINDOWPOS& pos) {
  // Negative sizes become 0. For a window of 100 by 50 at (10, 10), a request for 120 by 50 at the
  // same place adds SWP_NOMOVE but not SWP_NOSIZE. Flags are only added here, not cleared.
  const RECT rect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  if (rect.left == window.rect.left && rect.top == window.rect.top) pos.flags |= SWP_NOMOVE;
  if (Width(rect) == Width(window.rect) && Height(rect) == Height(window.rect)) pos.flags |= SWP_NOSIZE;
  window.rect = rect;
  if (IsTopLevel(window)) layer::CurrentHost().PlaceSurface(pos.hwnd, rect, !(window.style & WS_POPUP));
}

}  // namespace
}  // namespace user

// The WM_WINDOWPOSCHANGING handler receives the position itself and may edit it before it is
// applied. The window is looked up again after each message whose handler could have destroyed it.
BOOL SetWindowPos(HWND handle, HWND after, int x, int y, int width, int height, UINT flags) {
  Window* window = Require(handle);
  if (window == nullptr) return FALSE;
  WINDOWPOS pos = user::RequestedPosition(handle, *window, after, RECT{x, y, x + width, y + height}, flags);
  user::Send(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if ((window = Find(handle)) == nullptr) return FALSE;
  user::ApplyPosition(*window, pos);
  // This tests the caller's flags and not those updated in the position, so WM_NCCALCSIZE is sent
  // even when the requested size equals the old one.
  if (!(flags & SWP_NOSIZE)) {
    RECT client = window->rect;
    user::Send(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if ((window = Find(handle)) == nullptr) return FALSE;
  }
  if ((flags & SWP_SHOWWINDOW) && !window->visible) {
    window->visible = window->needsPaint = window->needsErase = true;
    if (user::IsTopLevel(*window)) layer::CurrentHost().ShowSurface(handle, true);
  }
  // By now the flags in the position tell the handler whether the place or the size stayed the
  // same.
  user::Send(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(flags & SWP_NOACTIVATE) && (window = Find(handle)) != nullptr && user::IsTopLevel(*window))
    user::Activate(handle);
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  if (!SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) return FALSE;
  if (repaint) InvalidateRect(handle, nullptr, TRUE);
  return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
  const Window* window = Require(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  POINT origin = user::ClientOrigin(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
  const Window* window = Require(handle);
  if (window == nullptr || point == nullptr) return FALSE;
  POINT origin = user::ClientOrigin(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// The rectangle is left as it is, because a window's client area here has the same size as the
// window.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
  Window* window = Require(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(window->parent);
    case GWLP_ID:
      return window->id;
    case GWL_STYLE:
      // WS_VISIBLE is put back from the flag. The cast to LONG makes a style with the top bit set,
      // such as WS_POPUP, come back negative.
      return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA:
      return window->userData;
  }
  // Other indexes are offsets into the extra bytes. An unlisted negative one is refused there with
  // ERROR_INVALID_INDEX.
  return user::SwapExtra<LONG_PTR>(*window, index, nullptr);
}

// Style changes are announced before and after, as on Windows.
static LONG_PTR ChangeStyle(HWND handle, int index, DWORD value) {
  // The caller has just checked the handle, so it is known to be there until the first message.
  Window* window = Find(handle);
  DWORD old = index == GWL_STYLE ? (window->style | (window->visible ? WS_VISIBLE : 0)) : window->exStyle;
  STYLESTRUCT change{old, value};
  user::Send(handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  // The handler may have rewritten styleNew, and the value stored below is the one it left.
  if ((window = Find(handle)) == nullptr) return static_cast<LONG>(old);
  if (index == GWL_STYLE) {
    window->style = change.styleNew & ~WS_VISIBLE;
    window->visible = (change.styleNew & WS_VISIBLE) != 0;
  } else {
    window->exStyle = change.styleNew;
  }
  user::Send(handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG>(old);
}

// Each branch returns the value it replaced. Indexes that can be read but not listed here, such as
// GWLP_HINSTANCE, fall through to SwapExtra and are refused as negative.
LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  Window* window = Require(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(std::exchange(window->proc, reinterpret_cast<WNDPROC>(value)));
    case GWLP_ID:
      return std::exchange(window->id, value);
    case GWLP_USERDATA:
      return std::exchange(window->userData, value);
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return ChangeStyle(handle, index, static_cast<DWORD>(value));
  }
  return user::SwapExtra(*window, index, &value);
}

LONG GetWindowLongA(HWND handle, int index) {
  Window* window = Require(handle);
  if (window == nullptr) return 0;
  // Named values share the pointer-sized path and are cut to a LONG. Offsets are read as a LONG
  // directly, so the last bytes stay reachable where a LONG_PTR would reach past the end.
  if (index < 0) return static_cast<LONG>(GetWindowLongPtrA(handle, index));
  return user::SwapExtra<LONG>(*window, index, nullptr);
}

LONG SetWindowLongA(HWND handle, int index, LONG value) {
  Window* window = Require(handle);
  if (window == nullptr) return 0;
  if (index < 0) return static_cast<LONG>(SetWindowLongPtrA(handle, index, value));
  return user::SwapExtra(*window, index, &value);
}

HMENU GetMenu(HWND handle) {
  const Window* window = Require(handle);
  return window ? window->menu : nullptr;
}

BOOL SetMenu(HWND handle, HMENU menu) {
  Window* window = Require(handle);
  // A window with a parent is refused.
  if (window == nullptr || window->parent != nullptr) return FALSE;
  window->menu = menu;
  return TRUE;
}

HMENU GetSystemMenu(HWND handle, BOOL) {
  // Called only to set the last error for an unknown handle.
  Require(handle);
  return nullptr;
}

HMENU LoadMenuA(HINSTANCE, LPCSTR) {
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}
