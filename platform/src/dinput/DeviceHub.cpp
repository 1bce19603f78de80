/*
 * Keeps one shared copy of the keys, mouse buttons and joysticks and passes host events on to the
 * attached sinks. Open hands out the live hub or opens the host's devices, which close when the
 * last owner lets go. Drain takes each event into the state through Apply before it calls the
 * sinks, so a sink finds its event already counted. Mouse motion and wheel steps are not kept
 * here; a sink has to add them up itself.
 */
#include "DeviceHub.h"

#include <algorithm>

namespace dinput {

std::shared_ptr<Hub> Hub::Open() {
  static std::weak_ptr<Hub> s_hub;
  // The static pointer is weak and does not keep the devices open; once the last owner is gone,
  // the next call opens them again.
  if (std::shared_ptr<Hub> hub = s_hub.lock()) return hub;
  if (!layer::CurrentHost().OpenInputDevices()) return nullptr;
  std::shared_ptr<Hub> hub(new Hub);
  s_hub = hub;
  return hub;
}

Hub::~Hub() {
  layer::CurrentHost().CloseInputDevices();
}

void Hub::Attach(DeviceSink* sink) {
  // Sinks are not owned, so each must call Detach before it is destroyed.
  m_sinks.push_back(sink);
}

void Hub::Detach(DeviceSink* sink) {
  m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

const Stick* Hub::FindStick(int id) const {
  for (const Stick& stick : m_sticks) {
    if (stick.id == id) return &stick;
  }
  return nullptr;
}

Stick* Hub::MutableStick(int id) {
  return const_cast<Stick*>(static_cast<const Hub*>(this)->FindStick(id));
}

void Hub::Apply(const layer::DeviceEvent& event) {
  using layer::DeviceEvent;
  BYTE pressed = event.down ? 0x80 : 0;
  switch (event.kind) {
    case DeviceEvent::kKey:
      // The cast keeps the low 8 bits, so the index stays within the 256 entries.
      m_keys[static_cast<BYTE>(event.index)] = pressed;
      break;
    case DeviceEvent::kMouseButton:
      if (event.index >= 0 && event.index < 8) m_mouseButtons[static_cast<size_t>(event.index)] = pressed;
      break;
    case DeviceEvent::kJoystickAdded:
      if (FindStick(event.device) == nullptr) m_sticks.push_back(Stick{event.device, event.name});
      break;
    case DeviceEvent::kJoystickRemoved:
      // Erasing moves the sticks behind it, so a pointer from FindStick must not be held across a
      // Drain.
      std::erase_if(m_sticks, [&](const Stick& stick) { return stick.id == event.device; });
      break;
    case DeviceEvent::kJoystickAxis:
      if (Stick* stick = MutableStick(event.device);
          stick && event.index >= 0 && event.index < layer::kAxisCount)
        stick->axes[static_cast<size_t>(event.index)] = event.value;
      break;
    case DeviceEvent::kJoystickButton:
      if (Stick* stick = MutableStick(event.device); stick && event.index >= 0 && event.index < kStickButtons)
        stick->buttons[static_cast<size_t>(event.index)] = pressed;
      break;
    case DeviceEvent::kJoystickHat:
      if (Stick* stick = MutableStick(event.device); stick && event.index >= 0 && event.index < kStickHats)
        stick->hats[static_cast<size_t>(event.index)] = event.value;
      break;
    case DeviceEvent::kMouseMotion:
    case DeviceEvent::kMouseWheel:
      break;
  }
}

void Hub::Drain() {
  layer::DeviceEvent event;
  while (layer::CurrentHost().PollDeviceEvent(&event)) {
    Apply(event);
    // Loops over a copy, so a sink that attaches or detaches during its call does not upset the
    // loop.
    for (DeviceSink* sink : std::vector<DeviceSink*>(m_sinks)) sink->OnEvent(event);
  }
}

}  // namespace dinput
