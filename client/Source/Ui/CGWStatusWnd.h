// The own character's status window: the user page above, and below a tab
// bar over the stat allocation, elemental, signboard and title pages. It
// hides instead of closing; the pages read the own data as they draw.
#pragma once

#include "CGWCharaTitleFrame.h"
#include "CGWEditSignBoradFrame.h"
#include "CGWElmStatus.h"
#include "CGWLayoutFrame.h"
#include "CGWElmStatus.h"
#include "CGWTabCtrl.h"
#include "CGWUserStatus.h"
#include "CGWUserStatus2.h"

#include <cstdint>
#include <string>

class CCharaTitleStateCl;

class CGWStatusWnd : public CGWLayoutFrame {
 public:
  static constexpr int kPageTop = 200;
  static constexpr uint32_t kTabCaptions[] = {9326, 9327, 9328, 9329};

  CGWStatusWnd() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext*, uint32_t) override { return GW_RESULT_HANDLED; }
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  // Tab 0 allocation, 1 elemental, 2 signboard, 3 titles; other indexes show no page.
  void SelectPage(int index);
  void RefreshSignboard() { m_UserStatus.RefreshSignboard(); }
  void ClearStatAllocation() { m_UserStatus2.ClearAllocation(); }
  void UpdateTitle(const CCharaTitleStateCl* titles, const std::u16string& text, bool flag);
  bool IsIdle() const { return true; }
  void SetStatusFlag(uint32_t) {}

  CGWUserStatus& UserPage() { return m_UserStatus; }
  CGWUserStatus2& AllocationPage() { return m_UserStatus2; }
  CGWElmStatus& ElementalPage() { return m_ElmStatus; }
  CGWEditSignBoradFrame& SignboardPage() { return m_SignBoard; }
  CGWCharaTitleFrame& TitlePage() { return m_TitleFrame; }
  CGWTabCtrl& Tabs() { return m_Tab; }

 private:
  CGWUserStatus m_UserStatus;
  CGWUserStatus2 m_UserStatus2;
  CGWElmStatus m_ElmStatus;
  CGWEditSignBoradFrame m_SignBoard;
  CGWCharaTitleFrame m_TitleFrame;
  CGWTabCtrl m_Tab;
};
