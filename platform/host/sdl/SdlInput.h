// The SDL host's input devices and input method: device events are watched as
// SDL queues them, so window messages and devices each see every event.
#pragma once

#include <layer/host.h>

#include <SDL.h>

#include <string>

namespace layer::sdl {

bool OpenInputDevices();
void CloseInputDevices();
bool PollDeviceEvent(DeviceEvent* event);
void SetCompositionPoint(HWND window, int x, int y);
void CancelComposition();

// SDL's text editing and text input as host events: a composition, its
// result, or plain typed text. The window is already set; text is the
// event's text in code page 932.
bool TranslateText(const SDL_Event& in, std::string text, HostEvent* out);

}  // namespace layer::sdl
