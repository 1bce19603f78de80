// The UI manager's operations on the system windows: the options frame.
#include "CGWOptionFrame.h"
#include "CGWUIManager.h"

namespace {

CGWOptionFrame* OptionFrame(const CGWUIManager& manager) {
  return dynamic_cast<CGWOptionFrame*>(manager.GetPlayWindow(kWndOption));
}

}  // namespace

void CGWUIManager::RefreshOptionPages() {
  if (CGWOptionFrame* pFrame = OptionFrame(*this)) pFrame->LoadAllPages();
}

void CGWUIManager::EnableOptionPages(bool bEnable) {
  CGWOptionFrame* pFrame = OptionFrame(*this);
  if (pFrame == nullptr) return;
  pFrame->EnableWindowPosReset(bEnable);
  pFrame->EnableWndOffInBtl(bEnable);
}
