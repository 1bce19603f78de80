// The party manager's calls into the party frame.
#include "CGWPartyFrame.h"
#include "CGWUIManager.h"

namespace {

CGWPartyFrame* PartyFrame(const CGWUIManager& ui) {
  return static_cast<CGWPartyFrame*>(ui.GetPlayWindow(kWndParty));
}

}  // namespace

void CGWUIManager::UpdatePartyWindows() {
  if (CGWPartyFrame* pFrame = PartyFrame(*this)) pFrame->Update();
}

void CGWUIManager::RefreshPartyWnd() {
  if (CGWPartyFrame* pFrame = PartyFrame(*this)) pFrame->RefreshInviteButton();
}

void CGWUIManager::SetPartyName(const char16_t* pszName) {
  if (CGWPartyFrame* pFrame = PartyFrame(*this)) pFrame->SetInviteName(pszName);
}
