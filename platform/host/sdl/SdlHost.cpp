// The SDL host: one SDL window per top-level window, SDL's input as host
// events, SDL's message box, clipboard and cursors. Texts cross in UTF-8.
#include <layer/host.h>

#include "HostInternal.h"
#include "SdlAudio.h"
#include "SdlInput.h"
#include "SdlKeys.h"
#include "SdlWindows.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string_view>
#include <thread>
#include <utility>

namespace layer {
namespace {

// Converts text between two code pages through UTF-16.
std::string Recode(const std::string& text, UINT from, UINT to) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int wideLength = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
  std::u16string wide(static_cast<size_t>(wideLength), u'\0');
  MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wideLength);
  int outLength = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(outLength), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wideLength, out.data(), outLength, nullptr, nullptr);
  return out;
}

std::string ToUtf8(const std::string& text) {
  return Recode(text, 932, CP_UTF8);
}
std::string FromUtf8(const std::string& text) {
  return Recode(text, CP_UTF8, 932);
}

std::map<HWND, SDL_Window*> g_windows;
SDL_Cursor* g_cursor = nullptr;

HWND WindowOf(Uint32 id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  for (auto& [handle, sdlWindow] : g_windows) {
    if (sdlWindow == window) return handle;
  }
  return nullptr;
}

SDL_Window* SdlWindowOf(HWND window) {
  auto it = g_windows.find(window);
  return it == g_windows.end() ? nullptr : it->second;
}

// The layer handles the termination signals itself (layer/signals.h); SDL's
// own handlers would turn them into an event nobody reads. A click that
// activates a window reaches it, as on Windows; SDL would drop one that comes
// within a few milliseconds of the focus. Frames go to the window's own
// surface (on X11 a shared-memory image): a renderer behind the surface
// would make SDL replace the window with one for OpenGL at the first frame,
// and whatever kept the window's id would lose it.
bool Open() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log("SDL_InitSubSystem: %s", SDL_GetError());
    return false;
  }
  // When the display cannot be reached SDL falls back to another driver, at
  // worst one with no screen, where the program would run unseen and never end.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "x11" || driver == "wayland") return true;
  Log("SDL reached no X11 or Wayland server (it fell back to its \"%s\" driver)", driver.data());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

void Close() {
  for (auto& [handle, window] : g_windows) SDL_DestroyWindow(window);
  g_windows.clear();
  if (g_cursor) SDL_FreeCursor(std::exchange(g_cursor, nullptr));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CreateSurface(HWND window, const char* title, int* x, int* y, int width, int height) {
  int left = *x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : *x;
  int top = *x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : *y;
  SDL_Window* created = SDL_CreateWindow(ToUtf8(title).c_str(), left, top, width, height, SDL_WINDOW_HIDDEN);
  if (created == nullptr) {
    Log("SDL_CreateWindow: %s", SDL_GetError());
    return false;
  }
  SDL_GetWindowPosition(created, x, y);
  g_windows[window] = created;
  return true;
}

void DestroySurface(HWND window) {
  sdl::ForgetFrame(window);
  if (SDL_Window* sdlWindow = SdlWindowOf(window)) SDL_DestroyWindow(sdlWindow);
  g_windows.erase(window);
}

void ShowSurface(HWND window, bool visible) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  if (visible) {
    SDL_ShowWindow(sdlWindow);
  } else {
    SDL_HideWindow(sdlWindow);
  }
}

void PlaceSurface(HWND window, const RECT& rect, bool bordered) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  SDL_SetWindowBordered(sdlWindow, bordered ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(sdlWindow, rect.right - rect.left, rect.bottom - rect.top);
  SDL_SetWindowPosition(sdlWindow, rect.left, rect.top);
}

// On X11 the owner becomes the window's transient-for: window managers keep
// such a window above its owner, where a newly shown one may otherwise be put
// below the window that has the focus.
void KeepSurfaceAbove(HWND window, HWND owner) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  SDL_Window* sdlOwner = SdlWindowOf(owner);
  if (sdlWindow == nullptr || sdlOwner == nullptr) return;
  if (SDL_SetWindowModalFor(sdlWindow, sdlOwner) != 0) Log("SDL_SetWindowModalFor: %s", SDL_GetError());
}

