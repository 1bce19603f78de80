// The party view of the party frame: one row per member other than the own
// character, the invite, leave, rank and options buttons under them, and the
// options panel folded out below.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWPartyBaseWnd.h"
#include "CGWPartyMemberListWnd.h"
#include "CGWPartyOptWnd.h"

#include <cstdint>

class CPartyDataCl;

class CGWPartyWnd2 : public CGWPartyBaseWnd {
 public:
  static constexpr uint32_t kInvite = 1009;
  static constexpr uint32_t kLeave = 1010;
  static constexpr uint32_t kRank = 1011;
  static constexpr uint32_t kOptions = 1012;
  static constexpr uint32_t kOptionsPanelId = 1003;
  static constexpr int kButtonWidth = 40;

  // Rows for the party's members other than qwOwnId, in member order; none
  // without a party. Then the buttons go under the rows.
  void SetMembers(const CPartyDataCl* pParty, uint64_t qwOwnId);
  void ShowButton(uint32_t dwId, bool bShow);
  void EnableButton(uint32_t dwId, bool bEnable);
  CGWButtonCtrl* Button(uint32_t dwId);
  size_t RowCount() const { return m_List.RowCount(); }
  CGWPartyOptWnd& Options() { return m_Options; }
  bool IsOptionsShown() const { return (m_Options.GetStyle() & GWS_VISIBLE) != 0; }
  void ShowOptions(bool bShow);
  CGWPartyMemberWnd* Row(size_t n) const { return m_List.Row(n); }
  const CGWPartyMemberListWnd& List() const { return m_List; }

  void GetPreferredRect(RECT* out) override;
  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  int ButtonHeight() const;
  void Layout();

  CGWPartyMemberListWnd m_List;
  CGWPartyOptWnd m_Options;
  CGWButtonCtrl m_Buttons[4];
};
