// The signboard editor on the status window's signboard page: the own
// comment (at most 18 characters) and whether others may see it. The
// confirm sends both (243) when something changed; the answer (244) stores
// them in the own actor.
#pragma once

#include "CGWBase.h"
#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWWhiteFrame.h"

#include <cstdint>

class CGWEditSignBoradFrame : public CGWBase {
 public:
  static constexpr uint32_t kConfirmId = 7600, kCloseId = 7601, kCheckId = 7700, kEditId = 7800;
  // The request carries at most 18 characters: the edit takes no more, so
  // nothing typed is lost on the way.
  static constexpr int kMaxChars = 18;
  // CheckChanges: nothing to send, something changed, the text refused.
  static constexpr uint32_t kNoChange = 0, kChanged = 2, kRefused = 4;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // The edit and the check box from the own actor (empty and unchecked without one).
  void LoadFromActor();
  uint32_t CheckChanges();
  const char16_t* EditText() const;

  CGWEditCtrl& Edit() { return m_Edit; }
  CGWCheckBoxCtrl& Check() { return m_Check; }

 private:
  void Confirm();

  CGWButtonCtrl m_Buttons[2];
  CGWCheckBoxCtrl m_Check;
  CGWEditCtrl m_Edit;
  CGWWhiteFrame m_Back;
};
