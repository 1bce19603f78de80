// The entry of the own title's name, opened when the server asks the player
// to name a title for a character: the name typed is checked and sent back
// with the two words of the ask (433).
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <cstdint>
#include <string>

class CGWCharaTitleUserNameEditFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kOkId = 1004, kCancelId = 1005;

  CGWCharaTitleUserNameEditFrame() = default;
  ~CGWCharaTitleUserNameEditFrame() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // The ask for the named character; the two words go back with the name.
  void Open(const std::u16string& name, uint32_t dwWord1, uint32_t dwWord2);

  CGWEditCtrl& Edit() { return m_Edit; }
  const CGWStaticText& Prompt() const { return m_Prompt; }

 private:
  // The name's checks, then the request; true when the frame may close.
  bool SendName();
  void Close();

  CGWStaticText m_Prompt;
  CGWStaticText m_Hint;
  CGWEditCtrl m_Edit;
  CGWWhiteFrame m_Frame;
  CGWButtonCtrl m_Ok;
  CGWButtonCtrl m_Cancel;
  uint32_t m_dwWord1 = 0;
  uint32_t m_dwWord2 = 0;
};
