// Between the user component's input and the input method.
#pragma once

#include <layer/host.h>

namespace imm {

// A composition or its result from the host, for the window with the focus.
void OnHostComposition(HWND target, const layer::HostEvent& event);
// Forgets the window's context association (the window is being destroyed).
void ForgetWindow(HWND window);
// The default handling of WM_IME_COMPOSITION and WM_IME_CHAR.
void DefaultImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace imm