bool SurfaceSize(HWND window, SIZE* size) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(sdlWindow, &width, &height);
  *size = SIZE{width, height};
  return true;
}

SDL_Surface* SurfaceOf(const std::vector<uint32_t>& argb, int width, int height) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4,
                                            SDL_PIXELFORMAT_ARGB8888);
}

void SetSurfaceIcon(HWND window, const IconImage& icon) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  SDL_Surface* surface = sdlWindow ? SurfaceOf(icon.argb, icon.width, icon.height) : nullptr;
  if (surface == nullptr) return;
  SDL_SetWindowIcon(sdlWindow, surface);
  SDL_FreeSurface(surface);
}

bool TranslateWindowEvent(const SDL_WindowEvent& in, HostEvent* out) {
  switch (in.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out->kind = HostEvent::kClose;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      out->kind = HostEvent::kFocus;
      out->down = in.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      out->kind = HostEvent::kIconic;
      out->down = in.event == SDL_WINDOWEVENT_MINIMIZED;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      out->kind = HostEvent::kExpose;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      out->kind = HostEvent::kMove;
      out->x = in.data1;
      out->y = in.data2;
      return true;
  }
  return false;
}

// The control character a key types on Windows; SDL types none for these.
char ControlCharOf(BYTE vk) {
  switch (vk) {
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return 0x1B;
  }
  return 0;
}

// With Alt held SDL types no text, so the key's own character stands in.
void TranslateKey(const SDL_KeyboardEvent& in, HostEvent* out) {
  sdl::WindowsKey key = sdl::KeyOf(in.keysym.scancode);
  out->kind = HostEvent::kKey;
  out->vk = key.vk;
  out->scan = key.scan;
  out->extended = key.extended;
  out->down = in.state == SDL_PRESSED;
  if (!out->down) return;
  SDL_Keycode symbol = in.keysym.sym;
  if ((in.keysym.mod & KMOD_ALT) && symbol >= 0x20 && symbol < 0x7F) {
    out->text = std::string(1, static_cast<char>(symbol));
  } else if (const char control = ControlCharOf(key.vk); control != 0 && !(in.keysym.mod & KMOD_CTRL)) {
    out->text = std::string(1, control);
  }
}

