// The create view of the party frame: a party name typed and sent.
#pragma once

#include "CGWPartyBaseWnd.h"
#include "CGWPartyNameForm.h"

#include <cstdint>

class CGWPartyCreateWnd : public CGWPartyBaseWnd {
 public:
  static constexpr uint32_t kOk = 1005;
  static constexpr uint32_t kCancel = 1006;

  CGWPartyNameForm& Form() { return m_Form; }

  void GetPreferredRect(RECT* out) override { *out = RECT{0, 0, 200, 74}; }
  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  void OnOk();

  CGWPartyNameForm m_Form;
};
