/*
 * Keeps the text of a one-line edit together with its caret, selection and first visible
 * character, all held as UTF-16 indexes into it. Edits go mainly through ReplaceSel and
 * RemoveAtCaret, which change m_Text and then rebuild m_Display, the string that is measured. The
 * two strings must have equal length, or widths and caret positions no longer match. While the box
 * is editing, the input method's callbacks run through the thunks into the virtual handlers of the
 * derived class.
 */
#include "CGWTextEditBox.h"

#include "CGWPtInRect.h"

#include <Bas_GNStr.h>
#include <Sys_CNTextComplement.h>
#include <Sys_NClipboard.h>
#include <Win_CWindowsIme.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCompletionMax = 256;
constexpr int kScrollBackMax = 8;  // characters shown left of the caret when scrolling back

// The user value is the box's own address, stored by StartEditing.
CGWTextEditBox* Box(uintptr_t user) {
  return reinterpret_cast<CGWTextEditBox*>(user);
}
void CharThunk(char16_t ch, uint32_t repeat, LPARAM keyData, uintptr_t user) {
  Box(user)->OnChar(ch, repeat, keyData);
}
void KeyThunk(WPARAM vk, LPARAM keyData, uintptr_t user) {
  Box(user)->OnKey(vk, keyData);
}
void ResultThunk(const char16_t* text, int32_t length, uintptr_t user) {
  Box(user)->OnImeResult(text, length);
}
void StateThunk(int32_t event, uintptr_t user) {
  Box(user)->OnImeState(event);
}

// The clipboard's text (code page 932) as wide text; empty when there is none.
std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
      // The length is bounded by the block's size, so a block without a terminator is not read
      // past its end.
      text = qvk::NToWString(std::string(bytes, strnlen(bytes, GlobalSize(block))));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

// The input method holds this box's address while editing, so the callbacks must be gone before
// the object is.
CGWTextEditBox::~CGWTextEditBox() {
  StopEditing();
}

void CGWTextEditBox::InitBox(qvk::CNWindowsIME* ime, qvk::CNFont* font) {
  m_pIME = ime;
  m_pFont = font;
  m_Text.clear();
  ClearSel();
  m_nCaret = m_nFirstVisible = 0;
  RefreshDisplay();
}

// If the cut falls between the halves of a pair, the first half goes too: a letter followed by a
// pair, cut to 2, gives 1.
int CGWTextEditBox::WholeChars(const char16_t* text, int n) {
  if (n > 0 && IsHighSurrogate(text[n - 1])) --n;
  return n;
}

void CGWTextEditBox::SetText(const char16_t* text) {
  if (text == nullptr) return;
  const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
  // The limit includes the terminator, so a limit of 11 keeps 10 characters. It starts at 0, and a
  // box takes no text until SetLimitText has run.
  m_Text.assign(text, static_cast<size_t>(WholeChars(text, std::min(length, std::max(m_nLimit - 1, 0)))));
  RefreshDisplay();
  ClearSel();
  m_nCaret = GetLength();
}

void CGWTextEditBox::SetLimitText(int n) {
  m_nLimit = std::max(n, 1);
  // The minimum with the present length means this can shorten the text but never pad it.
  m_Text.resize(static_cast<size_t>(WholeChars(m_Text.c_str(), std::min(GetLength(), m_nLimit - 1))));
  RefreshDisplay();
  ClampCaret();
}

void CGWTextEditBox::Clear() {
  DeleteSelection();
  m_Text.clear();
  RefreshDisplay();
  ClearSel();
  m_nCaret = 0;
  ScrollAndMoveIME();
}

// A negative end means the end of the text: (0, -1) on five characters selects all and puts the
// caret at 5. A negative start drops the selection and leaves the caret; equal values just move
// it. A start past the text changes nothing.
void CGWTextEditBox::SetSel(int start, int end) {
  if (start < 0) {
    ClearSel();
    return;
  }
  if (end < 0) end = GetLength();
  if (start == end) {
    ClearSel();
  } else if (start > GetLength()) {
    return;
  } else {
    // An end past the text is held at its end: the selection never reaches outside the text.
    m_nSelStart = start;
    m_nSelEnd = std::min(end, GetLength());
  }
  m_nCaret = std::min(end, GetLength());
}

