// The party view's fold-out options: the follow, experience and loot modes
// as pairs of check boxes, and the leader's rename button.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWPartyNameChangeWnd.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <cstdint>

class CPartyDataCl;

class CGWPartyOptWnd : public CGWBase {
 public:
  static constexpr uint32_t kFirstCheck = 1013;  // 1013-1018: follow, experience, loot; value 0 then 1
  static constexpr uint32_t kRename = 1019;
  static constexpr uint32_t kRenameWndId = 68;

  // The party's modes ticked, the experience boxes enabled while no quest
  // runs, the rename button for a leader of a party that may be renamed.
  void ShowModes(const CPartyDataCl& party, bool bLeader);
  CGWCheckBoxCtrl& Check(uint32_t dwId) { return m_Checks[dwId - kFirstCheck]; }
  CGWButtonCtrl& RenameButton() { return m_Rename; }
  CGWPartyNameChangeWnd& RenameWnd() { return m_RenameWnd; }
  bool IsRenameShown() const { return (m_Rename.GetStyle() & GWS_VISIBLE) != 0; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnDestroy() override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowStateChanged() override;

 private:
  void OpenRename();

  CGWCheckBoxCtrl m_Checks[6];
  CGWButtonCtrl m_Rename;
  CGWWhiteFrame m_Panels[3];
  CGWStaticText m_Labels[3];
  CGWPartyNameChangeWnd m_RenameWnd;
};
