// The party's rename window, opened from the options panel for the leader
// while the party may still be renamed; it closes after sending.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWPartyNameForm.h"

#include <cstdint>

class CGWPartyNameChangeWnd : public CGWBaseFrame {
 public:
  static constexpr uint32_t kOk = 1007;
  static constexpr uint32_t kCancel = 1008;

  CGWPartyNameForm& Form() { return m_Form; }
  // UI sound 3, hidden, destroyed at the end of the frame; only while shown
  // and not already going.
  void Close();

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnParentShow(bool bShow) override;

 private:
  void OnOk();

  CGWPartyNameForm m_Form;
};