void CGWTextEditBox::ClampCaret() {
  m_nCaret = std::clamp(m_nCaret, 0, GetLength());
}

// The selection goes first, so its room counts as free. With a limit of 11, ten characters and
// four of them selected, six new ones are cut to four. Null text only deletes. Scrolling is left
// to the caller.
void CGWTextEditBox::ReplaceSel(const char16_t* text, int count) {
  if (HasSelection()) {
    // Both ends are held to the text, since SetLimitText may have shortened it under the
    // selection.
    const int from = std::min(SelMin(), GetLength());
    m_Text.erase(static_cast<size_t>(from), static_cast<size_t>(std::min(SelMax(), GetLength()) - from));
    m_nCaret = from;
  }
  if (text != nullptr) {
    if (count < 0) count = static_cast<int>(std::char_traits<char16_t>::length(text));
    const int n = WholeChars(text, std::min(count, m_nLimit - 1 - GetLength()));
    if (n > 0) {
      // insert throws for a position past the end.
      m_nCaret = std::clamp(m_nCaret, 0, GetLength());
      m_Text.insert(static_cast<size_t>(m_nCaret), text, static_cast<size_t>(n));
      m_nCaret += n;
    }
  }
  RefreshDisplay();
  ClearSel();
  ClampCaret();
}

// With a pair at 1 and 2, a caret at 3 goes to 1 and never stops between the halves. StepRight
// goes from 1 to 3.
int CGWTextEditBox::StepLeft(int index) const {
  if (index <= 0) return 0;
  --index;
  if (index > 0 && IsLowSurrogate(m_Text[size_t(index)]) && IsHighSurrogate(m_Text[size_t(index) - 1]))
    --index;
  return index;
}

int CGWTextEditBox::StepRight(int index) const {
  if (index >= GetLength()) return GetLength();
  ++index;
  if (index < GetLength() && IsLowSurrogate(m_Text[size_t(index)]) &&
      IsHighSurrogate(m_Text[size_t(index) - 1]))
    ++index;
  return index;
}

// Ignores the selection. At the edge of the text both indexes are equal and nothing is erased.
void CGWTextEditBox::RemoveAtCaret(bool backward) {
  const int from = backward ? StepLeft(m_nCaret) : m_nCaret;
  const int to = backward ? m_nCaret : StepRight(m_nCaret);
  m_Text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  m_nCaret = from;
  RefreshDisplay();
  ScrollToCaret();
}

void CGWTextEditBox::RefreshDisplay() {
  // One star for each UTF-16 unit, not for each visible character, so that indexes into m_Text
  // also fit m_Display.
  m_Display = m_bPassword ? std::u16string(m_Text.size(), u'*') : m_Text;
  m_nFirstVisible = std::clamp(m_nFirstVisible, 0, GetLength());
}

int CGWTextEditBox::Width(int from, int to) const {
  if (m_pFont == nullptr || to <= from) return 0;
  int width = 0;
  m_pFont->GetTextExtentW(m_Display.c_str() + from, to - from, 0, &width, nullptr);
  return width;
}

void CGWTextEditBox::ScrollToCaret() {
  const int area = m_rcText.right - m_rcText.left;
  const int first = Width(0, m_nFirstVisible);
  const int caret = Width(0, m_nCaret);
  const int length = GetLength();
  if (caret > first && caret >= first + area) {
    // Right of the view. With an area of 100, 30 characters 10 wide and nothing scrolled, a caret
    // at 25 has a tail that fits, so the view starts at 20 and is filled to the end. At 15 the
    // tail is too long and the view starts at 14.
    if (Width(m_nCaret, length) <= area) {
      while (m_nFirstVisible < length && Width(m_nFirstVisible, length) > area) ++m_nFirstVisible;
    } else {
      m_nFirstVisible = std::max(m_nCaret - 1, 0);
    }
  } else if (caret <= first) {
    // At or left of the first visible character, the view moves back to show some text before the
    // caret: from 12 it starts at 4, or at 8 if the area is just 50 wide.
    int index = m_nCaret;
    for (int i = 0; i < kScrollBackMax && index > 0 && Width(index - 1, m_nCaret) < area; ++i) --index;
    m_nFirstVisible = index;
  }
}

