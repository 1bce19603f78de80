/*
 * Joins window events and input-method callbacks to the text box that holds the text, caret and
 * selection. Gaining the focus or pressing in the text area starts editing; losing the focus or
 * being destroyed stops it. Characters come through OnChar and are filtered before TypeChar
 * inserts them, while OnKey handles caret movement, deletion, clipboard shortcuts and the
 * notifications to the owner. A pending completion is accepted or dropped before the text or caret
 * changes under it. The text area is kept in screen coordinates, so it is laid out again after a
 * move, a resize or a font change.
 */
#include "CGWEditCtrl.h"

#include "CGWFonts.h"
#include "CGWPtInRect.h"
#include "CGWUISystem.h"
#include "CGameInterfaceCl.h"

#include <Win_CWindowsIme.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kDefaultLimit = 256;
constexpr uint32_t kBackColor = 0x00808080;
constexpr int kPlainFontHeight = 12;
constexpr uint32_t kShiftTab = 0x10;
// Bit 30 of a key message's lParam is set when the key was already down, which marks auto-repeat.
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;

// A clipboard shortcut: a key-down whose virtual key plus 0x20 is the character, with the modifier held.
struct Shortcut {
  char16_t ch;
  int modifier;
  bool asOfMessage;  // the modifier as the message saw it, else as it is now
  void (CGWTextEditBox::*action)();
};
const Shortcut kShortcuts[] = {
    {u'c', VK_CONTROL, true, &CGWTextEditBox::Copy},
    {u'x', VK_CONTROL, false, &CGWTextEditBox::Cut},
    {u'v', VK_CONTROL, false, &CGWTextEditBox::Paste},
};
constexpr char16_t kCompletionChar = u' ';  // with Ctrl

bool Held(int vk, bool asOfMessage) {
  if (vk == 0) return true;
  // Both calls set the high bit of a SHORT while the key is down, so a held key reads as negative.
  return (asOfMessage ? GetKeyState(vk) : GetAsyncKeyState(vk)) < 0;
}

}  // namespace

bool CGWEditCtrl::PreCreateWindow(CGWCreateParams* params) {
  m_bAlphaOnly = (params->m_dwExStyle & GWES_EX_ALPHAONLY) != 0;
  m_bDigitOnly = (params->m_dwExStyle & GWES_EX_DIGITONLY) != 0;
  m_bNoIME = (params->m_dwExStyle & GWES_EX_NOIME) != 0;
  return true;
}

int CGWEditCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  qvk::CNWindowsIME* ime = g_pGameInterface != nullptr ? g_pGameInterface->m_pWindowsIME : nullptr;
  InitBox(ime, GetWindowFont());
  // PreCreateWindow copies three of the flags but not the password bit; this call takes that one
  // over at creation.
  SetExStyle(GetExStyle());
  LayoutTextArea();
  SetLimitText(kDefaultLimit);
  SetBackColor(kBackColor);
  ClampCaret();
  return GW_RESULT_HANDLED;
}

void CGWEditCtrl::SetExStyle(uint32_t exStyle) {
  m_bAlphaOnly = (exStyle & GWES_EX_ALPHAONLY) != 0;
  m_bDigitOnly = (exStyle & GWES_EX_DIGITONLY) != 0;
  m_bNoIME = (exStyle & GWES_EX_NOIME) != 0;
  m_bPassword = (exStyle & GWES_EX_PASSWORD) != 0;
  RefreshDisplay();
  CGWBase::SetExStyle(exStyle);
}

qvk::CNFont* CGWEditCtrl::SetEditFont(uint32_t fontID) {
  SetFont(GWFontOf(fontID));
  LayoutTextArea();
  return m_pFont;
}

void CGWEditCtrl::LayoutTextArea() {
  const RECT& client = ClientRectScreen();
  const int height = m_pFont != nullptr ? m_pFont->GetPixelHeight() : kPlainFontHeight;
  // Centres one line: a client area from 100 to 120 and a 12-pixel font give 104 to 116. A font
  // taller than the client area sticks out equally above and below.
  const LONG top = client.top + (client.bottom - client.top - height) / 2;
  m_rcText = {client.left + m_nMarginLeft, top, client.right - m_nMarginRight, top + height};
}

