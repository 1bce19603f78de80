// DirectInput objects over the device hub: one device object per created
// keyboard, mouse or joystick, each with its own acquisition and buffer.
#include <dinput.h>

#include "DeviceHub.h"
#include "com/ComObject.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

// Just the data size is filled in besides the structure's own. SetDataFormat recognises a format
// by its address and GetDeviceState checks the caller's buffer against dwDataSize.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE2), 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIJOYSTATE2), 0, nullptr};

// SetProperty and GetProperty compare these by value, so each must stay distinct.
const GUID DIPROP_BUFFERSIZE = {1, 0, 0, {}};
const GUID DIPROP_RANGE = {4, 0, 0, {}};
const GUID DIPROP_DEADZONE = {5, 0, 0, {}};
const GUID DIPROP_PRODUCTNAME = {19, 0, 0, {}};

const GUID GUID_SysKeyboard = {0x7a3c1e08, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x10}};
const GUID GUID_SysMouse = {0x7a3c1e08, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x11}};
const GUID IID_IDirectInput8A = {0x7a3c1e08, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x12}};
const GUID IID_IDirectInputDevice8A = {0x7a3c1e08, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x00, 0x13}};

namespace dinput {
namespace {

// Joysticks are named by the host's id in an instance GUID of our own.
constexpr WORD kStickGuidMark = 0x4A53;

// Host id 3 becomes {3, 0x4A53, 0, {}}; CreateDevice takes the id back out of Data1.
GUID StickGuid(int id) {
  return GUID{static_cast<DWORD>(id), kStickGuidMark, 0, {}};
}

// Checks the mark alone. Whether the id in Data1 belongs to an attached joystick is for the hub to
// answer.
bool IsStickGuid(const GUID& guid) {
  return guid.Data2 == kStickGuidMark && guid.Data3 == 0;
}

// A counted object that answers to IUnknown and its one interface.
template <class Interface, const GUID& kIid>
class Counted : public layer::ComObject<Interface> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The output is cleared before the interface test, so a refused query leaves null behind.
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != kIid) return DIERR_NOINTERFACE;
    return this->Give(static_cast<Interface*>(this), object);
  }
};

enum class Kind { kKeyboard, kMouse, kJoystick };

// The address matters, not just the contents: SetDataFormat compares the caller's pointer with
// this one.
const DIDATAFORMAT* FormatOf(Kind kind) {
  switch (kind) {
    case Kind::kKeyboard:
      return &c_dfDIKeyboard;
    case Kind::kMouse:
      return &c_dfDIMouse2;
    case Kind::kJoystick:
      break;
  }
  return &c_dfDIJoystick2;
}

// GetForegroundWindow gives a top-level window, so a child window has to be followed up to its
// root before the two can be compared.
HWND RootOf(HWND window) {
  while (HWND parent = GetParent(window)) window = parent;
  return window;
}

// An axis's range and dead zone; raw values cover -32768..32767.
struct AxisSetting {
  LONG min = 0;
  LONG max = 65535;
  DWORD deadZone = 0;  // 0..10000 of the travel from the centre

  // Maps the two halves of the travel apart, so that both ends are reached exactly. With the
  // default range the centre is 32767, raw 32767 gives 32767 + 32768 = 65535, and raw -32768 gives
  // 32767 - 32767 = 0. The sums are 64-bit because max - min may not fit a LONG.
  LONG Scale(int raw) const {
    int64_t centre = min + (static_cast<int64_t>(max) - min) / 2;
    // Both sides are scaled up to avoid a division. A dead zone of 1000 compares |raw| * 10000
    // with 32768000, so 3276 still reads as the centre and 3277 does not. Outside the zone the
    // value is not stretched, so it jumps away from the centre.
    if (static_cast<int64_t>(std::abs(raw)) * 10000 < static_cast<int64_t>(deadZone) * 32768)
      return static_cast<LONG>(centre);
    if (raw >= 0) return static_cast<LONG>(centre + raw * (max - centre) / 32767);
    return static_cast<LONG>(centre + raw * (centre - min) / 32768);
  }
};