bool Translate(const SDL_Event& in, HostEvent* out) {
  *out = HostEvent{};
  out->time = in.common.timestamp;
  switch (in.type) {
    case SDL_WINDOWEVENT:
      out->window = WindowOf(in.window.windowID);
      return TranslateWindowEvent(in.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out->window = WindowOf(in.key.windowID);
      TranslateKey(in.key, out);
      return out->vk != 0;
    case SDL_TEXTINPUT:
      out->window = WindowOf(in.text.windowID);
      return sdl::TranslateText(in, FromUtf8(in.text.text), out);
    case SDL_TEXTEDITING:
      out->window = WindowOf(in.edit.windowID);
      return sdl::TranslateText(in, FromUtf8(in.edit.text), out);
    case SDL_MOUSEMOTION:
      out->window = WindowOf(in.motion.windowID);
      out->kind = HostEvent::kMouseMove;
      out->x = in.motion.x;
      out->y = in.motion.y;
      sdl::ToFramePoint(out->window, &out->x, &out->y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out->window = WindowOf(in.button.windowID);
      out->kind = HostEvent::kMouseButton;
      out->button = in.button.button == SDL_BUTTON_RIGHT ? 1 : in.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
      out->down = in.type == SDL_MOUSEBUTTONDOWN;
      out->x = in.button.x;
      out->y = in.button.y;
      sdl::ToFramePoint(out->window, &out->x, &out->y);
      return in.button.button <= SDL_BUTTON_RIGHT;
    case SDL_MOUSEWHEEL:
      out->window = WindowOf(in.wheel.windowID);
      out->kind = HostEvent::kMouseWheel;
      out->wheel = (in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y) * WHEEL_DELTA;
      SDL_GetMouseState(&out->x, &out->y);
      sdl::ToFramePoint(out->window, &out->x, &out->y);
      return true;
  }
  return false;
}

bool PollEvent(HostEvent* event) {
  SDL_Event in;
  while (SDL_PollEvent(&in)) {
    if (Translate(in, event)) return true;
  }
  return false;
}

// A display can always bring input, so the host never says it is done.
// Polled, not SDL_WaitEventTimeout: while that waits, an event from another
// thread wakes it with an X message sent to one of the program's windows, and
// when that window is being destroyed the X error ends the process.
bool WaitEvent(DWORD milliseconds) {
  const Uint32 end = SDL_GetTicks() + milliseconds;
  do {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
    SDL_Delay(1);
  } while (!SDL_TICKS_PASSED(SDL_GetTicks(), end));
  return true;
}

DWORD StallTime() {
  return 0;
}

bool StoreClipboard(const std::string& text) {
  return SDL_SetClipboardText(ToUtf8(text).c_str()) == 0;
}

bool ReadClipboard(std::string* text) {
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  *text = FromUtf8(utf8);
  SDL_free(utf8);
  return true;
}

SDL_SystemCursor SystemCursorOf(WORD id) {
  switch (id) {
    case 32513:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514:
      return SDL_SYSTEM_CURSOR_WAIT;
    case 32515:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648:
      return SDL_SYSTEM_CURSOR_NO;
    case 32649:
      return SDL_SYSTEM_CURSOR_HAND;
    case 32650:
      return SDL_SYSTEM_CURSOR_WAITARROW;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

void ShowCursorImage(const CursorImage& cursor) {
  SDL_Cursor* created = nullptr;
  if (cursor.systemId != 0) {
    created = SDL_CreateSystemCursor(SystemCursorOf(cursor.systemId));
  } else if (!cursor.argb.empty()) {
    if (SDL_Surface* surface = SurfaceOf(cursor.argb, cursor.width, cursor.height)) {
      created = SDL_CreateColorCursor(surface, cursor.hotX, cursor.hotY);
      SDL_FreeSurface(surface);
    }
  }
  SDL_ShowCursor(created ? SDL_ENABLE : SDL_DISABLE);
  if (created == nullptr) return;
  SDL_SetCursor(created);
  if (g_cursor) SDL_FreeCursor(g_cursor);
  g_cursor = created;
}

RECT DesktopRect() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return RECT{0, 0, 0, 0};
  return RECT{0, 0, mode.w, mode.h};
}

int RefreshRate() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The display's refreshes counted on the steady clock at its rate: the
// window surface has no vertical blank to wait on.
void WaitForRefresh(int refreshes) {
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  const uint64_t delay = RefreshDelayMicros(static_cast<uint64_t>(now.count()), RefreshRate(), refreshes);
  std::this_thread::sleep_for(std::chrono::microseconds(delay));
}

const HostOps g_ops = {
    "sdl",
    Open,
    Close,
    CreateSurface,
    DestroySurface,
    ShowSurface,
    SurfaceSize,
    SetSurfaceIcon,
    PollEvent,
    WaitEvent,
    StallTime,
    nullptr,
    StoreClipboard,
    ReadClipboard,
    ShowCursorImage,
    DesktopRect,
    RefreshRate,
    // Audio output
    sdl_audio::AudioDevices,
    sdl_audio::OpenAudio,
    sdl_audio::CloseAudio,
    // Input devices and text input
    sdl::OpenInputDevices,
    sdl::CloseInputDevices,
    sdl::PollDeviceEvent,
    sdl::SetCompositionPoint,
    sdl::CancelComposition,
    // Direct3D presentation
    SdlPresentFrame,
    // Surface placement
    PlaceSurface,
    KeepSurfaceAbove,
    WaitForRefresh,
};

}  // namespace

namespace sdl {
SDL_Window* WindowOf(HWND window) {
  return SdlWindowOf(window);
}
}  // namespace sdl

const HostOps& SdlHost() {
  return g_ops;
}

}  // namespace layer
