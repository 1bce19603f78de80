// The places of the HUD frames that keep to the field view: the target
// frame and the system menu are held in place (style 0x800000) during a
// battle and go back where the player had them afterwards.
#include "CGWSystemMenu.h"
#include "CGWTargetFrame.h"
#include "CGWUIManager.h"

namespace {

constexpr uint32_t kHeld = 0x800000;
constexpr uint32_t kPositionOnly = 2;

template <typename Frame>
void Hold(Frame* frame) {
  frame->SetStyle(frame->GetStyle() | kHeld);
  frame->GetWindowRect(&frame->m_rcRemembered);
  frame->UpdatePosition();
}

}  // namespace

void CGWUIManager::SetTargetFrameLocked(bool bMovable) {
  auto* frame = static_cast<CGWTargetFrame*>(GetPlayWindow(kWndTarget));
  if (frame == nullptr) return;
  if (bMovable) {
    frame->SetStyle(frame->GetStyle() & ~kHeld);
    frame->SetWindowRect(&frame->m_rcRemembered);
    frame->m_bRemembered = 0;
    return;
  }
  Hold(frame);
  frame->m_bRemembered = 1;
}

void CGWUIManager::SetSystemMenuLocked(bool bMovable) {
  auto* menu = static_cast<CGWSystemMenu*>(GetPlayWindow(kWndSysMenu));
  if (menu == nullptr) return;
  if (!bMovable) return Hold(menu);
  menu->SetStyle(menu->GetStyle() & ~kHeld);
  menu->SetWindowPosScreen(menu->m_rcRemembered.left, menu->m_rcRemembered.top, 0, 0, kPositionOnly);
}

void CGWUIManager::RememberHudPlace(uint32_t dwWindowId) {
  if (dwWindowId == kWndTarget) {
    if (auto* frame = static_cast<CGWTargetFrame*>(GetPlayWindow(kWndTarget))) {
      frame->GetWindowRect(&frame->m_rcRemembered);
      frame->m_bRemembered = 1;
    }
  } else if (dwWindowId == kWndSysMenu) {
    if (auto* menu = static_cast<CGWSystemMenu*>(GetPlayWindow(kWndSysMenu)))
      menu->GetWindowRect(&menu->m_rcRemembered);
  }
}

void CGWUIManager::ResetHudPositions() {
  // The chat windows lay themselves out again once the chat manager can name them.
  RememberHudPlace(kWndTarget);
  RememberHudPlace(kWndSysMenu);
}
