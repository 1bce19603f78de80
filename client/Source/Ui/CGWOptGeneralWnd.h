// The general option page: confirmations, the message log, names and
// effects shown, windows taken away in battle, and the question that puts
// every window back in its place.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWOptionWnd.h"

class CGWOptGeneralWnd : public CGWOptionWnd {
 public:
  static constexpr uint32_t kResetPosButton = 1010;
  static constexpr uint32_t kResetPosBox = 1014;
  static constexpr uint32_t kServerFlagBox = 1007;
  static constexpr uint32_t kWndOffInBtlBox = 1012;
  static constexpr int kChecks = 8;

  CGWOptGeneralWnd() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void ResetToDefault() override;
  void LoadSettings() override;
  bool HasFixedHeight() override { return true; }
  int GetContentHeight() override { return m_nContentHeight; }

  void EnableWindowPosReset(bool enable);
  void EnableWndOffInBtl(bool enable);
  CGWCheckBoxCtrl* FindCheck(uint32_t ctrlId);
  CGWButtonCtrl& ResetPosButton() { return m_Button; }

 private:
  void OnCheckClicked(uint32_t ctrlId);

  CGWCheckBoxCtrl m_Checks[kChecks];
  CGWButtonCtrl m_Button;
  int m_nContentHeight = 0;
};
