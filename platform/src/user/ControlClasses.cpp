// The dialog class and the standard control classes, registered once for
// every module of the process.
#include "Controls.h"

#include <mutex>

namespace user {

void RegisterDialogClass();

namespace {

void RegisterControl(LPCSTR name, WNDPROC proc, UINT style) {
  WNDCLASSEXA control{};
  // RegisterClassExA checks this size, so it has to be set before the call.
  control.cbSize = sizeof control;
  control.style = style | CS_GLOBALCLASS;
  control.lpfnWndProc = proc;
  // Room for the one pointer that WithState keeps at offset 0 of the extra bytes.
  control.cbWndExtra = sizeof(LONG_PTR);
  control.lpszClassName = name;
  RegisterClassExA(&control);
}

}  // namespace

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  // Sent rather than posted: the parent has dealt with the notification when this returns, and may
  // have destroyed the control meanwhile.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

void RegisterControlClasses() {
  static std::once_flag once;
  // Threads that arrive during the first call wait here until all the classes are registered.
  std::call_once(once, [] {
    RegisterDialogClass();
    RegisterControl("BUTTON", ButtonProc, CS_DBLCLKS);
    RegisterControl("EDIT", EditProc, CS_DBLCLKS);
    RegisterControl("STATIC", StaticProc, 0);
    RegisterControl("COMBOBOX", ComboBoxProc, CS_DBLCLKS);
  });
}

}  // namespace user
