// One page of the chat filter frame: whether its chat window is shown, how
// its face chat behaves, and the list of chat kinds it shows.
#pragma once

#include "CGWBase.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWComboBoxCtrl.h"
#include "CGWStaticText.h"
#include "IChatFilterSetting.h"

#include <Sys_TNref_ptr.h>

class CGWChatFilterWnd;

class CGWOptChatWnd : public CGWBase, public IChatFilterSetting {
 public:
  enum ECheck { kShowCheck = 0, kFaceCheck = 1, kMyFaceCheck = 2, kOtherFaceCheck = 3, kChecks = 4 };
  static constexpr uint32_t kFirstCheckId = 1, kLabelId = 5, kComboId = 6, kListId = 7;
  static constexpr uint32_t kTextColor = 0xFF50463C;

  CGWOptChatWnd() = default;
  ~CGWOptChatWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  // Every control from the chat windows, the options and the filter.
  void Refresh();
  // The chat windows as they start, this window's face-chat options at their defaults.
  void ResetOptions();

  CGWCheckBoxCtrl& Check(int i) { return m_Checks[i]; }
  CGWComboBoxCtrl& FaceTime() { return m_FaceTime; }
  CGWStaticText& FaceTimeLabel() { return m_FaceTimeLabel; }
  CGWChatFilterWnd* GetList() const { return m_List.Get(); }

 private:
  bool MakeChecks(int w, int c);
  bool MakeFaceTime(int c, int f);
  void OnCheckClicked(int i);
  void EnableFaceChecks(bool bEnable);

  CGWCheckBoxCtrl m_Checks[kChecks];
  CGWStaticText m_FaceTimeLabel;
  CGWComboBoxCtrl m_FaceTime;
  qvk::TNref_ptr<CGWChatFilterWnd> m_List;
};