// One created device. Input reaches it in two ways: the hub's shared state, copied out by
// GetDeviceState, and events sent to OnEvent, which feed the buffer and the mouse motion. Any
// device's Drain delivers to all attached devices, so buffers fill even while another device is
// being read. The usual order is SetDataFormat, SetCooperativeLevel and SetProperty, then Acquire,
// then reading.
class Device final : public Counted<IDirectInputDevice8A, IID_IDirectInputDevice8A>, DeviceSink {
 public:
  Device(std::shared_ptr<Hub> hub, Kind kind, int stickId)
      : m_hub(std::move(hub)), m_kind(kind), m_stickId(stickId) {
    m_hub->Attach(this);
  }
  // The hub holds a bare pointer to this object. m_hub is released after this body, so the hub is
  // still alive for the call.
  ~Device() override { m_hub->Detach(this); }

  HRESULT GetProperty(REFGUID property, LPDIPROPHEADER header) override;
  HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD cbData, LPVOID data) override;
  HRESULT GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) override;
  HRESULT SetDataFormat(LPCDIDATAFORMAT format) override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA instance) override;
  HRESULT Poll() override;

 private:
  void OnEvent(const layer::DeviceEvent& event) override;
  void Buffer(DWORD offset, DWORD data, DWORD time);
  // Drains the hub and answers whether the device can be read now.
  HRESULT ReadyToRead();
  void Lose();
  bool IsForeground() const;
  AxisSetting* AxisAt(const DIPROPHEADER& header);
  void FillJoystick(DIJOYSTATE2* state) const;
  void FillMouse(DIMOUSESTATE2* state);

  std::shared_ptr<Hub> m_hub;
  Kind m_kind;
  // Has a meaning for joysticks alone; CreateDevice passes 0 for the keyboard and mouse.
  int m_stickId;
  // Null until SetDataFormat succeeds; Acquire refuses to run before that.
  const DIDATAFORMAT* m_format = nullptr;
  HWND m_window = nullptr;
  DWORD m_cooperation = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool m_acquired = false;
  // Set when acquisition ended without Unacquire. ReadyToRead reports it once and clears it, and
  // so does a new Acquire.
  bool m_lost = false;
  DWORD m_bufferSize = 0;
  // Oldest event first, never more than m_bufferSize entries.
  std::deque<DIDEVICEOBJECTDATA> m_buffer;
  bool m_overflow = false;
  DWORD m_sequence = 0;
  // Mouse travel and wheel since the last GetDeviceState or Acquire.
  LONG m_motion[3] = {};
  AxisSetting m_axes[layer::kAxisCount];
};

void Device::Buffer(DWORD offset, DWORD data, DWORD time) {
  if (!m_acquired || m_bufferSize == 0) return;
  // A full buffer loses its oldest event: with a size of 2, events 1, 2 and 3 leave 2 and 3.
  // GetDeviceData reports the loss through m_overflow.
  if (m_buffer.size() >= m_bufferSize) {
    m_buffer.pop_front();
    m_overflow = true;
  }
  m_buffer.push_back(DIDEVICEOBJECTDATA{offset, data, time, ++m_sequence, 0});
}