int CGWEditCtrl::OnDestroy() {
  // Editing ends while the input method and font pointers are still set; once the font is null,
  // OnImeState returns at once.
  StopEditing();
  m_bCaretOn = false;
  m_pIME = nullptr;
  m_pFont = nullptr;
  return CGWBase::OnDestroy();
}

int CGWEditCtrl::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  AfterMove();
  return r;
}

int CGWEditCtrl::OnMoveTo(int x, int y) {
  const int r = CGWBase::OnMoveTo(x, y);
  AfterMove();
  return r;
}

void CGWEditCtrl::AfterMove() {
  // The layout comes first, since the caret and scroll steps have to work with the new text area.
  LayoutTextArea();
  ClampCaret();
  ScrollAndMoveIME();
}

// ---- focus ----

int CGWEditCtrl::QueryKillFocus(CGWBase* next) {
  const bool noQuery = GetUISystem() != nullptr && GetUISystem()->m_bFocusNoQuery;
  // Control type 5 is what this class itself reports, so the focus may pass to another edit or to
  // nothing, but a click on another kind of control leaves it here unless the UI system has
  // switched the query off.
  if (next == nullptr || noQuery || next->GetControlType() == 5) return GW_RESULT_HANDLED;
  return GW_RESULT_FAIL;
}

int CGWEditCtrl::OnSetFocus(CGWBase* previous) {
  const int r = CGWBase::OnSetFocus(previous);
  StartEditing();
  if (GetExStyle() & GWES_EX_FOCUSSELALL) SelectAll();
  return r;
}

int CGWEditCtrl::OnKillFocus(CGWBase* next) {
  const int r = CGWBase::OnKillFocus(next);
  StopEditing();
  if (GetExStyle() & GWES_EX_KILLSELCLEAR) ClearSel();
  // The owner can be on its way out when the focus leaves, so it is notified only while it is
  // still created.
  if (GetOwner() != nullptr && GetOwner()->IsCreated()) PostNotify(GetOwner(), GWEN_KILLFOCUS, 0, 0, 0, this);
  return r;
}

void CGWEditCtrl::SelectAll() {
  if (GetLength() == 0) {
    ClearSel();
    m_nCaret = 0;
    return;
  }
  SetSel(0, -1);
}

// ---- mouse ----

bool CGWEditCtrl::InTextArea(int clientX, int clientY, POINT* screen) const {
  *screen = {clientX, clientY};
  ClientToScreen(screen);
  return GWPtInRect(m_rcText, *screen);
}

int CGWEditCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  POINT screen;
  // The press is begun only for a point inside the text area; a click on the margin, or a press
  // that can't begin, goes to the base class.
  if (!InTextArea(x, y, &screen) || !m_Press.Begin(this, buttons))
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  StartEditing();
  // The anchor stays fixed for the whole drag, and OnMouseMove selects from it to the character
  // under the mouse.
  m_nAnchor = CharFromPoint(screen.x, screen.y, true);
  SetSel(m_nAnchor, m_nAnchor);
  m_ptPress = {x, y};
  return GW_RESULT_HANDLED;
}

int CGWEditCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  // The button state alone is not enough: the press must have begun in this edit and the capture
  // must still be its own.
  if ((keys & kLeftButton) && m_Press.IsHeld() && CGWPressCapture::Holds(this)) {
    POINT screen{x, y};
    ClientToScreen(&screen);
    const int index = CharFromPoint(screen.x, screen.y, false);
    // A negative index means no character was hit, and the selection stays as it was.
    if (index >= 0) SetSel(m_nAnchor, index);
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWEditCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  m_Press.End(this, buttons);
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

int CGWEditCtrl::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  POINT screen;
  if (!(buttons & kLeftButton) || !InTextArea(x, y, &screen))
    return CGWBase::OnButtonDblClk(buttons, keys, x, y);
  StartEditing();
  SelectAll();
  return GW_RESULT_HANDLED;
}

void CGWEditCtrl::OnCaptureLost(CGWBase* window) {
  // Without this, a later move with the button down could still be taken for part of the old drag.
  m_Press.Drop();
  CGWBase::OnCaptureLost(window);
}

