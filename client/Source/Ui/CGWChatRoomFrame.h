// The chat room's small dialog: a new room's name and password, or the
// settings of the room the player owns. It owns the room's main window and
// the password window, and is the room windows the chat-room manager talks to.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWChatRoomMainWnd.h"
#include "CGWChatRoomPassword.h"
#include "CGWEditCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWRadioButtonCtrl.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"
#include "Chat/CChatRoomView.h"

#include <memory>

class CGWChatRoomFrame : public CGWLayoutFrame, public CChatRoomView {
 public:
  static constexpr int kWidth = 250, kHeight = 180;
  static constexpr uint32_t kNameId = 1000, kPasswordId = 1001, kNoPasswordId = 1002, kWithPasswordId = 1003,
                            kOkId = 1004;
  static constexpr uint32_t kMainId = 70, kPasswordWndId = 71;
  enum EMode { kCreate = 0, kSettings = 1 };

  CGWChatRoomFrame() = default;
  ~CGWChatRoomFrame() override;

  bool PreCreateWindow(CGWCreateParams* params) override;
  int OnCreate(const CGWCreateParams* params) override;
  int OnDestroy() override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

  // ---- CChatRoomView ----
  void ShowMainWindow(bool bShow) override;
  void ShowPasswordWindow(bool bShow, uint32_t dwRoomId) override;
  void HideFrame() override { ShowWindow(GW_SW_HIDE); }
  void RefreshMembers() override;
  void ShowMemberExpression(uint64_t qwMember, uint32_t dwExpression) override;
  void AddRoomLine(uint64_t qwSpeaker, const std::u16string& text) override;

  // Opened from the play screen (show) or closed.
  void Open(bool bShow);
  void ResetForCreate();
  void OpenSettings(bool bShow);
  void SelectPassword(bool bWith, bool bKeepFocus);
  // The OK button: a new room, or the settings of the current one.
  void Ok();

  int GetMode() const { return m_nMode; }
  bool HasPassword() const { return m_bPassword; }
  CGWEditCtrl& GetNameEdit() { return m_Edits[0]; }
  CGWEditCtrl& GetPasswordEdit() { return m_Edits[1]; }
  CGWButtonCtrl& GetOkButton() { return m_Ok; }
  CGWChatRoomMainWnd* GetMainWindow() const { return m_pMain.get(); }
  CGWChatRoomPassword& GetPasswordWindow() { return m_PasswordWnd; }

 private:
  void SetOkCaption(uint32_t dwMessage);
  void Check(bool bWith);

  std::unique_ptr<CGWChatRoomMainWnd> m_pMain;
  CGWChatRoomPassword m_PasswordWnd;
  int m_nMode = kCreate;
  CGWStaticText m_Labels[3];
  CGWWhiteFrame m_Panels[2];
  CGWEditCtrl m_Edits[2];
  CGWRadioButtonCtrl m_Radios[2];
  CGWButtonCtrl m_Ok;
  bool m_bPassword = false;
};