// Runs inside Hub::Drain for every host event, whichever device it came from, so each kind filters
// out its own. Buffered offsets are positions in the matching state structure, which lets a
// program use the same offsets for both ways of reading.
void Device::OnEvent(const layer::DeviceEvent& event) {
  using layer::DeviceEvent;
  DWORD pressed = event.down ? 0x80 : 0;
  if (m_kind == Kind::kKeyboard) {
    // A key's offset is its index in the 256-byte key state, cut to 8 bits as the hub does.
    if (event.kind == DeviceEvent::kKey) Buffer(static_cast<BYTE>(event.index), pressed, event.time);
    return;
  }
  if (m_kind == Kind::kMouse) {
    // Motion made while the device is not acquired must not show up in the next state read.
    if (!m_acquired) return;
    if (event.kind == DeviceEvent::kMouseMotion) {
      m_motion[0] += event.value;
      m_motion[1] += event.value2;
      // An axis that did not move makes no buffered event.
      if (event.value) Buffer(DIMOFS_X, static_cast<DWORD>(event.value), event.time);
      if (event.value2) Buffer(DIMOFS_Y, static_cast<DWORD>(event.value2), event.time);
    } else if (event.kind == DeviceEvent::kMouseWheel) {
      m_motion[2] += event.value;
      Buffer(DIMOFS_Z, static_cast<DWORD>(event.value), event.time);
    } else if (event.kind == DeviceEvent::kMouseButton && event.index >= 0 && event.index < 8) {
      Buffer(DIMOFS_BUTTON0 + static_cast<DWORD>(event.index), pressed, event.time);
    }
    return;
  }
  if (event.device != m_stickId) return;
  switch (event.kind) {
    case DeviceEvent::kJoystickRemoved:
      // The hub has already dropped the stick by now. Losing the device makes the next read fail
      // with DIERR_INPUTLOST.
      Lose();
      break;
    case DeviceEvent::kJoystickAxis:
      // Axes are consecutive 4-byte LONGs, so index 2 has offset 8. The value is scaled here,
      // which makes it agree with what FillJoystick reports.
      if (event.index >= 0 && event.index < layer::kAxisCount)
        Buffer(static_cast<DWORD>(event.index) * 4,
               static_cast<DWORD>(m_axes[event.index].Scale(event.value)), event.time);
      break;
    case DeviceEvent::kJoystickButton:
      if (event.index >= 0 && event.index < kStickButtons)
        Buffer(DIJOFS_BUTTON(static_cast<DWORD>(event.index)), pressed, event.time);
      break;
    case DeviceEvent::kJoystickHat:
      if (event.index >= 0 && event.index < kStickHats)
        Buffer(DIJOFS_POV(static_cast<DWORD>(event.index)), static_cast<DWORD>(event.value), event.time);
      break;
    default:
      break;
  }
}

// Ends acquisition from outside the program's control. Unlike Unacquire it sets m_lost, so that
// the program learns why its next read failed. An unacquired device has nothing to lose and is
// left as it is.
void Device::Lose() {
  if (!m_acquired) return;
  m_acquired = false;
  m_lost = true;
  m_buffer.clear();
}

bool Device::IsForeground() const {
  // Without a window the device never counts as being in the foreground.
  return m_window != nullptr && GetForegroundWindow() == RootOf(m_window);
}

HRESULT Device::ReadyToRead() {
  // Drained first, because a pending removal event may call Lose and must be seen before the tests
  // below.
  m_hub->Drain();
  if (m_acquired && (m_cooperation & DISCL_FOREGROUND) && !IsForeground()) Lose();
  if (m_acquired) return DI_OK;
  // The first call after a loss returns DIERR_INPUTLOST; later ones return DIERR_NOTACQUIRED until
  // Acquire succeeds.
  return std::exchange(m_lost, false) ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
}

HRESULT Device::Acquire() {
  if (m_format == nullptr) return DIERR_INVALIDPARAM;
  if (m_acquired) return DI_NOEFFECT;
  // Drained while m_acquired is still false, so older events are neither buffered nor added to the
  // motion. It also brings the joystick list up to date for the test below.
  m_hub->Drain();
  if ((m_cooperation & DISCL_FOREGROUND) && !IsForeground()) return DIERR_OTHERAPPHASPRIO;
  if (m_kind == Kind::kJoystick && m_hub->FindStick(m_stickId) == nullptr) return DIERR_UNPLUGGED;
  m_acquired = true;
  m_lost = false;
  // The mouse reports travel from this moment on.
  std::fill(std::begin(m_motion), std::end(m_motion), 0);
  return DI_OK;
}

HRESULT Device::Unacquire() {
  if (!m_acquired) return DI_NOEFFECT;
  m_acquired = false;
  // Events not yet fetched are dropped; after the next Acquire the buffer starts empty.
  m_buffer.clear();
  return DI_OK;
}

void Device::FillMouse(DIMOUSESTATE2* state) {
  state->lX = m_motion[0];
  state->lY = m_motion[1];
  state->lZ = m_motion[2];
  // Motion is relative, so reading uses it up: a second read with no movement between gives 0.
  std::fill(std::begin(m_motion), std::end(m_motion), 0);
  std::copy(m_hub->MouseButtons().begin(), m_hub->MouseButtons().end(), state->rgbButtons);
}

