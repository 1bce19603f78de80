// Shown while the own character carries another one or is carried: who the
// partner is, which role the own character has, and a button that lets go.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"
#include "CGWStaticText.h"

#include <cstdint>

class CGWCarryFrame : public CGWBaseFrame {
 public:
  static constexpr uint32_t kReleaseButton = 110;
  static constexpr int kRoleCarrier = 1;

  // nRole 1: the own character carries the partner; any other: is carried.
  void SetCarryTexts(const char16_t* pszPartner, int nRole);

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  // The whole frame drags like a caption.
  int HitTest(POINT screen) override;

  const CGWStaticText& PartnerLine() const { return m_Partner; }
  const CGWStaticText& RoleLine() const { return m_Role; }
  CGWButtonCtrl& ReleaseButton() { return m_Release; }

 private:
  CGWStaticText m_Partner;
  CGWStaticText m_Role;
  CGWButtonCtrl m_Release;
};
