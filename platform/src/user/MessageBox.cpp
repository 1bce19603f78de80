// Message boxes: the buttons a box type offers, its default button, and the
// host that shows it.
#include <layer/host.h>

#include "UserState.h"

namespace {

std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
  }
  return {IDOK};
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (owner != nullptr && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  layer::MessageBoxRequest request;
  request.owner = owner;
  request.text = text ? text : "";
  request.caption = caption ? caption : "Error";
  request.type = type;
  request.buttons = ButtonsOf(type);
  int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
  request.defaultIndex = defaultIndex < static_cast<int>(request.buttons.size()) ? defaultIndex : 0;
  return layer::CurrentHost().MessageBox(request);
}