void Device::FillJoystick(DIJOYSTATE2* state) const {
  *state = DIJOYSTATE2{};
  // Hats read as centred, not as pointing to 0 degrees, even when the stick is gone and the
  // function returns early.
  std::fill(std::begin(state->rgdwPOV), std::end(state->rgdwPOV), 0xFFFFFFFFu);
  const Stick* stick = m_hub->FindStick(m_stickId);
  if (stick == nullptr) return;
  LONG* axes = &state->lX;  // X, Y, Z, Rx, Ry, Rz and the two sliders lie in a row
  // kAxisCount must not exceed the eight LONGs that start at lX, or this would write over the
  // fields after them.
  for (int axis = 0; axis < layer::kAxisCount; ++axis)
    axes[axis] = m_axes[axis].Scale(stick->axes[static_cast<size_t>(axis)]);
  // A centred hat is held as -1 and turns into 0xFFFFFFFF in the cast.
  for (int hat = 0; hat < kStickHats; ++hat)
    state->rgdwPOV[hat] = static_cast<DWORD>(stick->hats[static_cast<size_t>(hat)]);
  std::copy(stick->buttons.begin(), stick->buttons.end(), state->rgbButtons);
}

HRESULT Device::GetDeviceState(DWORD cbData, LPVOID data) {
  // The size must match the format exactly, because the copies below write the whole structure
  // without looking at cbData again.
  if (data == nullptr || m_format == nullptr || cbData != m_format->dwDataSize) return DIERR_INVALIDPARAM;
  if (HRESULT ready = ReadyToRead(); ready != DI_OK) return ready;
  switch (m_kind) {
    case Kind::kKeyboard:
      std::memcpy(data, m_hub->Keys().data(), 256);
      break;
    case Kind::kMouse:
      FillMouse(static_cast<DIMOUSESTATE2*>(data));
      break;
    case Kind::kJoystick:
      FillJoystick(static_cast<DIJOYSTATE2*>(data));
      break;
  }
  return DI_OK;
}

// *inOut is the room on entry and the number of events on return: room for 10 with 3 buffered
// gives 3. With data null nothing is copied, but without DIGDD_PEEK the events are still removed,
// which flushes the buffer.
HRESULT Device::GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA data, LPDWORD inOut, DWORD flags) {
  if (inOut == nullptr || cbObjectData != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
  if (m_bufferSize == 0) return DIERR_NOTBUFFERED;
  if (HRESULT ready = ReadyToRead(); ready != DI_OK) return ready;
  size_t count = std::min<size_t>(*inOut, m_buffer.size());
  if (data != nullptr) std::copy_n(m_buffer.begin(), count, data);
  if (!(flags & DIGDD_PEEK))
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<ptrdiff_t>(count));
  *inOut = static_cast<DWORD>(count);
  // An overflow is reported once, by a success code, and a peek uses up the report as well.
  return std::exchange(m_overflow, false) ? DI_BUFFEROVERFLOW : DI_OK;
}

HRESULT Device::SetDataFormat(LPCDIDATAFORMAT format) {
  if (m_acquired) return DIERR_ACQUIRED;
  // Compares addresses, so a program's own copy of a format is refused even if its contents are
  // equal.
  if (format != FormatOf(m_kind)) return DIERR_INVALIDPARAM;
  m_format = format;
  return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND window, DWORD flags) {
  bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
  bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
  // Exactly one flag of each pair must be set: neither or both makes the two values equal.
  if (exclusive == shared || foreground == background) return DIERR_INVALIDPARAM;
  // Foreground access needs a window without a parent.
  if (!IsWindow(window) || (foreground && GetParent(window) != nullptr)) return E_HANDLE;
  m_window = window;
  m_cooperation = flags;
  return DI_OK;
}

// Turns a byte offset in DIJOYSTATE2 into an axis: 8 is axis 2, while 10 is refused because it
// falls inside a field. Null covers other kinds of device and other ways of addressing too.
AxisSetting* Device::AxisAt(const DIPROPHEADER& header) {
  if (m_kind != Kind::kJoystick || header.dwHow != DIPH_BYOFFSET) return nullptr;
  DWORD axis = header.dwObj / 4;
  return header.dwObj % 4 == 0 && axis < layer::kAxisCount ? &m_axes[axis] : nullptr;
}