void CGWTextEditBox::ScrollAndMoveIME() {
  ScrollToCaret();
  if (m_bEditing && m_pFont != nullptr && m_pIME != nullptr)
    m_pIME->SetCaretPos(m_rcText.left + Width(m_nFirstVisible, m_nCaret), m_rcText.top, false);
}

// Finds the first character whose right edge lies beyond x: with characters 10 wide, 25 pixels in
// gives index 2. Space after the last character gives the length, which is the caret position at
// the end.
int CGWTextEditBox::CharFromPoint(int x, int y, bool exact) const {
  const bool inside = GWPtInRect(m_rcText, POINT{x, y});
  if (exact && !inside) return -1;
  if (!exact) x = std::clamp(x, static_cast<int>(m_rcText.left), static_cast<int>(m_rcText.right) - 1);
  const int length = GetLength();
  for (int i = m_nFirstVisible; i < length; ++i) {
    const int right = m_rcText.left + Width(m_nFirstVisible, i + 1);
    if (right > x || right >= m_rcText.right) return i;
  }
  const bool inArea = x >= m_rcText.left && x < m_rcText.right;
  return inArea ? length : std::max(length - 1, 0);
}

void CGWTextEditBox::StartEditing() {
  if (m_bEditing) return;
  m_bEditing = true;
  if (m_pIME != nullptr) {
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    // These slots hold one receiver, so a box that starts editing replaces whatever was set. They
    // are filled before Activate so that events it raises arrive here.
    m_pIME->m_Char = {CharThunk, self};
    m_pIME->m_KeyDown = {KeyThunk, self};
    m_pIME->m_KeyUp = {};
    m_pIME->m_Result = {ResultThunk, self};
    m_pIME->m_State = {StateThunk, self};
    m_pIME->Activate(false, false, true);  // open as the user left it
  }
  DropCompletion();
  m_bCaretOn = true;
}

void CGWTextEditBox::StopEditing() {
  // A box that is not editing must leave the input method alone, as its callbacks may belong to
  // another box.
  if (!m_bEditing) return;
  if (m_pIME != nullptr) {
    m_pIME->Deactivate();
    m_pIME->m_Char = {};
    m_pIME->m_KeyDown = {};
    m_pIME->m_KeyUp = {};
    m_pIME->m_Result = {};
    m_pIME->m_State = {};
  }
  m_bCaretOn = m_bIMEOpen = m_bEditing = false;
  DropCompletion();
}

void CGWTextEditBox::Copy() {
  if (m_Text.empty() || !HasSelection()) return;
  const int from = std::min(SelMin(), GetLength());
  const std::u16string part = m_Display.substr(size_t(from), size_t(std::min(SelMax(), GetLength()) - from));
  qvk::NCopyToClipboard(qvk::NToString(part).c_str());
}

void CGWTextEditBox::Cut() {
  Copy();
  DeleteSelection();
}

void CGWTextEditBox::Paste() {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return;
  std::u16string text = ClipboardText();
  // A line break of two characters becomes two spaces, keeping the text on one line.
  std::replace_if(
      text.begin(), text.end(), [](char16_t c) { return c < 0x20; }, u' ');
  ReplaceSel(text.c_str(), std::min(static_cast<int>(text.size()), m_nLimit - 1));
}

void CGWTextEditBox::RequestCompletion() {
  qvk::CNTextComplement* complement = m_pComplement.Get();
  if (complement == nullptr) return;
  char16_t buffer[kCompletionMax + 1] = {};
  // Only the last 256 characters before the caret are passed on: a caret at 300 starts at 44. The
  // result is kept as a proposal, and the text does not change until AcceptCompletion.
  const int from = std::max(m_nCaret - kCompletionMax, 0);
  const std::u16string before = m_Text.substr(size_t(from), size_t(m_nCaret - from));
  const int n = complement->Complete(buffer, kCompletionMax + 1, before.c_str(), m_nCaret - from);
  m_strCompletion.assign(buffer, size_t(std::clamp(n, 0, kCompletionMax)));
}

void CGWTextEditBox::AcceptCompletion() {
  // Without this, ReplaceSel would overwrite the selection instead of inserting at the caret. The
  // proposal is dropped after the insertion because it is the source of the text.
  ClearSel();
  ReplaceSel(m_strCompletion.c_str(), static_cast<int>(m_strCompletion.size()));
  DropCompletion();
  if (m_pComplement.Get() != nullptr) m_pComplement.Get()->Reset();
}
