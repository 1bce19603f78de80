// The login screen: the login window centred over the title scene and the
// web-page button. The login task fills it and reads it back through here.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWndTtlLoginWnd.h"

class CGWndTtlLoginFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCtrlId = 39;
  static constexpr uint32_t kWebButton = 100;
  static constexpr int32_t kWebPage = 3;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetLoginData(const char* pszAccount, const char* pszPassword, const char* pszSuffix, bool bKeep) {
    m_LoginWnd.SetLoginData(pszAccount, pszPassword, pszSuffix, bKeep);
  }
  // The records read into the buffer: the length, or -1 and an empty text.
  int GetAccount(char* pBuffer, int nSize) const {
    return m_LoginWnd.GetAccountRecord().GetString(pBuffer, nSize);
  }
  int GetPassword(char* pBuffer, int nSize) const {
    return m_LoginWnd.GetPasswordRecord().GetString(pBuffer, nSize);
  }
  bool GetKeep() const { return m_LoginWnd.GetKeep(); }
  void FocusAccount() { m_LoginWnd.FocusAccount(); }
  void ShowLockNotice() { m_LoginWnd.ShowConnectError(); }
  CGWndTtlLoginWnd& GetLoginWnd() { return m_LoginWnd; }

 private:
  CGWndTtlLoginWnd m_LoginWnd;
  CGWButtonCtrl m_WebButton;
};