HRESULT Device::SetProperty(REFGUID property, LPCDIPROPHEADER header) {
  if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
  // Settings stay fixed while the device is acquired, so events in one buffer share the same
  // scaling.
  if (m_acquired) return DIERR_ACQUIRED;
  if (property == DIPROP_BUFFERSIZE) {
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
    // The header is the first part of a larger structure. dwSize has to be checked before the cast
    // value is read, here and in the cases below.
    m_bufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    // Emptied so that the buffer cannot hold more than the new size.
    m_buffer.clear();
    return DI_OK;
  }
  bool range = property == DIPROP_RANGE, deadZone = property == DIPROP_DEADZONE;
  if (!range && !deadZone) return DIERR_UNSUPPORTED;
  AxisSetting* axis = AxisAt(*header);
  if (axis == nullptr) return DIERR_INVALIDPARAM;
  if (range) {
    const auto* value = reinterpret_cast<const DIPROPRANGE*>(header);
    // The range must not be empty or reversed; AxisSetting::Scale counts on min lying below max.
    if (header->dwSize != sizeof(DIPROPRANGE) || value->lMin >= value->lMax) return DIERR_INVALIDPARAM;
    axis->min = value->lMin;
    axis->max = value->lMax;
    return DI_OK;
  }
  const auto* value = reinterpret_cast<const DIPROPDWORD*>(header);
  if (header->dwSize != sizeof(DIPROPDWORD) || value->dwData > 10000) return DIERR_INVALIDPARAM;
  axis->deadZone = value->dwData;
  return DI_OK;
}

