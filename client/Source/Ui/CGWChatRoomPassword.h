// Asks for the password of a locked chat room; gives up after the third try.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

class CGWChatRoomPassword : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kOkId = 1, kCancelId = 2;
  static constexpr int kMaxTries = 3;

  CGWChatRoomPassword() = default;
  ~CGWChatRoomPassword() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnActivate(bool active) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetRoom(uint32_t dwRoomId) { m_dwRoomId = dwRoomId; }
  uint32_t GetRoom() const { return m_dwRoomId; }
  int GetTries() const { return m_nTries; }
  // Room, tries and text forgotten.
  void Reset();
  void Ok();
  CGWEditCtrl& GetEdit() { return m_Edit; }

 private:
  CGWStaticText m_Label;
  CGWWhiteFrame m_Panel;
  CGWEditCtrl m_Edit;
  CGWButtonCtrl m_Buttons[2];
  uint32_t m_dwRoomId = 0;
  int m_nTries = 0;
};
