// The small keypad with which the player enters a count or an amount: a modal
// popup between a minimum and a maximum. The owner hears the accepted value or
// the cancellation once; the keypad then destroys and deletes itself.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWUiSkinManager.h"

#include <cstdint>

// Notifications to the owner, sender the keypad.
constexpr uint32_t GW_NM_NUMINPUT_OK = 1028;  // a = the accepted value
constexpr uint32_t GW_NM_NUMINPUT_CANCEL = 1029;

class CGWNumInputFrame : public CGWBaseFrame {
 public:
  static constexpr int kWidth = 124;
  static constexpr int kHeight = 168;
  // The style every owner passes: modal, popup, visible.
  static constexpr uint32_t kPopupStyle = 0x80000028;
  // Button control ids; the digit d is kDigit0 + d.
  static constexpr uint32_t kOk = 1, kCancel = 2, kEntry = 1000, kDigit0 = 1001, kClear = 1011, kBack = 1012,
                            kMin = 1013, kMax = 1014;

  CGWNumInputFrame() = default;
  ~CGWNumInputFrame() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  /* 69 */ int OnDrawItem(CGWDrawContext* ctx, int value, CGWBase* child) override;
  /* 71 */ int HitTest(POINT screen) override;
  /* 80 */ int DrawSkinBackground(CGWDrawContext* ctx) override;
  /* 92 */ void PostNcDestroy() override { delete this; }

  // Kept inside the screen's right and bottom edges; false when the window cannot be made.
  bool CreatePopup(CGWUISystem* ui, const char16_t* caption, int x, int y, uint32_t style, uint32_t exStyle,
                   CGWBase* parent, CGWBase* owner, uint32_t ctrlID);
  void SetRange(int32_t minimum, int32_t maximum, int32_t value);

  int32_t Minimum() const { return m_nMin; }
  int32_t Maximum() const { return m_nMax; }
  int32_t Value() const { return m_nValue; }
  const char16_t* EntryText() const { return m_Entry.CGWTextEditBox::GetText(); }
  CGWButtonCtrl* Button(int index) { return &m_Buttons[index]; }

 private:
  // Button indices in m_Buttons: 0 to 9 the digits, then these.
  enum { kIdxClear = 10, kIdxBack, kIdxMin, kIdxMax, kIdxOk, kIdxCancel, kButtonCount };

  bool CreateButtons();
  int OnButton(uint32_t id);
  void Accept();
  void Close(uint32_t code, uintptr_t value, int sound);
  void TypeDigit(int digit);
  void Backspace();
  // The entry shows the number; select selects all of it.
  void SetEntry(int64_t number, bool select);
  int64_t EntryNumber() const;

  int32_t m_nMin = 0;
  int32_t m_nMax = 0;
  int32_t m_nValue = 0;
  CGWButtonCtrl m_Buttons[kButtonCount];
  CGWEditCtrl m_Entry;
  CGWUiSkinManager m_Skin;
};
