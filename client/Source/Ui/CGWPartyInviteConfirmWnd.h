// The invitation view of the party frame: who invites the own character,
// with the buttons that accept and decline.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWPartyBaseWnd.h"
#include "CGWStaticText.h"

#include <cstdint>

class CGWPartyInviteConfirmWnd : public CGWPartyBaseWnd {
 public:
  static constexpr uint32_t kAccept = 1;
  static constexpr uint32_t kDecline = 2;

  // Message 2210 with the inviter's name.
  void SetInviter(const char16_t* pszName);
  const CGWStaticText& TextCtrl() const { return m_Text; }

  void GetPreferredRect(RECT* out) override { *out = RECT{0, 0, 168, 72}; }
  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  CGWStaticText m_Text;
  CGWButtonCtrl m_Buttons[2];
};
