// The status window as the rest of the client reaches it.
#include "CGWStatusWnd.h"
#include "CGWUIManager.h"

#include "CActorCl.h"
#include "GsRecvCommon.h"

namespace {

// Bit 7 is 0x80, the mask tested in word 5 of the own actor's status.
constexpr uint32_t kTitleFlagBit = 1u << 7;

}  // namespace

CGWStatusWnd* CGWUIManager::GetStatusWnd() const {
  return static_cast<CGWStatusWnd*>(GetPlayWindow(kWndStatus));
}

void CGWUIManager::UpdateStatusName() {
  CGWStatusWnd* wnd = GetStatusWnd();
  const CActorCl* own = GsOwnActor();
  // The window, the own actor and its title data are all read below, so with one of them null the
  // title is not touched.
  if (wnd == nullptr || own == nullptr || own->GetTitleData() == nullptr) return;
  wnd->UpdateTitle(own->GetTitleData(), own->m_TitleName, (own->GetStatus().GetWord(5) & kTitleFlagBit) != 0);
}

void CGWUIManager::UpdateStatusFlag() {
  const CActorCl* own = GsOwnActor();
  if (CGWStatusWnd* wnd = GetStatusWnd(); wnd != nullptr && own != nullptr) wnd->SetStatusFlag(own->GetStatusFlags());
}

// A missing window counts as idle, so callers need no null test of their own.
bool CGWUIManager::IsStatusWndIdle() const {
  const CGWStatusWnd* wnd = GetStatusWnd();
  return wnd == nullptr || wnd->IsIdle();
}

void CGWUIManager::ClearStatAllocation() {
  if (CGWStatusWnd* wnd = GetStatusWnd()) wnd->ClearStatAllocation();
}

void CGWUIManager::RefreshStatusSignboard() {
  if (CGWStatusWnd* wnd = GetStatusWnd()) wnd->RefreshSignboard();
}
