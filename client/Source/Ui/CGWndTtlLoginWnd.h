// The login window of the login screen: account and password edits, the box
// that keeps the account name, OK and back. Apart from what the edits show,
// both texts live only in scrambled records; OK (or Enter in the password
// edit) checks the input and writes title request 8, back writes 9.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWStaticText.h"
#include "CGWTitleAllFrame.h"

#include <Sys_TNSecureStrBuff.h>

#include <string>

class CGWndTtlLoginWnd : public CGWSkinTtlBaseWnd {
 public:
  static constexpr uint32_t kCtrlId = 112;
  static constexpr uint32_t kAccountEdit = 116;
  static constexpr uint32_t kPasswordEdit = 117;
  static constexpr uint32_t kKeepBox = 118;
  static constexpr uint32_t kOkButton = 119;
  static constexpr uint32_t kBackButton = 111;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Keeps the texts scrambled, the suffix and the keep flag; a created window
  // shows them and, without a modal window, activates the account edit.
  void SetLoginData(const char* pszAccount, const char* pszPassword, const char* pszSuffix, bool bKeep);
  // Takes the edits into the records and checks them; an error box and false
  // for the first rule broken.
  bool CheckInput();
  // An error box with message 3200, unless a modal window is open.
  void ShowConnectError();
  // Activates the account edit unless a modal window is open.
  void FocusAccount();

  const qvk::TNSecureStrBuff<260>& GetAccountRecord() const { return m_Account; }
  const qvk::TNSecureStrBuff<260>& GetPasswordRecord() const { return m_Password; }
  bool GetKeep() const { return m_byKeep != 0; }
  CGWEditCtrl& GetAccountEdit() { return m_AccountEdit; }
  CGWEditCtrl& GetPasswordEdit() { return m_PasswordEdit; }

 private:
  // The edit's text into the record, through wiped buffers.
  static void StoreEdit(CGWEditCtrl& edit, qvk::TNSecureStrBuff<260>& record);
  // The record's text shown in the edit.
  static void ShowRecord(CGWEditCtrl& edit, const qvk::TNSecureStrBuff<260>& record);
  bool HasModal() const;

  CGWEditCtrl m_AccountEdit;
  CGWEditCtrl m_PasswordEdit;
  CGWStaticText m_aCaptions[3];
  CGWButtonCtrl m_OkButton;
  CGWButtonCtrl m_BackButton;
  CGWCheckBoxCtrl m_KeepBox;
  qvk::TNSecureStrBuff<260> m_Account;
  qvk::TNSecureStrBuff<260> m_Password;
  std::string m_strSuffix;
  uint8_t m_byKeep = 0;
};
