#include "SdlInput.h"

#include "SdlKeys.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace layer::sdl {
namespace {

// Keys whose DirectInput code is not their message scan code with bit 7 for
// the extended ones, and keys window messages do not report.
struct DikEntry {
  SDL_Scancode code;
  BYTE dik;
};
const DikEntry kDikOnly[] = {
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_PAUSE, 0xC5},       {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},          {SDL_SCANCODE_F15, 0x66},         {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_MUTE, 0xA0},         {SDL_SCANCODE_VOLUMEDOWN, 0xAE},  {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AUDIONEXT, 0x99},    {SDL_SCANCODE_AUDIOPREV, 0x90},   {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},    {SDL_SCANCODE_CALCULATOR, 0xA1},  {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},        {SDL_SCANCODE_AC_HOME, 0xB2},     {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6}, {SDL_SCANCODE_AC_REFRESH, 0xE7},  {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},   {SDL_SCANCODE_AC_BACK, 0xEA},     {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},         {SDL_SCANCODE_MEDIASELECT, 0xED},
};

BYTE DikOf(SDL_Scancode code) {
  for (const DikEntry& entry : kDikOnly) {
    if (entry.code == code) return entry.dik;
  }
  WindowsKey key = KeyOf(code);
  if (key.vk == 0) return 0;
  return static_cast<BYTE>((key.scan & 0x7F) | (key.extended ? 0x80 : 0));
}

int MouseButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
  }
  return button - 1;  // X1 is 4 in SDL and the fourth button here
}

constexpr int kHatCentred = -1;

int HatOf(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
  }
  return kHatCentred;
}

// SDL's joystick axes in order: X, Y, then Z or Rx..., as SDL enumerates them.
// The common pads report X, Y, Z, Rx, Ry, Rz; a sixth and seventh become sliders.
int AxisOf(Uint8 axis) {
  return axis < kAxisCount ? axis : -1;
}

struct State {
  std::mutex lock;
  bool open = false;
  std::deque<DeviceEvent> events;
  std::map<SDL_JoystickID, SDL_Joystick*> sticks;
} g_input;

void AddStick(int deviceIndex, Uint32 time) {
  SDL_Joystick* stick = SDL_JoystickOpen(deviceIndex);
  if (stick == nullptr) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(stick);
  if (g_input.sticks.count(id)) return;
  g_input.sticks[id] = stick;
  DeviceEvent event = DeviceEvent::Of(DeviceEvent::kJoystickAdded, id, 0, 0, false, time);
  const char* name = SDL_JoystickName(stick);
  event.name = name ? name : "";
  event.axes = SDL_JoystickNumAxes(stick);
  event.buttons = SDL_JoystickNumButtons(stick);
  event.hats = SDL_JoystickNumHats(stick);
  g_input.events.push_back(event);
}

void RemoveStick(SDL_JoystickID id, Uint32 time) {
  auto it = g_input.sticks.find(id);
  if (it == g_input.sticks.end()) return;
  SDL_JoystickClose(it->second);
  g_input.sticks.erase(it);
  g_input.events.push_back(DeviceEvent::Of(DeviceEvent::kJoystickRemoved, id, 0, 0, false, time));
}

void Note(const SDL_Event& in) {
  Uint32 time = in.common.timestamp;
  switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (in.key.repeat) break;
      if (BYTE dik = DikOf(in.key.keysym.scancode))
        g_input.events.push_back(
            DeviceEvent::Of(DeviceEvent::kKey, 0, dik, 0, in.key.state == SDL_PRESSED, time));
      break;
    case SDL_MOUSEMOTION: {
      DeviceEvent event = DeviceEvent::Of(DeviceEvent::kMouseMotion, 0, 0, in.motion.xrel, false, time);
      event.value2 = in.motion.yrel;
      g_input.events.push_back(event);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      g_input.events.push_back(DeviceEvent::Of(DeviceEvent::kMouseButton, 0, MouseButtonOf(in.button.button),
                                               0, in.type == SDL_MOUSEBUTTONDOWN, time));
      break;
    case SDL_MOUSEWHEEL: {
      int notches = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y;
      g_input.events.push_back(
          DeviceEvent::Of(DeviceEvent::kMouseWheel, 0, 0, notches * WHEEL_DELTA, false, time));
      break;
    }
    case SDL_JOYDEVICEADDED:
      AddStick(in.jdevice.which, time);
      break;
    case SDL_JOYDEVICEREMOVED:
      RemoveStick(in.jdevice.which, time);
      break;
    case SDL_JOYAXISMOTION:
      if (int axis = AxisOf(in.jaxis.axis); axis >= 0)
        g_input.events.push_back(
            DeviceEvent::Of(DeviceEvent::kJoystickAxis, in.jaxis.which, axis, in.jaxis.value, false, time));
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      g_input.events.push_back(DeviceEvent::Of(DeviceEvent::kJoystickButton, in.jbutton.which,
                                               in.jbutton.button, 0, in.type == SDL_JOYBUTTONDOWN, time));
      break;
    case SDL_JOYHATMOTION:
      g_input.events.push_back(DeviceEvent::Of(DeviceEvent::kJoystickHat, in.jhat.which, in.jhat.hat,
                                               HatOf(in.jhat.value), false, time));
      break;
  }
}

// Runs as SDL queues each event, on the thread that pumps.
int Watch(void*, SDL_Event* event) {
  std::lock_guard guard(g_input.lock);
  if (g_input.open) Note(*event);
  return 1;
}

// A composition going on at SDL's input method.
bool g_composing = false;

// ASCII and half-width kana are typed as they are; anything that takes two
// bytes in code page 932 comes from the input method.
bool IsPlainText(const std::string& text) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0) return false;
  }
  return true;
}

}  // namespace

bool OpenInputDevices() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    Log("SDL_InitSubSystem(joystick): %s", SDL_GetError());
    return false;
  }
  std::lock_guard guard(g_input.lock);
  g_input.open = true;
  g_input.events.clear();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) AddStick(i, SDL_GetTicks());
  SDL_AddEventWatch(Watch, nullptr);
  return true;
}

void CloseInputDevices() {
  SDL_DelEventWatch(Watch, nullptr);
  {
    std::lock_guard guard(g_input.lock);
    g_input.open = false;
    g_input.events.clear();
    for (auto& [id, stick] : g_input.sticks) SDL_JoystickClose(stick);
    g_input.sticks.clear();
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// No pumping here: device events come in with the window events the message
// loop takes, so a button read here never runs ahead of the pointer position
// the window messages have brought (a click would land where the pointer was).
bool PollDeviceEvent(DeviceEvent* event) {
  std::lock_guard guard(g_input.lock);
  if (g_input.events.empty()) return false;
  *event = std::move(g_input.events.front());
  g_input.events.pop_front();
  return true;
}

void SetCompositionPoint(HWND, int x, int y) {
  SDL_Rect rect{x, y, 1, 16};
  SDL_SetTextInputRect(&rect);
}

void CancelComposition() {
  SDL_ClearComposition();
  g_composing = false;
}

bool TranslateText(const SDL_Event& in, std::string text, HostEvent* out) {
  out->text = std::move(text);
  if (in.type == SDL_TEXTEDITING) {
    if (out->text.empty() && !g_composing) return false;
    g_composing = !out->text.empty();
    out->kind = HostEvent::kComposition;
    out->x = in.edit.start;
    out->y = in.edit.length;
    return true;
  }
  bool result = g_composing || !IsPlainText(out->text);
  g_composing = false;
  out->kind = result ? HostEvent::kCompositionResult : HostEvent::kText;
  return true;
}

}  // namespace layer::sdl
