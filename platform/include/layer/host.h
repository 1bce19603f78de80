// Where the platform layer meets Linux for windows and input. One table of
// operations, filled by each backend: `headless` (no display; tests and CI)
// and `sdl` (a real window). The user component is the only caller of the
// operations; programs only choose the host.
#pragma once

#include <win32.h>

#include <string>
#include <vector>

namespace layer {

// An input or window event a host reports for the surface of a top-level window.
struct HostEvent {
  enum Kind : BYTE {
    kClose,        // the surface's close button
    kMouseMove,    // x, y
    kMouseButton,  // button, down, x, y
    kMouseWheel,   // wheel, x, y
    kKey,          // vk, scan, extended, down, text (the characters the key types, code page 932)
    kText,         // text typed without a key of its own (code page 932)
    kFocus,        // down: gained (true) or lost
    kExpose,       // the surface must be painted again
    kMove,         // x, y: new top-left corner of the client area on the screen
    kComposition,  // text: the input method's composition so far (code page 932), empty when it was dropped
    kCompositionResult,  // text: what the input method's composition became (code page 932)
    kIconic,             // down: the surface was minimised (true) or shown again (false)
  };
  Kind kind = kClose;
  HWND window = nullptr;
  int x = 0;  // client coordinates for the mouse
  int y = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  bool down = false;
  int wheel = 0;  // signed, WHEEL_DELTA per notch
  BYTE vk = 0;
  WORD scan = 0;
  bool extended = false;
  std::string text;
  DWORD time = 0;  // milliseconds of the layer's clock
};

// What a message box asks of the host. Texts are code page 932 as the
// program gave them; buttons are the IDOK... answers in order, each with its
// label (code page 932, '&' before the access key, "&&" for '&').
struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  std::vector<int> buttons;
  int defaultIndex = 0;
  std::vector<std::string> labels;
};

// A cursor as the host shows it: a system cursor id (IDC_*) or an image
// (rows of ARGB pixels), or hidden when both are empty.
struct CursorImage {
  WORD systemId = 0;
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<uint32_t> argb;
};

// An image for a surface's icon.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// A change an input device reports, apart from window messages: what
// DirectInput reads. Joysticks are known by the id their kJoystickAdded gave.
struct DeviceEvent {
  enum Kind : BYTE {
    kKey,              // index: the DirectInput key code (DIK_*), down
    kMouseMotion,      // value, value2: relative motion x, y
    kMouseButton,      // index: button 0..7, down
    kMouseWheel,       // value: WHEEL_DELTA per notch
    kJoystickAdded,    // device, name, axes, buttons, hats
    kJoystickRemoved,  // device
    kJoystickAxis,     // device, index (DeviceAxis), value -32768..32767
    kJoystickButton,   // device, index 0..127, down
    kJoystickHat,      // device, index, value: hundredths of a degree clockwise from up, or -1 centred
  };
  Kind kind = kKey;
  int device = 0;
  int index = 0;
  int value = 0;
  int value2 = 0;
  bool down = false;
  int axes = 0;
  int buttons = 0;
  int hats = 0;
  std::string name;
  DWORD time = 0;  // milliseconds of the layer's clock

  static DeviceEvent Of(Kind kind, int device, int index, int value, bool down, DWORD time) {
    DeviceEvent event;
    event.kind = kind;
    event.device = device;
    event.index = index;
    event.value = value;
    event.down = down;
    event.time = time;
    return event;
  }
};

// The axes of a joystick in DirectInput's order.
enum DeviceAxis : int {
  kAxisX,
  kAxisY,
  kAxisZ,
  kAxisRx,
  kAxisRy,
  kAxisRz,
  kAxisSlider0,
  kAxisSlider1,
  kAxisCount
};

// Exit code of a message loop that waited with nothing able to arrive
// (Windows's "still active").
constexpr int kStalledLoopExitCode = 259;

