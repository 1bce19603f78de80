// The play screen's way out: back to the title, quit the game, or cancel.
// The two ways out ask the game server (305); its answer decides what
// follows, so the window stays open. It never stays open in a battle.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"

class CGWLogout : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kToTitle = 221, kQuit = 222, kCancel = 223;

  CGWLogout() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

 private:
  CGWButtonCtrl m_Buttons[3];
};
