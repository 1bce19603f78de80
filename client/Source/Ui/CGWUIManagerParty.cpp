// The party manager's calls into the party frame.
#include "CGWPartyFrame.h"
#include "CGWPartyRanks.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"

namespace {

// The cast is unchecked and relies on the party slot holding a CGWPartyFrame, while RanksFrame
// below tests the type and may give null for a wrong one.
CGWPartyFrame* PartyFrame(const CGWUIManager& ui) {
  return static_cast<CGWPartyFrame*>(ui.GetPlayWindow(kWndParty));
}

CGWPartyRanks* RanksFrame(const CGWUIManager& ui) {
  return dynamic_cast<CGWPartyRanks*>(ui.GetPlayWindow(kWndPartyRanks));
}

}  // namespace

void CGWUIManager::UpdatePartyWindows() {
  if (CGWPartyFrame* pFrame = PartyFrame(*this)) pFrame->Update();
  if (CGWPartyRanks* pRanks = RanksFrame(*this)) pRanks->SyncParty();
}

void CGWUIManager::ShowPartyRanks(bool bShow, bool bEdit, const std::vector<t_RankLook>& looks) {
  CGWPartyRanks* pRanks = RanksFrame(*this);
  if (!CGWBase::IsCreated(pRanks)) return;
  const bool bShown = pRanks->IsWindowVisible(false);
  // Acts only on a change of state: a second show call while the window is open ignores the new
  // looks and keeps the data it has.
  if (bShow && !bShown) {
    pRanks->SetData(bEdit, looks);
    pRanks->ShowWindow(GW_SW_NORMAL);
  } else if (!bShow && bShown) {
    // The data is cleared at once, while the closing itself is only posted to the window.
    pRanks->Clear();
    pRanks->PostNotify(pRanks, 1, 0, 0, 0, nullptr);
  }
}

void CGWUIManager::EnablePartyButtons(bool bEnable) {
  if (CGWPartyFrame* pFrame = PartyFrame(*this)) pFrame->EnableButtons(bEnable);
}

void CGWUIManager::RefreshPartyWnd() {
  if (CGWPartyFrame* pFrame = PartyFrame(*this)) pFrame->RefreshInviteButton();
}

void CGWUIManager::SetPartyName(const char16_t* pszName) {
  CGWPartyFrame* pFrame = PartyFrame(*this);
  if (!CGWBase::IsCreated(pFrame)) return;
  // Null is passed on as well, so the frame drops the old name before it is closed below.
  pFrame->SetInviteName(pszName);
  // A minimized frame still counts as visible here, which is why the sound test below looks at the
  // minimized style too.
  const bool bShown = pFrame->IsWindowVisible(false);
  if (pszName == nullptr) {
    // A withdrawn invitation closes the frame it opened.
    CloseSlot(kWndParty);
  } else if ((!bShown || (pFrame->GetStyle() & GWS_MINIMIZED) != 0) && m_pUISystem != nullptr) {
    // An invitation is heard when the frame is not in sight.
    m_pUISystem->PlayUISound6();
  }
}
