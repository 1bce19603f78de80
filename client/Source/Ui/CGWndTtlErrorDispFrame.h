// The error screen of the login and character-select modes: one error box
// at a time over the title scene; when the player closes it, the number
// given with the error becomes the title request.
#pragma once

#include "CGWLayoutFrame.h"

#include <cstdint>

class CGWndTtlErrorDispFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 43;
  static constexpr uint32_t kBoxId = 44;

  // Refused (false) while a box is open; an empty caption shows "Error".
  bool ShowError(const char16_t* pszText, const char16_t* pszCaption, uint32_t dwNumber);
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  uint32_t GetRequestNumber() const { return m_dwRequest; }

 private:
  uint32_t m_dwRequest = 0;
};
