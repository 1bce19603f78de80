// Scripted input devices: events queue until the devices are read; joysticks
// plugged before the devices open are reported first, as a real system does.
#include <layer/headless.h>
#include <layer/headless_input.h>

#include "HeadlessInput.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace layer {
namespace {

constexpr int kStickAxes = kAxisCount;
constexpr int kStickButtons = 32;
constexpr int kStickHats = 1;

struct State {
  std::mutex lock;
  bool open = false;
  std::deque<DeviceEvent> events;
  std::map<int, std::string> sticks;
  // Ids count up from 1 and are not reused: unplugging a stick and ResetInput both leave this
  // counter alone, so an old id cannot name a later stick.
  int nextStick = 1;
  std::set<int> heldKeys;
  std::set<int> heldButtons;
  POINT compositionPoint{};
  int cancels = 0;
} g_input;

DeviceEvent Added(int id, const std::string& name) {
  DeviceEvent event = DeviceEvent::Of(DeviceEvent::kJoystickAdded, id, 0, 0, false, 0);
  event.name = name;
  event.axes = kStickAxes;
  event.buttons = kStickButtons;
  event.hats = kStickHats;
  return event;
}

// Events only count while the devices are open, as with a real system.
void Queue(DeviceEvent event) {
  // The time is taken when the event is queued, not when it is read, so a late reader still sees
  // when the input happened.
  event.time = timeGetTime();
  std::lock_guard guard(g_input.lock);
  if (g_input.open) g_input.events.push_back(std::move(event));
}

void PostText(HWND window, HostEvent::Kind kind, const std::u16string& text) {
  HostEvent event;
  event.kind = kind;
  event.window = window;
  int length = static_cast<int>(text.size());
  // The first call only measures and the second converts. The length is passed explicitly, so no
  // terminator is counted: one hiragana letter gives two bytes, and empty text gives none.
  int bytes = WideCharToMultiByte(932, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  event.text.resize(static_cast<size_t>(bytes));
  WideCharToMultiByte(932, 0, text.data(), length, event.text.data(), bytes, nullptr, nullptr);
  headless::Post(event);
}

}  // namespace

namespace headless_input {

bool OpenInputDevices() {
  std::lock_guard guard(g_input.lock);
  g_input.open = true;
  g_input.events.clear();
  // These are pushed directly because Queue would take the lock already held here. The map yields
  // the sticks in ascending id order, which is the order they were plugged in.
  for (const auto& [id, name] : g_input.sticks) g_input.events.push_back(Added(id, name));
  return true;
}

void CloseInputDevices() {
  std::lock_guard guard(g_input.lock);
  // The plugged sticks stay known, so the next opening reports them again.
  g_input.open = false;
  g_input.events.clear();
}

bool PollDeviceEvent(DeviceEvent* event) {
  std::lock_guard guard(g_input.lock);
  if (g_input.events.empty()) return false;
  *event = std::move(g_input.events.front());
  g_input.events.pop_front();
  return true;
}

void SetCompositionPoint(HWND, int x, int y) {
  std::lock_guard guard(g_input.lock);
  g_input.compositionPoint = POINT{x, y};
}

void CancelComposition() {
  std::lock_guard guard(g_input.lock);
  ++g_input.cancels;
}

// As a desktop does when the window loses the focus.
void ReleaseHeld() {
  std::set<int> keys, buttons;
  {
    std::lock_guard guard(g_input.lock);
    // Swapping empties the held sets under the lock, and the events are queued after it is
    // released because Queue locks the same mutex. A second focus loss therefore sends no repeated
    // releases. With keys 30 and 17 held, 17 is released first, as the set is sorted.
    keys.swap(g_input.heldKeys);
    buttons.swap(g_input.heldButtons);
  }
  for (int key : keys) Queue(DeviceEvent::Of(DeviceEvent::kKey, 0, key, 0, false, 0));
  for (int button : buttons) Queue(DeviceEvent::Of(DeviceEvent::kMouseButton, 0, button, 0, false, 0));
}

}  // namespace headless_input

namespace headless {

// Notes what is held, so that a focus loss can let it go.
void Hold(std::set<int>& held, int index, bool down) {
  std::lock_guard guard(g_input.lock);
  if (down) {
    // A repeated press adds nothing to the set, so a focus loss sends one release however many
    // presses came before.
    held.insert(index);
  } else {
    held.erase(index);
  }
}

void DeviceKey(BYTE dik, bool down) {
  // The key is noted as held even while the devices are closed and Queue drops the event.
  Hold(g_input.heldKeys, dik, down);
  Queue(DeviceEvent::Of(DeviceEvent::kKey, 0, dik, 0, down, 0));
}

void DeviceMouseMotion(int dx, int dy) {
  DeviceEvent event = DeviceEvent::Of(DeviceEvent::kMouseMotion, 0, 0, dx, false, 0);
  // Horizontal motion travels in the event's value and vertical motion in value2.
  event.value2 = dy;
  Queue(event);
}

void DeviceMouseButton(int button, bool down) {
  Hold(g_input.heldButtons, button, down);
  Queue(DeviceEvent::Of(DeviceEvent::kMouseButton, 0, button, 0, down, 0));
}

void DeviceMouseWheel(int delta) {
  Queue(DeviceEvent::Of(DeviceEvent::kMouseWheel, 0, 0, delta, false, 0));
}

int PlugJoystick(const std::string& name) {
  int id = 0;
  {
    std::lock_guard guard(g_input.lock);
    id = g_input.nextStick++;
    // The stick is stored whether or not the devices are open. If they are closed, Queue drops the
    // event below and OpenInputDevices reports the stick from this map instead.
    g_input.sticks[id] = name;
  }
  Queue(Added(id, name));
  return id;
}

void UnplugJoystick(int id) {
  {
    std::lock_guard guard(g_input.lock);
    // While the devices are closed the stick just disappears from the map, and the next opening
    // does not mention it.
    g_input.sticks.erase(id);
  }
  Queue(DeviceEvent::Of(DeviceEvent::kJoystickRemoved, id, 0, 0, false, 0));
}

void JoystickAxis(int id, DeviceAxis axis, int value) {
  Queue(DeviceEvent::Of(DeviceEvent::kJoystickAxis, id, axis, value, false, 0));
}

void JoystickButton(int id, int button, bool down) {
  Queue(DeviceEvent::Of(DeviceEvent::kJoystickButton, id, button, 0, down, 0));
}

void JoystickHat(int id, int value) {
  Queue(DeviceEvent::Of(DeviceEvent::kJoystickHat, id, 0, value, false, 0));
}

void Compose(HWND window, const std::u16string& text) {
  PostText(window, HostEvent::kComposition, text);
}

void CommitComposition(HWND window, const std::u16string& text) {
  PostText(window, HostEvent::kCompositionResult, text);
}

POINT CompositionPoint() {
  std::lock_guard guard(g_input.lock);
  return g_input.compositionPoint;
}

int CompositionCancels() {
  std::lock_guard guard(g_input.lock);
  return g_input.cancels;
}

void ResetInput() {
  std::lock_guard guard(g_input.lock);
  // The open flag is left as it is, so devices already open go on receiving events after a reset.
  // Sticks vanish without a removal event.
  g_input.events.clear();
  g_input.sticks.clear();
  g_input.heldKeys.clear();
  g_input.heldButtons.clear();
  g_input.compositionPoint = POINT{};
  g_input.cancels = 0;
}

}  // namespace headless
}  // namespace layer
