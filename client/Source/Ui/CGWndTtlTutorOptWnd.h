// The tutorial options asked before a character enters the game: three
// check boxes and a confirm button, which posts 0x802 to the owner and ends
// the window (it deletes itself).
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWTitleAllFrame.h"

class CGWndTtlTutorOptWnd : public CGWSkinTtlBaseWnd {
 public:
  static constexpr uint32_t kCtrlId = 206;
  static constexpr uint32_t kConfirmButton = 110;
  static constexpr uint32_t kFirstBox = 203;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void PostNcDestroy() override { delete this; }

  void SetChoices(uint8_t byChoice1, uint8_t byChoice2, uint8_t byChoice3);
  uint8_t GetChoice(int n) const { return m_abyChoices[n]; }

 private:
  uint8_t m_abyChoices[3] = {};
  CGWCheckBoxCtrl m_aBoxes[3];
  CGWButtonCtrl m_ConfirmButton;
};
