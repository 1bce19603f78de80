// Message boxes: the buttons a box type offers, their labels, its default
// button, and the host that shows it.
#include <layer/host.h>

#include "../kernel/CodePage.h"
#include "Controls.h"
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

// The labels a Japanese system puts on the buttons, as the box texts around
// them are Japanese; '&' marks the access key.
const char16_t* LabelOf(int id) {
  switch (id) {
    case IDCANCEL:
      return u"キャンセル";
    case IDABORT:
      return u"中止(&A)";
    case IDRETRY:
      return u"再試行(&R)";
    case IDIGNORE:
      return u"無視(&I)";
    case IDYES:
      return u"はい(&Y)";
    case IDNO:
      return u"いいえ(&N)";
    case IDTRYAGAIN:
      return u"再実行(&T)";
    case IDCONTINUE:
      return u"続行(&C)";
  }
  return u"OK";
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
  for (int id : request.buttons) request.labels.push_back(kernel::Utf16ToCp932(LabelOf(id)));
  int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
  request.defaultIndex = defaultIndex < static_cast<int>(request.buttons.size()) ? defaultIndex : 0;
  const layer::HostOps& host = layer::CurrentHost();
  return host.MessageBox ? host.MessageBox(request) : user::ShowMessageDialog(request);
}
