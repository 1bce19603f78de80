// The play screen's party window: the party view while no invitation to the
// own character waits, the invitation view while one does, and the create
// view for a party name. The party manager's changes reach it through the UI
// manager.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWPartyCreateWnd.h"
#include "CGWPartyInviteConfirmWnd.h"
#include "CGWPartyWnd2.h"

#include <cstdint>

class CGWPartyFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kCreateViewId = 1000;
  static constexpr uint32_t kInviteViewId = 1001;
  static constexpr uint32_t kPartyViewId = 1002;

  // The views and buttons from the party manager's state, then the frame's
  // size and caption.
  void Update();
  // Only while the party view shows: the invite button is enabled for an
  // invitable player target.
  void RefreshInviteButton();
  // With a name, the invitation view names the inviter.
  void SetInviteName(const char16_t* pszName);
  // False: no party action can be started; true: leaving, creating and
  // (when the party allows it) renaming can, inviting waits for a target.
  void EnableButtons(bool bEnable);
  // The frame sized to the shown view; the party's name as its caption.
  void FitToView();

  CGWPartyWnd2& PartyView() { return m_PartyView; }
  CGWPartyInviteConfirmWnd& InviteView() { return m_InviteView; }
  CGWPartyCreateWnd& CreateView() { return m_CreateView; }

  int OnCreate(const CGWCreateParams* params) override;
  // Opened while the own character could found a party (no party, no
  // invitation, not in battle): the create view asks for its name. The
  // next update shows the views of the party's state again.
  int OnShowWindow(int cmd, int previousState) override;

 private:
  CGWPartyCreateWnd m_CreateView;
  CGWPartyInviteConfirmWnd m_InviteView;
  CGWPartyWnd2 m_PartyView;
};
