// The character-delete screen: two questions in message boxes; yes to both
// writes title request 15, no to either writes 16.
#pragma once

#include "CGWLayoutFrame.h"

#include <string>

class CGWndTtlCharaDelFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 42;
  static constexpr uint32_t kFirstBox = 123;
  static constexpr uint32_t kSecondBox = 124;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void Start(const char16_t* pszName);
  bool ShowQuestion(int nStage, const char16_t* pszName);
  int GetStage() const { return m_nStage; }

 private:
  std::u16string m_strName;
  int m_nStage = 0;
};
