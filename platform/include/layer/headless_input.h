// Test control of the headless host's input devices and input method: what a
// user would do at the keyboard, mouse and joysticks as DirectInput sees it,
// and the compositions an input method would report. Everything runs on the
// test's thread; events are delivered when the program next reads.
#pragma once

#include <layer/host.h>

#include <string>

namespace layer::headless {

// A key by its DirectInput code (DIK_*).
void DeviceKey(BYTE dik, bool down);
void DeviceMouseMotion(int dx, int dy);
// Buttons 0..7: left, right, middle, side 1, side 2, ...
void DeviceMouseButton(int button, bool down);
// WHEEL_DELTA per notch.
void DeviceMouseWheel(int delta);

// Plugs in a joystick with 8 axes, 32 buttons and one hat; its id names it below.
int PlugJoystick(const std::string& name);
void UnplugJoystick(int id);
// value -32768..32767 over the device's whole travel.
void JoystickAxis(int id, DeviceAxis axis, int value);
void JoystickButton(int id, int button, bool down);
// Hundredths of a degree clockwise from up; -1 centred.
void JoystickHat(int id, int value);

// The input method's composition so far (UTF-16), and what it became.
void Compose(HWND window, const std::u16string& text);
void CommitComposition(HWND window, const std::u16string& text);
// The composition point the program last set, and how often it cancelled.
POINT CompositionPoint();
int CompositionCancels();

// Forgets device events, joysticks and the input method's record.
void ResetInput();

}  // namespace layer::headless
