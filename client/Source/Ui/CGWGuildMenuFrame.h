// The play screen's circle menu: buttons for the circle of the equipped
// membership card, enabled by the own rank; dissolving asks first.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"

#include <cstdint>

class CGWModelessMsgBox;
class CGuildDataCl;

class CGWGuildMenuFrame : public CGWLayoutFrame {
 public:
  enum EButton : uint32_t { kList = 1, kTalk, kRights, kExpel, kLeader, kDisband, kBoard, kEvent };
  static constexpr uint32_t kDisbandBox = 2006;

  ~CGWGuildMenuFrame() override;

  void Toggle();
  void UpdateButtons();
  void Refresh();
  void RequestInfoIfOld(const CGuildDataCl& data);
  void OnGuildRes(uint32_t dwId, uint32_t dwResult);
  // Closes the member list when it shows that mode, else shows it in the mode.
  void OpenGuildFrame(uint32_t dwMode);
  void CloseGuildFrame();
  void AskDisband();
  CGWButtonCtrl& Button(uint32_t dwId) { return m_Buttons[dwId - kList]; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

 private:
  void OnButton(uint32_t dwId);

  uint32_t m_dwSeenId = 0;
  CGWButtonCtrl m_Buttons[8];
  CGWModelessMsgBox* m_pBox = nullptr;
};