struct HostOps {
  const char* name;
  // Starts the host; false when it cannot run here (no display).
  bool (*Open)();
  // Gives back everything the host holds.
  void (*Close)();
  // A hidden surface for a top-level window with a client area of the given
  // size; x and y are the wanted screen position or CW_USEDEFAULT, and come
  // back as the position the host chose.
  bool (*CreateSurface)(HWND window, const char* title, int* x, int* y, int width, int height);
  void (*DestroySurface)(HWND window);
  void (*ShowSurface)(HWND window, bool visible);
  // The client area's size as the host really shows it.
  bool (*SurfaceSize)(HWND window, SIZE* size);
  void (*SetSurfaceIcon)(HWND window, const IconImage& icon);
  // Takes the next pending event; false when none waits.
  bool (*PollEvent)(HostEvent* event);
  // Waits up to the time for an event to be pending. False when no event can
  // ever come from this host (then the caller stops waiting on it).
  bool (*WaitEvent)(DWORD milliseconds);
  // How long a queue with nothing to take waits for a post from another
  // thread, once the host has said that it delivers nothing more.
  DWORD (*StallTime)();
  // Shows a message box and answers the chosen button, or 0 when none could
  // be shown. Null when the host has no boxes of its own: the user component
  // then shows the box as a dialog of its own in one of the host's surfaces.
  int (*MessageBox)(const MessageBoxRequest& request);
  // The clipboard's text in code page 932.
  bool (*SetClipboardText)(const std::string& text);
  bool (*GetClipboardText)(std::string* text);
  void (*SetCursor)(const CursorImage& cursor);
  // The desktop's rectangle.
  RECT (*DesktopRect)();

  // Display mode beyond the desktop's size.
  // The display's refresh rate in hertz; 0 when the host cannot tell.
  int (*RefreshRate)();
  // Audio output
  // The names of the output devices; none when there is no sound hardware.
  std::vector<std::string> (*AudioDevices)();
  // Opens the output (device index in AudioDevices, or -1 for the default)
  // at 44100 frames a second, 16-bit stereo, pulling its frames from
  // layer::MixAudio; false when no device opens.
  bool (*OpenAudio)(int device);
  void (*CloseAudio)();
  // Input devices and text input.
  // Starts reporting device events; the joysticks present come first as
  // kJoystickAdded. False when the host has no devices to offer.
  bool (*OpenInputDevices)();
  void (*CloseInputDevices)();
  // Takes the next device event, oldest first; false when none waits.
  bool (*PollDeviceEvent)(DeviceEvent* event);
  // Where the input method shows its composition: a client point of the window.
  void (*SetCompositionPoint)(HWND window, int x, int y);
  // Drops the input method's composition in progress.
  void (*CancelComposition)();
  // Direct3D presentation
  // Shows a frame (rows of X8R8G8B8 pixels) in the window's surface, scaled
  // to the surface's size.
  void (*PresentFrame)(HWND window, const uint32_t* pixels, int width, int height);
  // Surface placement
  // Moves and resizes a top-level surface to a screen rectangle, with or
  // without the host's frame around it.
  void (*PlaceSurface)(HWND window, const RECT& rect, bool bordered);
  // Keeps a top-level surface above another one for as long as both live, as
  // the desktop keeps a box above the window that owns it. Null when the host
  // has no stacking of its own.
  void (*KeepSurfaceAbove)(HWND window, HWND owner);
  // Waits until the display has begun the given number of refreshes more
  // (a present paced by the display's vertical blank).
  void (*WaitForRefresh)(int refreshes);
};

// The host in use; the headless host until a program chooses another.
const HostOps& CurrentHost();
// Makes the host current after opening it; false (and no change) when it
// cannot open. The previous host is closed.
bool UseHost(const HostOps& host);
// Environment variable that makes SelectHost take the headless host (tests
// that run a program set it to 1).
constexpr const char* kHeadlessVariable = "ZORV_HEADLESS";
// The headless host when kHeadlessVariable is 1, else the sdl host on the
// display (DISPLAY or WAYLAND_DISPLAY); null, and the headless host stays,
// when there is no display that SDL can open. Programs call this once at start.
const HostOps* SelectHost();

const HostOps& HeadlessHost();
const HostOps& SdlHost();

// The display refresh used where the host cannot tell its rate.
constexpr int kDefaultRefreshRate = 60;
// Microseconds from `now` (on a clock whose refreshes begin at multiples of
// the period, 0 included) to the start of the `refreshes`-th refresh after
// it, at `rate` refreshes a second (kDefaultRefreshRate when not above 0).
uint64_t RefreshDelayMicros(uint64_t now, int rate, int refreshes);

// A diagnostic line from the layer: printf form, written to stderr and kept
// by the headless host (layer::headless::LogLines) for tests.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace layer
