// The UI system's tooltip machine and UI sounds.
#include "CGWBase.h"
#include "CGWToolTipCtrl.h"
#include "CGWUISystem.h"

#include <Dx8_CNSeManager2.h>
#include <Gam_CNGameSound2.h>
#include <ZivA_CNGameInterfaceX.h>

namespace {

constexpr uint32_t kToolTipMessage = 43;
constexpr float kUISoundVolume = 10.0f;

}  // namespace

void CGWUISystem::SendToolTipEvent(int event, uint32_t now) {
  if (m_pToolTipTarget == nullptr) return;
  m_pToolTipTarget->SendMessage(m_pToolTipTarget, kToolTipMessage, uintptr_t(event), now,
                                reinterpret_cast<uintptr_t>(m_pToolTipTarget));
}

// ShowToolTip makes the target the owner. Handing both links back to the desktop keeps the control
// from pointing at a window that may go away.
void CGWUISystem::TakeDownToolTip() {
  m_pToolTip->SetParentField(m_pDesktop);
  m_pToolTip->SetOwner(m_pDesktop);
  m_pToolTip->Hide();
}

void CGWUISystem::ForgetToolTip(uint32_t now) {
  m_pToolTipTarget = nullptr;
  m_ptToolTip = m_ptMouse;
  m_nToolTipState = kToolTipNone;
  m_dwToolTipTime = now;
}

int CGWUISystem::SetToolTipState(CGWBase* wnd, const POINT* pt, int request) {
  if (m_pToolTip == nullptr) return 0;
  // With neither a remembered target nor a window to take, a hover, query, show or expire request
  // has nothing to work on and becomes a hide.
  if (m_pToolTipTarget == nullptr && wnd == nullptr && request != kToolTipNone && request != kToolTipHide)
    request = kToolTipHide;
  const uint32_t now = timeGetTime();
  if (request == kToolTipNone) {
    // Only a tooltip that was up gets the hide event and is taken down; a mere hover is dropped
    // quietly. The kToolTipHide request below does not look at the state.
    if (m_nToolTipState == kToolTipShown || m_nToolTipState == kToolTipExpire) {
      SendToolTipEvent(kToolTipHide, now);
      TakeDownToolTip();
    }
    ForgetToolTip(now);
    return m_nToolTipState;
  }
  if (pt != nullptr) m_ptToolTip = *pt;
  switch (request) {
    case kToolTipHover:
      m_nToolTipState = kToolTipHover;
      m_dwToolTipTime = now;
      m_pToolTipTarget = wnd;
      break;
    case kToolTipShow:
      // A null window keeps the earlier target. It is set before the event goes out, because
      // ShowToolTip reads it as the tooltip's owner.
      if (wnd != nullptr) m_pToolTipTarget = wnd;
      if (m_pToolTipTarget != nullptr) {
        SendToolTipEvent(kToolTipShow, now);
        m_nToolTipState = kToolTipShown;
        m_dwToolTipTime = now;
      }
      break;
    case kToolTipExpire:
      // Target and start time stay, so a later none or hide request can still tell the target.
      m_nToolTipState = kToolTipExpire;
      m_ptToolTip = m_ptMouse;
      break;
    case kToolTipHide:
      SendToolTipEvent(kToolTipHide, now);
      TakeDownToolTip();
      ForgetToolTip(now);
      break;
    default:
      break;
  }
  return m_nToolTipState;
}

bool CGWUISystem::ShowToolTip(const CGWToolTipInfo* info) {
  if (m_pToolTip == nullptr) return true;
  m_pToolTip->SetInfo(info);
  m_pToolTip->SetOwner(m_pToolTipTarget);
  m_pToolTip->SetParentField(m_pDesktop);
  m_pDesktop->BringChildToFront(m_pToolTip);
  return true;
}

bool CGWUISystem::IsHoverElapsed(uint32_t ms) const {
  // The unsigned difference stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10 it is
  // 0x20, that is 32 ms.
  return m_nToolTipState == kToolTipHover && timeGetTime() - m_dwToolTipTime >= ms;
}

bool CGWUISystem::IsShowElapsed(uint32_t ms) const {
  return m_nToolTipState == kToolTipShown && timeGetTime() - m_dwToolTipTime >= ms;
}

void CGWUISystem::OnWindowDestroyed(CGWBase* wnd) {
  if (wnd == nullptr) return;
  // Done before the tooltip checks, so the popup menu is looked after even without a tooltip
  // control.
  ForgetPopupMenuOwner(wnd);
  if (m_pToolTip == nullptr || wnd == m_pToolTip) return;
  const bool inside = wnd->IsSelfOrAncestorOf(m_pToolTip->GetParent()) ||
                      wnd->IsSelfOrAncestorOf(m_pToolTip->GetOwner()) ||
                      wnd->IsSelfOrAncestorOf(m_pToolTipTarget);
  if (!inside) return;
  // The target gets no hide event here, since it may itself lie in the subtree being destroyed.
  TakeDownToolTip();
  ForgetToolTip(timeGetTime());
}

bool CGWUISystem::RegisterUISound(int id, int table, int sound) {
  m_UISoundMap[id] = {table, sound};
  return true;
}

void CGWUISystem::PlayUISound(int id) {
  const auto it = m_UISoundMap.find(id);
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  // An unknown id, or a missing link on the way to the sound-effect manager, makes the call
  // silent.
  if (!m_bUISound || it == m_UISoundMap.end() || game == nullptr || game->m_pSound2 == nullptr ||
      game->m_pSound2->m_pSeManager == nullptr)
    return;
  game->m_pSound2->m_pSeManager->Play(uint32_t(it->second.first), it->second.second, nullptr, kUISoundVolume,
                                      0);
}
