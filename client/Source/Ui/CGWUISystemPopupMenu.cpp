/*
 * Keeps the current popup menu in m_pPopupMenu and takes it through creation, showing, closing and
 * destruction. TrackPopupMenu closes what is open before it shows the next menu; closing only
 * hides the popup, so it can be shown again. Destroyed popups wait in m_RetiredPopups until
 * DeleteRetiredPopups frees them. The menus' item lists and items are allocated and freed here
 * too.
 */
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "CGWUISystem.h"

CGWPopupMenu* CGWUISystem::CreateContextPopup() {
  // DestroyPopupMenu clears m_pPopupMenu, so a failure below leaves no popup menu instead of a
  // stale pointer.
  if (m_pPopupMenu != nullptr) DestroyPopupMenu(m_pPopupMenu);
  if (m_pDesktop == nullptr) return nullptr;
  auto* popup = new CGWPopupMenu;
  if (!popup->Create(this, u"context popup", 0, 0, 200, 300, GWS_POPUP | GWS_VISIBLE, 0, m_pDesktop,
                     m_pDesktop, 0, 0, 0)) {
    delete popup;
    return nullptr;
  }
  m_pPopupMenu = popup;
  return popup;
}

bool CGWUISystem::TrackPopupMenu(CGWPopupMenu* popup, CGWMenu* menu, uint32_t flags, int x, int y, uint32_t,
                                 CGWBase* owner) {
  ClosePopupMenu();
  if (!CGWBase::IsCreated(popup) || menu == nullptr ||
      !popup->TrackMenu(menu->GetItemList(), flags, x, y, owner))
    return false;
  ActivateWindow(popup);
  popup->ShowWindow(GW_SW_NORMAL);
  m_pPopupMenu = popup;
  return true;
}

void CGWUISystem::ClosePopupMenu() {
  CGWPopupMenu* popup = m_pPopupMenu;
  if (popup == nullptr) return;
  CGWBase* owner = nullptr;
  uint32_t flags = 0;
  if (popup->HasMenu()) {
    // Owner and flags are taken before the detach, because the activation at the end still needs
    // them.
    owner = popup->GetOwner();
    flags = popup->GetTrackFlags();
    popup->DetachMenu();
  }
  if (popup->GetStyle() & GWS_VISIBLE) {
    popup->ShowWindow(GW_SW_HIDE);
  } else {
    // A popup that was already hidden activates nobody, so closing twice does not bring the owner
    // forward again.
    owner = nullptr;
  }
  if ((flags & GWTPM_REACTIVATE) && owner != nullptr) ActivateWindow(owner);
}

bool CGWUISystem::DestroyPopupMenu(CGWPopupMenu* popup) {
  if (popup == nullptr) return true;
  // Forgotten first: losing the activation while it goes would close it again.
  if (popup == m_pPopupMenu) m_pPopupMenu = nullptr;
  popup->DestroyWindow();
  // Deleted at the end of the frame: the popup's own handler may be the caller.
  m_RetiredPopups.push_back(popup);
  return true;
}

void CGWUISystem::DeleteRetiredPopups() {
  for (CGWPopupMenu* popup : m_RetiredPopups) delete popup;
  m_RetiredPopups.clear();
}

void CGWUISystem::ForgetPopupMenuOwner(CGWBase* wnd) {
  CGWPopupMenu* popup = m_pPopupMenu;
  // A popup inside the dying window goes with it; only a popup outside whose owner lies inside is
  // handled. Unlike ClosePopupMenu, this does not activate the owner.
  if (popup == nullptr || !popup->HasMenu() || wnd->IsSelfOrAncestorOf(popup) ||
      !wnd->IsSelfOrAncestorOf(popup->GetOwner()))
    return;
  popup->DetachMenu();
  popup->ShowWindow(GW_SW_HIDE);
}

CGWMenuItemList* CGWUISystem::CreateMenuItemList() {
  return new CGWMenuItemList(this);
}

void CGWUISystem::DestroyMenuItemList(CGWMenuItemList* list) {
  delete list;
}

CGWMenuItem* CGWUISystem::NewMenuItem() {
  return new CGWMenuItem;
}

void CGWUISystem::DeleteMenuItem(CGWMenuItem* item) {
  delete item;
}
