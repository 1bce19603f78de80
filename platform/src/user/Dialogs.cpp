// Dialogs made from the program's templates, their default procedure and the
// modal loop.
#include <layer/host.h>
#include <layer/resources.h>

#include "Controls.h"
#include "UserState.h"

#include <map>

namespace user {
namespace {

// What the dialog manager remembers of one dialog, from CreateFromTemplate until WM_NCDESTROY.
// EndDialog sets ended and result, which RunModalLoop and RunDialog read.
struct DialogState {
  DialogMetrics metrics;
  std::vector<HWND> controls;  // template order
  bool ended = false;
  INT_PTR result = 0;
  int defaultId = 0;  // from DM_SETDEFID; 0: the first default push button
  HWND savedFocus = nullptr;
  HFONT font = nullptr;  // the template's, for the controls' text
};

std::mutex g_lock;
// A map's elements stay in place while others come and go, so the pointer from StateOf holds after
// the lock is released, until Forget erases that dialog. The lock guards the map, not the fields
// of a state.
std::map<HWND, DialogState> g_dialogs;

DialogState* StateOf(HWND dialog) {
  std::lock_guard guard(g_lock);
  auto it = g_dialogs.find(dialog);
  return it == g_dialogs.end() ? nullptr : &it->second;
}

void Forget(HWND dialog) {
  HFONT font = nullptr;
  {
    std::lock_guard guard(g_lock);
    auto it = g_dialogs.find(dialog);
    if (it == g_dialogs.end()) return;
    // Copied out before the entry goes, so that the font can be deleted outside the lock.
    font = it->second.font;
    g_dialogs.erase(it);
  }
  if (font != nullptr) DeleteObject(font);
}

}  // namespace

// Points to pixels at 96 dots per inch, rounded.
DialogMetrics MetricsFor(const layer::DialogResource& resource) {
  DialogMetrics metrics;
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points are 10.67 pixels and give 804 /
  // 72 = 11.
  metrics.fontHeight = (resource.pointSize * 96 + 36) / 72;
  metrics.baseY = metrics.fontHeight;
  // At least 1, since a base of 0 would make every width in the dialog 0.
  metrics.baseX = metrics.fontHeight > 1 ? metrics.fontHeight / 2 : 1;
  return metrics;
}

HFONT TemplateFont(const layer::DialogResource& resource) {
  const DialogMetrics metrics = MetricsFor(resource);
  // A negative height asks for the character height without internal leading, the same measure
  // that LineHeight returns.
  return CreateFontA(-metrics.fontHeight, 0, 0, 0, FW_NORMAL, resource.italic, FALSE, FALSE, resource.charSet,
                     0, 0, DEFAULT_QUALITY, 0, resource.fontFace ? resource.fontFace : "");
}

namespace {

// Converts the edges, not the sizes, so controls that touch in dialog units also touch in pixels.
// With baseX 6, x 1 and cx 1 the edges are 1 and 3, a width of 2, where converting cx alone would
// give 1.
RECT ToPixels(const DialogMetrics& metrics, int x, int y, int cx, int cy) {
  return RECT{x * metrics.baseX / 4, y * metrics.baseY / 8, (x + cx) * metrics.baseX / 4,
              (y + cy) * metrics.baseY / 8};
}

// Dialogs open in the middle of the desktop.
POINT CentredOrigin(int width, int height) {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  return POINT{desktop.left + (desktop.right - desktop.left - width) / 2,
               desktop.top + (desktop.bottom - desktop.top - height) / 2};
}

bool CreateControls(HWND dialog, const layer::DialogResource& resource, HINSTANCE instance) {
  // The dialog must already have its entry in g_dialogs, which CreateFromTemplate makes first.
  DialogState* state = StateOf(dialog);
  for (const layer::DialogItemResource& item : resource.items) {
    RECT rect = ToPixels(state->metrics, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowExA(item.exStyle, item.className, item.text, item.style | WS_CHILD, rect.left,
                                   rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
    // The caller destroys the dialog then, and the controls made so far go with it.
    if (control == nullptr) return false;
    state->controls.push_back(control);
  }
  return true;
}

HWND CreateFromTemplate(const layer::DialogResource& resource, HINSTANCE instance, DLGPROC proc,
                        LPARAM param) {
  // The dialog class and the control classes must exist before the first window is created.
  RegisterControlClasses();
  DialogMetrics metrics = MetricsFor(resource);
  RECT size = ToPixels(metrics, 0, 0, resource.cx, resource.cy);
  POINT origin = CentredOrigin(size.right, size.bottom);
  // Created hidden even if the template says WS_VISIBLE, so it does not show before its controls
  // exist and WM_INITDIALOG has run.
  HWND dialog =
      CreateWindowExA(resource.exStyle, "#32770", resource.title, resource.style & ~WS_VISIBLE, origin.x,
                      origin.y, size.right, size.bottom, nullptr, nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  {
    std::lock_guard guard(g_lock);
    // Entered before the controls are made: CreateControls needs the metrics, and FontOf finds the
    // dialog's font here.
    DialogState& state = g_dialogs[dialog];
    state.metrics = metrics;
    state.font = TemplateFont(resource);
  }
  if (!CreateControls(dialog, resource, instance)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  // Set only now, so messages sent while the controls are created go to DefDlgProcA and do not
  // reach the program's procedure before WM_INITDIALOG.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The program may have destroyed the dialog while handling WM_INITDIALOG.
  if (!IsWindow(dialog)) return nullptr;
  // A zero answer means that the program has placed the focus itself.
  if (focus && first != nullptr) SetFocus(first);
  if (resource.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

bool Ended(HWND dialog) {
  DialogState* state = StateOf(dialog);
  // A dialog without state has been destroyed, which also ends the modal loop.
  return state == nullptr || state->ended;
}

void RunModalLoop(HWND dialog) {
  MSG msg;
  while (IsWindow(dialog) && !Ended(dialog)) {
    // No window filter: the thread's other windows keep getting their messages while the dialog is
    // open.
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessageA has consumed WM_QUIT here, so it is posted again with its exit code for the
      // outer loop to end as well.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// The first control that says it is a default push button.
int DefaultButtonId(HWND dialog) {
  for (HWND control : ControlsInOrder(dialog)) {
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(control);
  }
  return 0;
}

LRESULT DefaultId(HWND dialog) {
  DialogState* state = StateOf(dialog);
  // An id set by DM_SETDEFID comes before the buttons' own styles.
  int id = state && state->defaultId ? state->defaultId : DefaultButtonId(dialog);
  return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

void RestoreFocus(HWND dialog) {
  DialogState* state = StateOf(dialog);
  // The saved control may have been destroyed since, or never set; then the first control in tab
  // order takes the focus.
  HWND target = state && IsChild(dialog, state->savedFocus) ? state->savedFocus : nullptr;
  if (target == nullptr) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target != nullptr) SetFocus(target);
}

void SaveFocus(HWND dialog) {
  DialogState* state = StateOf(dialog);
  HWND focus = GetFocus();
  // A focus outside the dialog is not remembered, so the last control saved stays.
  if (state && IsChild(dialog, focus)) state->savedFocus = focus;
}

// The dialog class's procedure: the program's dialog procedure first, then
// the default one. Answers other than WM_INITDIALOG's come from DWLP_MSGRESULT.
LRESULT CALLBACK DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  // The program's procedure does not see WM_NCDESTROY: if it answered that message, Forget would
  // not run and the state and the font would stay behind.
  if (proc != nullptr && message != WM_NCDESTROY) {
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (handled) return message == WM_INITDIALOG ? handled : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
  }
  return DefDlgProcA(dialog, message, wParam, lParam);
}

// The box stays above the top-level window of its owner.
void KeepAboveOwner(HWND dialog, HWND owner) {
  const layer::HostOps& host = layer::CurrentHost();
  // Climbs from the owner, which may be a child, to its top-level window. With a null owner, or a
  // host that lacks this operation, nothing happens.
  const Window* top = Find(owner);
  while (top != nullptr && top->parent != nullptr) top = Find(top->parent);
  if (host.KeepSurfaceAbove != nullptr && top != nullptr && top->handle != dialog)
    host.KeepSurfaceAbove(dialog, top->handle);
}

}  // namespace

INT_PTR RunDialog(const layer::DialogResource& resource, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param) {
  HWND dialog = CreateFromTemplate(resource, instance, proc, param);
  if (dialog == nullptr) return -1;
  KeepAboveOwner(dialog, owner);
  // EnableWindow returns nonzero if the window was already disabled. Only an owner disabled by
  // this call is enabled again, so a nested dialog does not wake an owner that an outer one holds
  // disabled.
  bool disabledOwner = owner != nullptr && !EnableWindow(owner, FALSE);
  // A dialog ended while it initialised never shows.
  if (!Ended(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  RunModalLoop(dialog);
  DialogState* state = StateOf(dialog);
  // Read before DestroyWindow, which erases the state. A dialog destroyed without EndDialog gives
  // 0.
  INT_PTR result = state ? state->result : 0;
  // Enabled before the dialog goes, because a disabled owner could not be activated in its place.
  if (disabledOwner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

DialogMetrics MetricsOf(HWND control) {
  DialogState* state = StateOf(GetParent(control));
  return state ? state->metrics : DialogMetrics{};
}

// The dialog owns its font and Forget deletes it, so callers must not delete it or keep it beyond
// the dialog's life.
HFONT FontOf(HWND control) {
  DialogState* state = StateOf(GetParent(control));
  return state && state->font ? state->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::vector<HWND> ControlsInOrder(HWND parent) {
  if (DialogState* state = StateOf(parent)) {
    std::vector<HWND> alive;
    for (HWND control : state->controls) {
      // Controls destroyed since creation stay in the list, so they are left out here.
      if (IsWindow(control)) alive.push_back(control);
    }
    return alive;
  }
  const Window* window = Find(parent);
  if (window == nullptr) return {};
  // The children are read from back to front to get the order of creation.
  return std::vector<HWND>(window->children.rbegin(), window->children.rend());
}

void RegisterDialogClass() {
  WNDCLASSEXA dialogClass{};
  dialogClass.cbSize = sizeof dialogClass;
  dialogClass.style = CS_GLOBALCLASS;
  dialogClass.lpfnWndProc = DialogWindowProc;
  // Room for the DWLP_ slots, where the dialog procedure and its message result are kept.
  dialogClass.cbWndExtra = DLGWINDOWEXTRA;
  // A class brush can be a system colour's index plus one; the one keeps index 0 apart from a null
  // brush.
  dialogClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  dialogClass.lpszClassName = "#32770";
  RegisterClassExA(&dialogClass);
}

}  // namespace user

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND, DLGPROC proc, LPARAM param) {
  const layer::DialogResource* resource = layer::FindDialog(instance, templateName);
  if (resource == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Returns as soon as the dialog exists. Tab, Enter and Escape then work only if the caller's
  // message loop uses IsDialogMessageA.
  return user::CreateFromTemplate(*resource, instance, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const layer::DialogResource* resource = layer::FindDialog(instance, templateName);
  if (resource == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return user::RunDialog(*resource, instance, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  user::DialogState* state = user::StateOf(dialog);
  if (state == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only marks the dialog as ended: the window lives until the modal loop notices and RunDialog
  // destroys it, so the caller's procedure can finish its work.
  state->ended = true;
  state->result = result;
  // Wakes a modal loop that waits for input.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts as a click on Cancel and does not destroy the window, so the program's
      // procedure decides. With a disabled Cancel button nothing happens.
      if (cancel == nullptr || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID:
      return user::DefaultId(dialog);
    case DM_SETDEFID:
      // Storing 0 goes back to the first default push button.
      if (user::DialogState* state = user::StateOf(dialog)) state->defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_SETFOCUS:
      user::RestoreFocus(dialog);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Remembers the focused control so that the next activation returns to it.
        user::SaveFocus(dialog);
      } else {
        user::RestoreFocus(dialog);
      }
      return 0;
    case WM_NCDESTROY:
      user::Forget(dialog);
      return 0;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

// The corners go in as dialog units and come out as pixels: with baseX 6 and baseY 12, {4, 8, 54,
// 22} becomes {6, 12, 81, 33}.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  user::DialogState* state = user::StateOf(dialog);
  if (state == nullptr || rect == nullptr) return FALSE;
  *rect = user::ToPixels(state->metrics, rect->left, rect->top, rect->right - rect->left,
                         rect->bottom - rect->top);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  const user::Window* window = user::Require(dialog);
  if (window == nullptr) return nullptr;
  // Searches direct children only; if an id occurs twice, the first in this list wins.
  for (HWND child : window->children) {
    const user::Window* control = user::Find(child);
    if (control && static_cast<int>(control->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferSize) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    // The caller gets an empty string instead of whatever the buffer held before.
    if (buffer && bufferSize > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, buffer, bufferSize));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gives 0, which a control may also answer; GetDlgItem's last error tells the
  // two apart.
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  // A missing button counts as unchecked, since the 0 returned for it equals BST_UNCHECKED.
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}
