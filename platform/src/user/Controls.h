// What the dialog manager and the standard controls share. Used by the files
// of src/user only.
#pragma once

#include <layer/host.h>
#include <layer/resources.h>
#include <win32.h>

#include <string>
#include <vector>

namespace user {

// The font metrics a dialog's template gives its controls, in pixels.
struct DialogMetrics {
  int baseX = 6;  // dialog base units: 4 horizontal and 8 vertical dialog units
  int baseY = 12;
  int fontHeight = 12;
};

// The pixel metrics and the font a template gives its dialog.
DialogMetrics MetricsFor(const layer::DialogResource& resource);
HFONT TemplateFont(const layer::DialogResource& resource);
// Runs a modal dialog made from the template (DialogBoxParamA's work): its
// result, or -1 when it could not be made.
INT_PTR RunDialog(const layer::DialogResource& resource, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param);
// Shows a message box as a modal dialog of the layer's own; the button
// chosen, or 0 when the dialog could not be made.
int ShowMessageDialog(const layer::MessageBoxRequest& request);
// The metrics of the dialog a control lives in (the defaults outside dialogs).
DialogMetrics MetricsOf(HWND control);
// The font of the dialog a control lives in (the stock font outside dialogs).
HFONT FontOf(HWND control);
// A window's children in tab order: a dialog's controls in template order,
// other windows' children in creation order.
std::vector<HWND> ControlsInOrder(HWND parent);

// Registers "BUTTON", "EDIT", "STATIC" and "COMBOBOX" once for the process.
void RegisterControlClasses();
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with the control's id and the code to its parent.
void NotifyParent(HWND control, WORD code);
// The window's text as DefWindowProcA keeps it.
std::string TextOf(HWND window);
// A position moved back so that it does not split a double-byte character.
size_t CharacterBoundary(const std::string& text, size_t position);
// Puts code page 932 text on the clipboard as CF_TEXT; false when the
// clipboard cannot be opened or the memory not allocated.
bool CopyToClipboard(HWND owner, const std::string& text);

// A control's state behind its window's first extra bytes: made at
// WM_NCCREATE, freed at WM_NCDESTROY; handle gets every other message.
template <class State>
LRESULT WithState(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT (*handle)(HWND, State&, UINT, WPARAM, LPARAM)) {
  if (message == WM_NCCREATE) SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(new State{}));
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, 0, 0);
    delete state;
    return 0;
  }
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return handle(window, *state, message, wParam, lParam);
}

}  // namespace user
