// The one-line text entry: a window joined with a text edit box. Characters,
// keys and input-method results come from the input method's callbacks while
// the edit has the focus; the owner hears of Enter, Esc, Tab, the history keys
// and the focus leaving.
#pragma once

#include "CGWBase.h"
#include "CGWNinePartIDs.h"
#include "CGWPressCapture.h"
#include "CGWTextEditBox.h"
#include "CGWThreePartIDs.h"

class CGWImageSrcManager;

// Ex-style bits of the edit control.
constexpr uint32_t GWES_EX_ALPHAONLY = 0x40000;      // only a-z and A-Z are typed
constexpr uint32_t GWES_EX_DIGITONLY = 0x80000;      // only 0-9 are typed; the input method stays closed
constexpr uint32_t GWES_EX_NOIME = 0x100000;         // the input method stays closed
constexpr uint32_t GWES_EX_PASSWORD = 0x200000;      // shown and copied as "*"
constexpr uint32_t GWES_EX_KILLSELCLEAR = 0x400000;  // the selection goes with the focus
constexpr uint32_t GWES_EX_FOCUSSELALL = 0x800000;   // everything is selected when the focus comes
constexpr uint32_t GWES_EX_SHOWSEL = 0x1000000;      // the selection shows without the focus

// Notification codes of the edit control.
constexpr uint32_t GWEN_RETURN = 31;     // length, 0, the edit
constexpr uint32_t GWEN_ESCAPE = 32;     // length, 0, the edit
constexpr uint32_t GWEN_TAB = 33;        // 0x10 with Shift else 0, 0, 0
constexpr uint32_t GWEN_HISTPREV = 34;   // 0, 0, the edit
constexpr uint32_t GWEN_HISTNEXT = 35;   // 0, 0, the edit
constexpr uint32_t GWEN_KILLFOCUS = 38;  // 0, 0, 0

class CGWEditCtrl : public CGWBase, public CGWTextEditBox {
 public:
  CGWEditCtrl() = default;
  ~CGWEditCtrl() override = default;

  /* 3 */ int GetControlType() override { return 5; }
  /* 7 */ bool PreCreateWindow(CGWCreateParams* params) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 12 */ int OnDestroy() override;
  /* 19 */ int OnSetFocus(CGWBase* previous) override;
  /* 20 */ int OnKillFocus(CGWBase* next) override;
  /* 21 */ int QueryKillFocus(CGWBase* next) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 24 */ int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 30 */ int SetWindowText(const char16_t* text) override;
  /* 31 */ int GetWindowText(char16_t* buf, int max) override;
  /* 32 */ int GetWindowTextLength() override { return GetLength(); }
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 51 */ int OnMoveTo(int x, int y) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 96 */ void SetExStyle(uint32_t exStyle) override;

  void OnChar(char16_t ch, uint32_t repeat, LPARAM keyData) override;
  void OnKey(WPARAM vk, LPARAM keyData) override;
  void OnImeResult(const char16_t* text, int length) override;
  void OnImeState(int event) override;

  int SetEditText(const char16_t* text) { return CGWTextEditBox::SetText(text), 1; }
  void SetTextColor(uint32_t argb) { m_Colors.m_dwText = argb; }
  // The font manager's font of that id measures and draws the text; answers it.
  qvk::CNFont* SetEditFont(uint32_t fontID);
  // Left cap at the top-left corner and right cap at the right edge, each in its own size, then the
  // centre between them in its own height; null ids are {2, 3, 4}. A missing left cap draws nothing,
  // a missing right cap stops after the left one.
  static void DrawThreePart(CGWDrawContext* ctx, const RECT* rect, CGWImageSrcManager* images,
                            const CGWThreePartIDs* ids);
  // Corners in their own size, edges stretched between them and the centre inside; the bottom-right
  // corner with or without the grip; null ids are the border parts {7..16}. Drawn corners first, then
  // the edges and the centre; the first part missing ends the drawing.
  static void DrawNinePart(CGWDrawContext* ctx, const RECT* rect, CGWImageSrcManager* images,
                           const CGWNinePartIDs* ids, bool grip);
  // Backspace and Delete, also for the numeric-input pad.
  void DeleteBackward();
  void DeleteForward();

 private:
  // The text area: the client area less the margins, a line of the font high, centred.
  void LayoutTextArea();
  void AfterMove();
  void SelectAll();
  bool InTextArea(int clientX, int clientY, POINT* screen) const;
  bool Typable(char16_t ch) const;
  void TypeChar(char16_t ch);
  // Home, End, Left and Right; false for another key.
  bool MoveCaret(WPARAM vk, bool shift);
  // Shift with an arrow: the selection (or one from the caret) grows by a character.
  void Extend(bool left);
  void RunShortcut(WPARAM vk);
  void NotifyOwner(uint32_t code, uintptr_t a, uintptr_t c);

  CGWEditColors m_Colors;
  CGWPressCapture m_Press;
  int m_nAnchor = -1;
  POINT m_ptPress{0, 0};
  uint32_t m_nHistPrevKey = VK_UP;
  uint32_t m_nHistNextKey = VK_DOWN;
  int m_nMarginLeft = 2;
  int m_nMarginRight = 2;
};