// ---- text ----

int CGWEditCtrl::SetWindowText(const char16_t* text) {
  // Both bases get the text, but typing changes the box's copy, which is why GetWindowText reads
  // m_Text.
  CGWTextEditBox::SetText(text);
  return CGWBase::SetWindowText(text);
}

int CGWEditCtrl::GetWindowText(char16_t* buf, int max) {
  if (buf == nullptr || max <= 0) return 0;
  // One place is kept for the terminator: with max 8, a text of 10 characters is cut to 7.
  const int n = std::min(GetLength(), max - 1);
  std::copy_n(m_Text.c_str(), n, buf);
  buf[n] = 0;
  return n;
}

void CGWEditCtrl::DeleteBackward() {
  if (GetLength() == 0) return;
  DropCompletion();
  if (HasSelection()) {
    DeleteSelection();
  } else if (m_nCaret > 0) {
    RemoveAtCaret(true);
  }
}

void CGWEditCtrl::DeleteForward() {
  DropCompletion();
  if (HasSelection()) {
    DeleteSelection();
  } else if (m_nCaret < GetLength()) {
    RemoveAtCaret(false);
  }
}

bool CGWEditCtrl::Typable(char16_t ch) const {
  // Drops control characters, such as the 3 that Windows makes of Ctrl+C; shortcuts are handled by
  // key in OnKey.
  if (ch < 0x20) return false;
  if (m_bDigitOnly && !(ch >= u'0' && ch <= u'9')) return false;
  if (m_bAlphaOnly && !((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'))) return false;
  return true;
}

void CGWEditCtrl::OnChar(char16_t ch, uint32_t, LPARAM) {
  // Tested before Typable, which would reject 8 as a control character.
  if (ch == 8) return DeleteBackward();
  if (!Typable(ch)) return;
  if (m_pComplement.Get() != nullptr && ch == kCompletionChar && Held(VK_CONTROL, true) && m_bShortcuts &&
      !HasSelection()) {
    return RequestCompletion();
  }
  // The proposed text becomes part of the entry first, so the new character follows it.
  if (HasCompletion()) AcceptCompletion();
  TypeChar(ch);
}

void CGWEditCtrl::TypeChar(char16_t ch) {
  // The halves of a pair outside the basic plane come one by one: a first half
  // needs room for both, a second half only follows its first.
  const bool high = IsHighSurrogate(ch);
  if (IsLowSurrogate(ch) && (m_nCaret == 0 || !IsHighSurrogate(m_Text[size_t(m_nCaret) - 1]))) return;
  if (HasSelection()) {
    ReplaceSel(&ch, 1);
  } else {
    // The limit counts the terminator: with 256 and a length of 254 there is room for 1, enough
    // for a plain character but not for a first half, which needs 2.
    const int room = m_nLimit - 1 - GetLength();
    if (room < (high ? 2 : 1)) return;
    m_Text.insert(size_t(m_nCaret), 1, ch);
    ++m_nCaret;
    RefreshDisplay();
  }
  ScrollToCaret();
}

void CGWEditCtrl::OnKey(WPARAM vk, LPARAM keyData) {
  const bool firstPress = (keyData & kKeyWasDown) == 0;
  const bool shift = Held(VK_SHIFT, true);
  if (vk == VK_TAB) {
    if (GetOwner() != nullptr) PostNotify(GetOwner(), GWEN_TAB, shift ? kShiftTab : 0, 0, 0, this);
  } else if ((vk == VK_RETURN || vk == VK_ESCAPE) && m_bEditing && firstPress) {
    if (!HasCompletion()) {
      NotifyOwner(vk == VK_RETURN ? GWEN_RETURN : GWEN_ESCAPE, static_cast<uintptr_t>(GetLength()),
                  reinterpret_cast<uintptr_t>(this));
    } else if (vk == VK_RETURN) {
      AcceptCompletion();
    } else {
      DropCompletion();
    }
  } else if (vk == VK_DELETE) {
    DeleteForward();
  } else {
    MoveCaret(vk, shift);
  }
  // m_bShortcuts is off during a composition, so the history keys and clipboard shortcuts stay
  // quiet while the input method is using the keyboard.
  if (m_bEditing && m_bShortcuts && (vk == m_nHistPrevKey || vk == m_nHistNextKey))
    NotifyOwner(vk == m_nHistPrevKey ? GWEN_HISTPREV : GWEN_HISTNEXT, 0, reinterpret_cast<uintptr_t>(this));
  if (m_bShortcuts) RunShortcut(vk);
}

void CGWEditCtrl::NotifyOwner(uint32_t code, uintptr_t a, uintptr_t c) {
  PostNotify(GetOwner(), code, a, 0, c, this);
}

bool CGWEditCtrl::MoveCaret(WPARAM vk, bool shift) {
  if (vk == VK_HOME || vk == VK_END) {
    DropCompletion();
    const int target = vk == VK_HOME ? 0 : GetLength();
    if (shift) {
      // Keeps the selection's start and moves its end: with the caret at 4 and a length of 9,
      // Shift+End selects 4 to 9.
      SetSel(HasSelection() ? m_nSelStart : m_nCaret, target);
    } else {
      m_nCaret = target;
      ClearSel();
    }
  } else if (vk == VK_LEFT || vk == VK_RIGHT) {
    // Left, or either arrow with Shift, discards a completion; plain Right accepts it below,
    // unless a selection is there to clear.
    if (vk == VK_LEFT || shift) DropCompletion();
    if (shift) {
      Extend(vk == VK_LEFT);
    } else if (HasSelection()) {
      // With a selection, a plain arrow only removes it and takes no step of its own.
      ClearSel();
    } else if (vk == VK_LEFT) {
      m_nCaret = StepLeft(m_nCaret);
    } else {
      if (HasCompletion()) AcceptCompletion();
      m_nCaret = StepRight(m_nCaret);
    }
  } else {
    return false;
  }
  ScrollToCaret();
  return true;
}

void CGWEditCtrl::Extend(bool left) {
  const int start = HasSelection() ? m_nSelStart : m_nCaret;
  const int end = HasSelection() ? m_nSelEnd : m_nCaret;
  // With no selection and the caret at 3, Shift+Right before a plain character asks for 3 to 4.
  SetSel(start, left ? StepLeft(end) : StepRight(end));
}

void CGWEditCtrl::RunShortcut(WPARAM vk) {
  for (const Shortcut& s : kShortcuts) {
    // Virtual keys of letters are the capitals, so C (0x43) plus 0x20 gives 'c' (0x63).
    if (static_cast<char16_t>(vk + 0x20) != s.ch || !Held(s.modifier, s.asOfMessage)) continue;
    (this->*s.action)();
    if (s.action == &CGWTextEditBox::Paste) ScrollToCaret();
    return;
  }
}

void CGWEditCtrl::OnImeResult(const char16_t* text, int length) {
  ReplaceSel(text, length);
  ScrollAndMoveIME();
}

void CGWEditCtrl::OnImeState(int event) {
  if (m_pFont == nullptr) return;
  // The mark of a finished composition lasts only until the next event.
  m_bCompEnded = false;
  switch (event) {
    case qvk::CNWindowsIME::kStateCompositionStart:
      ScrollAndMoveIME();
      m_bShortcuts = false;
      break;
    case qvk::CNWindowsIME::kStateCompositionEnd:
      m_bCompEnded = true;
      m_bShortcuts = true;
      break;
    case qvk::CNWindowsIME::kStateOpened:
      // An edit that refuses the input method closes it at once and leaves m_bIMEOpen untouched.
      if (m_bNoIME || m_bDigitOnly) {
        if (m_pIME != nullptr) m_pIME->Activate(true, false, true);  // closed again
        break;
      }
      m_bIMEOpen = true;
      ScrollToCaret();
      break;
    case qvk::CNWindowsIME::kStateClosed:
      // A composition still under way is cancelled, so its unfinished text does not outlive the
      // closed input method.
      if (m_pIME != nullptr) m_pIME->CancelComposition();
      m_bIMEOpen = false;
      break;
    default:
      break;
  }
}