// Unlike SetProperty this works while the device is acquired. Each case checks dwSize before it
// writes past the header.
HRESULT Device::GetProperty(REFGUID property, LPDIPROPHEADER header) {
  if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
  if (property == DIPROP_PRODUCTNAME) {
    if (header->dwSize != sizeof(DIPROPSTRING) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
    DIDEVICEINSTANCEA info{};
    // GetDeviceInfo refuses a structure whose size is not set.
    info.dwSize = sizeof(info);
    if (HRESULT result = GetDeviceInfo(&info); result != DI_OK) return result;
    auto* text = reinterpret_cast<DIPROPSTRING*>(header);
    // The name is converted from UTF-8; if that fails, the program gets an empty string.
    if (MultiByteToWideChar(CP_UTF8, 0, info.tszProductName, -1, text->wsz, MAX_PATH) == 0) text->wsz[0] = 0;
    return DI_OK;
  }
  if (property == DIPROP_BUFFERSIZE) {
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
    reinterpret_cast<DIPROPDWORD*>(header)->dwData = m_bufferSize;
    return DI_OK;
  }
  bool range = property == DIPROP_RANGE, deadZone = property == DIPROP_DEADZONE;
  if (!range && !deadZone) return DIERR_UNSUPPORTED;
  const AxisSetting* axis = AxisAt(*header);
  if (axis == nullptr) return DIERR_INVALIDPARAM;
  if (range) {
    if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
    reinterpret_cast<DIPROPRANGE*>(header)->lMin = axis->min;
    reinterpret_cast<DIPROPRANGE*>(header)->lMax = axis->max;
    return DI_OK;
  }
  if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
  reinterpret_cast<DIPROPDWORD*>(header)->dwData = axis->deadZone;
  return DI_OK;
}

// Cuts a name that is too long to MAX_PATH - 1 bytes, which leaves room for the closing zero.
void CopyName(char (&target)[MAX_PATH], const std::string& name) {
  size_t length = std::min(name.size(), sizeof(target) - 1);
  std::memcpy(target, name.data(), length);
  target[length] = 0;
}

// stick must be set for a joystick and is not looked at for the other kinds, so their callers may
// pass null.
DIDEVICEINSTANCEA InstanceOf(Kind kind, const Stick* stick) {
  DIDEVICEINSTANCEA instance{};
  instance.dwSize = sizeof(instance);
  if (kind == Kind::kKeyboard) {
    instance.guidInstance = instance.guidProduct = GUID_SysKeyboard;
    instance.dwDevType = DI8DEVTYPE_KEYBOARD;
    CopyName(instance.tszProductName, "Keyboard");
  } else if (kind == Kind::kMouse) {
    instance.guidInstance = instance.guidProduct = GUID_SysMouse;
    instance.dwDevType = DI8DEVTYPE_MOUSE;
    CopyName(instance.tszProductName, "Mouse");
  } else {
    instance.guidInstance = instance.guidProduct = StickGuid(stick->id);
    instance.dwDevType = DI8DEVTYPE_JOYSTICK;
    CopyName(instance.tszProductName, stick->name);
  }
  std::memcpy(instance.tszInstanceName, instance.tszProductName, sizeof(instance.tszInstanceName));
  return instance;
}

HRESULT Device::GetDeviceInfo(LPDIDEVICEINSTANCEA instance) {
  if (instance == nullptr || instance->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
  m_hub->Drain();
  // The pointer leads into the hub's list, so it is used up before anything drains the hub again.
  const Stick* stick = m_hub->FindStick(m_stickId);
  if (m_kind == Kind::kJoystick && stick == nullptr) return DIERR_UNPLUGGED;
  *instance = InstanceOf(m_kind, stick);
  return DI_OK;
}

// Poll can take the single DIERR_INPUTLOST report; a state read after it then gets
// DIERR_NOTACQUIRED.
HRESULT Device::Poll() {
  return ReadyToRead();
}

// Creates and lists devices. Each device gets its own share of the hub, so it goes on working
// after this object is released.
class DirectInput final : public Counted<IDirectInput8A, IID_IDirectInput8A> {
 public:
  explicit DirectInput(std::shared_ptr<Hub> hub) : m_hub(std::move(hub)) {}

  HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, void* outer) override {
    if (device == nullptr) return E_POINTER;
    *device = nullptr;
    if (outer != nullptr) return DIERR_NOAGGREGATION;
    // Takes in pending additions and removals, so the joystick lookup below works on the current
    // list.
    m_hub->Drain();
    if (guid == GUID_SysKeyboard) {
      *device = new Device(m_hub, Kind::kKeyboard, 0);
    } else if (guid == GUID_SysMouse) {
      *device = new Device(m_hub, Kind::kMouse, 0);
    } else if (IsStickGuid(guid) && m_hub->FindStick(static_cast<int>(guid.Data1))) {
      *device = new Device(m_hub, Kind::kJoystick, static_cast<int>(guid.Data1));
    } else {
      return DIERR_DEVICENOTREG;
    }
    return DI_OK;
  }

  HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD) override {
    if (callback == nullptr || devClass > DI8DEVCLASS_GAMECTRL) return DIERR_INVALIDPARAM;
    m_hub->Drain();
    // The list is built in full before the first callback. A callback may create a device, which
    // drains the hub and can change Sticks() while it is being walked.
    std::vector<DIDEVICEINSTANCEA> found;
    if (devClass == DI8DEVCLASS_ALL || devClass == DI8DEVCLASS_KEYBOARD)
      found.push_back(InstanceOf(Kind::kKeyboard, nullptr));
    if (devClass == DI8DEVCLASS_ALL || devClass == DI8DEVCLASS_POINTER)
      found.push_back(InstanceOf(Kind::kMouse, nullptr));
    if (devClass == DI8DEVCLASS_ALL || devClass == DI8DEVCLASS_GAMECTRL) {
      for (const Stick& stick : m_hub->Sticks()) found.push_back(InstanceOf(Kind::kJoystick, &stick));
    }
    for (const DIDEVICEINSTANCEA& instance : found) {
      if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

 private:
  std::shared_ptr<Hub> m_hub;
};

}  // namespace
}  // namespace dinput

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, LPVOID* out, void* outer) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return DIERR_NOAGGREGATION;
  // Older versions are refused; the same or a newer one is accepted.
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (iid != IID_IDirectInput8A) return DIERR_NOINTERFACE;
  // Shares the hub of earlier objects if one is still alive. Null means the host could not open
  // its input devices.
  std::shared_ptr<dinput::Hub> hub = dinput::Hub::Open();
  if (hub == nullptr) return E_FAIL;
  *out = static_cast<IDirectInput8A*>(new dinput::DirectInput(std::move(hub)));
  return DI_OK;
}
