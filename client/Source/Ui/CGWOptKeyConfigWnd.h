// The key configuration option page: Enter starts a chat line or not, and
// the two command sets' key lists, one shown at a time.
#pragma once

#include "CGWComboBoxCtrl.h"
#include "CGWKeyConfigListCtrl.h"
#include "CGWOptionWnd.h"
#include "CGWRadioButtonCtrl.h"
#include "CGWStaticText.h"

class CGWOptKeyConfigWnd : public CGWOptionWnd {
 public:
  static constexpr uint32_t kOnId = 1000, kOffId = 1001, kSelectorId = 1002, kList1Id = 1003, kList2Id = 1004;

  CGWOptKeyConfigWnd() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void ResetToDefault() override;
  void LoadSettings() override;

  CGWRadioButtonCtrl& OnButton() { return m_On; }
  CGWRadioButtonCtrl& OffButton() { return m_Off; }
  CGWComboBoxCtrl& Selector() { return m_Selector; }
  CGWKeyConfigListCtrl& List(int index) { return m_Lists[index]; }

  // The two command sets' rows, each ended by a row of mapper id 0.
  static const CGWKeyConfigRow kList1[];
  static const CGWKeyConfigRow kList2[];

 private:
  void SetEnterChat(int on);
  void ShowList(int index);

  CGWStaticText m_Texts[2];
  CGWRadioButtonCtrl m_On;
  CGWRadioButtonCtrl m_Off;
  CGWComboBoxCtrl m_Selector;
  CGWKeyConfigListCtrl m_Lists[2];
  int m_nListTop = 0;
};
