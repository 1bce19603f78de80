/*
 * Holds the items of a menu level and answers where they are on screen. Measure lays them out at
 * the origin and Offset then moves them into place, after which ItemFromPoint can compare screen
 * points with their rectangles. Search, hit test and closing recurse through the submenus.
 */
#include "CGWMenuItemList.h"

#include "CGWPtInRect.h"
#include "CGWUISystem.h"

#include <ZivA_CNFont.h>

#include <algorithm>
#include <string>

void CGWMenuItemList::Release() {
  // Nothing may use the list after its last release, since the UI system takes it back here.
  if (--m_nRef > 0) return;
  m_pUISystem->DestroyMenuItemList(this);
}

void CGWMenuItemList::Clear() {
  for (CGWMenuItem* item : m_Items) {
    if (item->m_pSubMenu != nullptr) item->m_pSubMenu->Release();
    m_pUISystem->DeleteMenuItem(item);
  }
  m_Items.clear();
  m_pHot = nullptr;
}

CGWMenuItem* CGWMenuItemList::Find(uint32_t idOrPos, bool byPosition, bool deep) const {
  if (byPosition) return ItemAt(idOrPos);
  // This whole level is searched before any submenu, so an id found here wins over the same id
  // deeper down.
  for (CGWMenuItem* item : m_Items)
    if (!item->IsSeparator() && item->m_dwID == idOrPos) return item;
  if (!deep) return nullptr;
  for (CGWMenuItem* item : m_Items)
    if (item->m_pSubMenu != nullptr)
      if (CGWMenuItem* found = item->m_pSubMenu->Find(idOrPos, false, true)) return found;
  return nullptr;
}

void CGWMenuItemList::Measure(qvk::CNFont* font) {
  int width = 0, y = 0;
  for (CGWMenuItem* item : m_Items) {
    int text = 0;
    const int length = static_cast<int>(std::char_traits<char16_t>::length(item->m_szText));
    if (font != nullptr && length > 0) font->GetTextExtentW(item->m_szText, length, 0, &text, nullptr);
    width = std::max(width, text);
    const int h = item->IsSeparator() ? kSeparatorHeight : kItemHeight;
    item->m_rc = {0, y, 0, y + h};
    y += h;
  }
  width += kTextPadding;
  // The common width is known only after every text is measured. Texts of 50 and 30 around a
  // separator give 50 + 38 = 88 wide and 18 + 9 + 18 = 45 high.
  for (CGWMenuItem* item : m_Items) item->m_rc.right = width;
  m_rc = {0, 0, width, y};
}

void CGWMenuItemList::Offset(int dx, int dy) {
  const auto move = [dx, dy](RECT* r) {
    r->left += dx, r->right += dx;
    r->top += dy, r->bottom += dy;
  };
  move(&m_rc);
  for (CGWMenuItem* item : m_Items) move(&item->m_rc);
}

void CGWMenuItemList::CloseSubmenus() {
  m_pHot = nullptr;
  m_bOpensRight = true;
  for (CGWMenuItem* item : m_Items) {
    item->m_dwFlags &= ~(GWMF_OPEN | GWMF_HIGHLIGHT);
    if (item->m_pSubMenu != nullptr) item->m_pSubMenu->CloseSubmenus();
  }
}

CGWMenuItemList::Hit CGWMenuItemList::ItemFromPoint(const POINT& pt) {
  // An open submenu may overlap this list, so its items are asked first.
  for (CGWMenuItem* item : m_Items) {
    if (item->m_pSubMenu == nullptr || !item->IsOpen() || item->IsDisabled()) continue;
    const Hit hit = item->m_pSubMenu->ItemFromPoint(pt);
    if (hit.item != nullptr) return hit;
  }
  if (!GWPtInRect(m_rc, pt)) return {this, nullptr};
  for (CGWMenuItem* item : m_Items) {
    const RECT inner{item->m_rc.left + 1, item->m_rc.top + 1, item->m_rc.right - 1, item->m_rc.bottom - 1};
    if (!item->IsSeparator() && GWPtInRect(inner, pt)) return {this, item};
  }
  return {this, nullptr};
}
