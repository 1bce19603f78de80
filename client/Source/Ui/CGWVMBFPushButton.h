// The guide balloon's minimise button: a button drawn with one image part
// when up and another while pressed with the cursor on it.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWTexture.h"

#include <string>

class CGWVMBFPushButton : public CGWButtonCtrl {
 public:
  CGWVMBFPushButton(const char* pszNormal, const RECT& normal, const char* pszPressed, const RECT& pressed);
  ~CGWVMBFPushButton() override;

  int DrawNonClient(CGWDrawContext* ctx, uint32_t word) override;

 private:
  CGWTexture m_Normal;
  CGWTexture m_Pressed;
  RECT m_rcNormal;
  RECT m_rcPressed;
};
