// The devices as the host reports them, shared by every DirectInput object
// of the process: the host's devices are open while any object lives.
#pragma once

#include <layer/host.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dinput {

constexpr int kStickButtons = 128;
constexpr int kStickHats = 4;

// A joystick the host reported, with its last raw values.
struct Stick {
  int id = 0;
  std::string name;
  std::array<int, layer::kAxisCount> axes{};
  std::array<int, kStickHats> hats{-1, -1, -1, -1};
  std::array<BYTE, kStickButtons> buttons{};
};

// What a device object is told of each event.
class DeviceSink {
 public:
  virtual void OnEvent(const layer::DeviceEvent& event) = 0;

 protected:
  ~DeviceSink() = default;
};

class Hub {
 public:
  // The process's hub, opened on first use; null when the host has no devices.
  static std::shared_ptr<Hub> Open();
  ~Hub();

  // Takes every pending host event into the state and hands it to the sinks.
  void Drain();
  void Attach(DeviceSink* sink);
  void Detach(DeviceSink* sink);

  const std::array<BYTE, 256>& Keys() const { return m_keys; }
  const std::array<BYTE, 8>& MouseButtons() const { return m_mouseButtons; }
  // The attached joysticks in the order they came; null for an unknown id.
  const std::vector<Stick>& Sticks() const { return m_sticks; }
  const Stick* FindStick(int id) const;

 private:
  Hub() = default;
  void Apply(const layer::DeviceEvent& event);
  Stick* MutableStick(int id);

  std::array<BYTE, 256> m_keys{};
  std::array<BYTE, 8> m_mouseButtons{};
  std::vector<Stick> m_sticks;
  std::vector<DeviceSink*> m_sinks;
};

}  // namespace dinput
