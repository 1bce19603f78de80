// A message box as a dialog of the layer's own, for hosts that have no boxes
// of their own: the text, then a row of buttons, sized to what they hold.
#include "ControlPaint.h"
#include "Controls.h"

#include <algorithm>

namespace user {
namespace {

// Pixel sizes; ShowMessageDialog lays the box out in these and converts to dialog units only when
// it fills in the resource.
constexpr LONG kMargin = 11;
constexpr LONG kButtonHeight = 23;
constexpr LONG kButtonMinimum = 75;
constexpr LONG kButtonPadding = 16;
constexpr LONG kButtonGap = 6;

// The layer's proportional Japanese face, 9 points.
constexpr char kFace[] = "IPAPGothic";
constexpr WORD kPointSize = 9;
constexpr BYTE kJapaneseCharSet = 128;

// What BoxProc needs while the dialog runs. It is a local of ShowMessageDialog and travels as the
// LPARAM of RunDialog.
struct Box {
  const layer::MessageBoxRequest* request;
  int escape;  // the answer Escape and the close box give; -1: none
};

// Escape gives Cancel, or No, or the only button.
int EscapeAnswer(const std::vector<int>& buttons) {
  for (int id : {IDCANCEL, IDNO}) {
    if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) return id;
  }
  // Abort/Retry/Ignore has neither Cancel nor No and three buttons, so it gives -1 and Escape
  // leaves the box open.
  return buttons.size() == 1 ? buttons[0] : -1;
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const auto* box = reinterpret_cast<const Box*>(lParam);
    // A button's control id is its answer, so the default index leads to the control through the
    // button list. FALSE tells the dialog code that the focus is already set.
    SetFocus(GetDlgItem(dialog, box->request->buttons[static_cast<size_t>(box->request->defaultIndex)]));
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  const auto* box = reinterpret_cast<const Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
  const int id = LOWORD(wParam);
  const std::vector<int>& buttons = box->request->buttons;
  if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) {
    EndDialog(dialog, id);
  } else if (id == IDCANCEL && box->escape >= 0) {
    // Reached only when the box has no Cancel button: in a Yes/No box the cancel command ends the
    // dialog with IDNO.
    EndDialog(dialog, box->escape);
  }
  return TRUE;
}

// Pixels to dialog units, rounded up so that nothing is cut.
short Units(LONG pixels, int base, int units) {
  // With a base of 6 and 4 units, 11 pixels give (44 + 5) / 6 = 8 units, where plain division
  // would give 7.
  return static_cast<short>((pixels * units + base - 1) / base);
}

}  // namespace

int ShowMessageDialog(const layer::MessageBoxRequest& request) {
  layer::DialogResource resource{0,
                                 request.caption.c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                 0,
                                 0,
                                 0,
                                 kFace,
                                 kPointSize,
                                 FALSE,
                                 kJapaneseCharSet,
                                 {}};
  // The resource has no size or items yet; its font fields are enough to measure the text in the
  // face the dialog will use.
  const DialogMetrics metrics = MetricsFor(resource);
  HFONT font = TemplateFont(resource);
  HDC measure = CreateCompatibleDC(nullptr);
  SelectObject(measure, font);
  const SIZE text = LabelSize(measure, request.text, kLabelNoPrefix);
  // Every button gets the width of the widest label plus padding, but at least the minimum.
  LONG buttonWidth = kButtonMinimum;
  for (const std::string& label : request.labels)
    buttonWidth = std::max(buttonWidth, LabelSize(measure, label).cx + kButtonPadding);
  // The DC goes first because the font is still selected into it.
  DeleteDC(measure);
  DeleteObject(font);

  const LONG count = static_cast<LONG>(request.buttons.size());
  // Two buttons of 75 make a row of 2 * 75 + 6 = 156; with a text 100 wide the box is max(104,
  // 156) + 22 = 178, and the row starts at (178 - 156) / 2 = 11.
  const LONG row = count * buttonWidth + (count - 1) * kButtonGap;
  const LONG width = std::max(text.cx + 4, row) + 2 * kMargin;
  const LONG buttonTop = 2 * kMargin + text.cy;
  auto x = [&](LONG pixels) { return Units(pixels, metrics.baseX, 4); };
  auto y = [&](LONG pixels) { return Units(pixels, metrics.baseY, 8); };
  std::vector<layer::DialogItemResource> items;
  // SS_NOPREFIX matches the kLabelNoPrefix used in measuring, so an '&' in the text is shown and
  // counted alike.
  items.push_back({-1, "STATIC", request.text.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, x(kMargin),
                   y(kMargin), x(text.cx + 4), y(text.cy)});
  for (LONG i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(i);
    const DWORD kind = static_cast<int>(at) == request.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    items.push_back({request.buttons[at], "BUTTON", request.labels[at].c_str(),
                     static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP) | kind, 0,
                     x((width - row) / 2 + i * (buttonWidth + kButtonGap)), y(buttonTop), x(buttonWidth),
                     y(kButtonHeight)});
  }
  resource.cx = x(width);
  resource.cy = y(buttonTop + kButtonHeight + kMargin);
  resource.items = items;
  Box box{&request, EscapeAnswer(request.buttons)};
  const INT_PTR answer = RunDialog(resource, nullptr, request.owner, BoxProc, reinterpret_cast<LPARAM>(&box));
  // A failed dialog's zero or negative result becomes 0, the failure value of MessageBoxA.
  return answer > 0 ? static_cast<int>(answer) : 0;
}

}  // namespace user
