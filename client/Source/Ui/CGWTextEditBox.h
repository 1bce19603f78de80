// The text of a one-line edit: a bounded buffer of wide characters with caret,
// selection, horizontal scrolling, clipboard, word completion and the link to
// the input method, whose callbacks reach the box only while it is editing.
#pragma once

#include "CGWDrawContext.h"
#include "CGWEditColors.h"

#include <Sys_TNref_ptr.h>
#include <win32.h>

#include <cstdint>
#include <string>

namespace qvk {
class CNFont;
class CNTextComplement;
class CNWindowsIME;
}  // namespace qvk

class CGWTextEditBox {
 public:
  CGWTextEditBox() = default;
  CGWTextEditBox(const CGWTextEditBox&) = delete;
  CGWTextEditBox& operator=(const CGWTextEditBox&) = delete;

  /* 0 */ virtual ~CGWTextEditBox();
  /* 1 */ virtual void DeleteSelection() { ReplaceSel(nullptr, 0); }
  // The selected part of the display (stars in a password box) to the clipboard as code page 932.
  /* 2 */ virtual void Copy();
  /* 3 */ virtual void Cut();
  // Clipboard text with control characters as spaces, cut to the limit, over the selection.
  /* 4 */ virtual void Paste();
  // The selection band, the text in pieces (selected characters in their own colour) and the
  // blinking caret, inside the text area cut by the clip.
  /* 5 */ virtual void Draw(CGWDrawContext* ctx, const CGWEditColors& colors, bool caretShown,
                            bool selectionShown, const RECT* clip);
  // The input method's events while editing.
  /* 6 */ virtual void OnChar(char16_t ch, uint32_t repeat, LPARAM keyData) = 0;
  /* 7 */ virtual void OnKey(WPARAM vk, LPARAM keyData) = 0;
  /* 8 */ virtual void OnImeResult(const char16_t* text, int length) = 0;
  /* 9 */ virtual void OnImeState(int event) = 0;

  // Borrows the input method and the font; empty text, no selection.
  void InitBox(qvk::CNWindowsIME* ime, qvk::CNFont* font);
  void SetFont(qvk::CNFont* font) { m_pFont = font; }
  // The text; never null.
  const char16_t* GetText() const { return m_Text.c_str(); }
  // At most limit - 1 characters; the caret at the end, no selection. Null is ignored.
  void SetText(const char16_t* text);
  // The buffer holds n characters, terminator included; the text is cut to fit.
  void SetLimitText(int n);
  void Clear();
  void SetSel(int start, int end);
  void SetComplement(const qvk::TNref_ptr<qvk::CNTextComplement>& complement) { m_pComplement = complement; }

  int GetLength() const { return static_cast<int>(m_Text.size()); }
  int GetLimit() const { return m_nLimit; }
  int GetCaret() const { return m_nCaret; }
  int GetSelStart() const { return m_nSelStart; }
  int GetSelEnd() const { return m_nSelEnd; }
  int GetFirstVisible() const { return m_nFirstVisible; }
  const std::u16string& GetDisplay() const { return m_Display; }
  const std::u16string& GetCompletion() const { return m_strCompletion; }
  bool IsEditing() const { return m_bEditing; }
  bool IsIMEOpen() const { return m_bIMEOpen; }
  const RECT& GetTextRect() const { return m_rcText; }

 protected:
  static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
  static bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
  bool HasSelection() const { return m_nSelStart >= 0 && m_nSelEnd >= 0 && m_nSelStart != m_nSelEnd; }
  int SelMin() const { return m_nSelStart < m_nSelEnd ? m_nSelStart : m_nSelEnd; }
  int SelMax() const { return m_nSelStart < m_nSelEnd ? m_nSelEnd : m_nSelStart; }
  void ClearSel() { m_nSelStart = m_nSelEnd = -1; }
  void ClampCaret();
  // The selection replaced by count characters of text (negative: all of it), cut to the free room.
  void ReplaceSel(const char16_t* text, int count);
  // Removes the character before (backward) or at the caret, a surrogate pair as one.
  void RemoveAtCaret(bool backward);
  // The caret index one character to the left or right, a surrogate pair as one.
  int StepLeft(int index) const;
  int StepRight(int index) const;
  void RefreshDisplay();
  // Brings the caret into view.
  void ScrollToCaret();
  // Scrolls, then places the composition window at the caret while editing.
  void ScrollAndMoveIME();
  // Width of the displayed characters [from, to); 0 without a font.
  int Width(int from, int to) const;
  // The character under a screen point; exact answers -1 outside the text area.
  int CharFromPoint(int x, int y, bool exact) const;

  // Points the input method's callbacks here and takes it (open as the user left it).
  void StartEditing();
  // Lets the input method go (it remembers its open state) and clears the callbacks.
  void StopEditing();

  bool HasCompletion() const { return !m_strCompletion.empty(); }
  void RequestCompletion();
  void AcceptCompletion();
  void DropCompletion() { m_strCompletion.clear(); }

  bool m_bEditing = false;
  qvk::CNWindowsIME* m_pIME = nullptr;
  qvk::CNFont* m_pFont = nullptr;
  bool m_bCompEnded = false;
  bool m_bShortcuts = true;
  int m_nFirstVisible = 0;
  bool m_bCaretOn = false;
  RECT m_rcText{0, 0, 0, 0};
  bool m_bIMEOpen = false;
  int m_nLimit = 0;
  int m_nCaret = 0;
  int m_nSelStart = -1;
  int m_nSelEnd = -1;
  std::u16string m_Text;
  std::u16string m_Display;
  qvk::TNref_ptr<qvk::CNTextComplement> m_pComplement;
  std::u16string m_strCompletion;
  bool m_bAlphaOnly = false;
  bool m_bDigitOnly = false;
  bool m_bNoIME = false;
  bool m_bPassword = false;

 private:
  // Draws [from, to) of the display from x, the selected characters in the selected colour.
  int DrawPieces(CGWDrawContext* ctx, int x, int from, int to, const CGWEditColors& colors, const RECT& clip);
  // Longest prefix of n characters or fewer that does not end inside a surrogate pair.
  static int WholeChars(const char16_t* text, int n);
};
