/*
 * Passes the input of a list row up to the list that owns it and sets up the row's single icon.
 * Notifications from the icon view arrive in OnCommand and go on with the row as sender, which
 * lets the list read the row's control id as its place on screen. CreateIconRow has to succeed
 * before ShowIcon is of use.
 */
#include "CGWItemRowCtrl.h"

#include "CGWUISystem.h"

int CGWItemRowCtrl::OnMouseWheel(uint32_t keys, int x, int y, int delta) {
  CGWBase* owner = GetOwner();
  if (owner == nullptr) return CGWBase::OnMouseWheel(keys, x, y, delta);
  POINT pt{x, y};
  ClientToScreen(&pt);
  owner->ScreenToClient(&pt);
  return SendMessage(owner, 15, keys, reinterpret_cast<uintptr_t>(&pt), static_cast<uintptr_t>(delta));
}

int CGWItemRowCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  switch (code) {
    case GWIVN_PRESS:
    case GWIVN_DRAGQUERY:
    case GWIVN_DROP:
    case GWIVN_OTHERDOWN:
      return PostNotify(GetOwner(), code, a, b, c, this);
    case GWIVN_DBLCLK: {
      const POINT* in = reinterpret_cast<const POINT*>(c);
      if (in == nullptr || sender == nullptr) return PostNotify(GetOwner(), code, a, b, c, this);
      // The point arrives in the sender's coordinates and is moved to the row's, because the list
      // converts it once more from the row to itself.
      POINT pt = *in;
      sender->ClientToScreen(&pt);
      ScreenToClient(&pt);
      return PostNotify(GetOwner(), code, a, b, reinterpret_cast<uintptr_t>(&pt), this);
    }
    case GWIVN_MOVE:
      if (sender == &m_IconView) return GW_RESULT_FAIL;
      break;
    default:
      break;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

bool CGWItemRowCtrl::CreateIconRow(int w, int h) {
  CGWUISystem* ui = GetUISystem();
  const uint32_t iconStyle = (GetStyle() & 0x8000000) != 0 ? 0x8000024 : 0x24;
  // In a 41 pixel row the line lies at y = 40, clear of the 38 pixel icon view.
  if (!m_Border.Create(ui, nullptr, 0, h - 1, w, 1, 0x10000024, 0, this, this, 0, 0, 0)) return false;
  if (!m_IconView.Create(ui, nullptr, 0, 0, kIconSize, kIconSize, iconStyle, 0, this, this, 0, 0, 0))
    return false;
  const SIZE cell{38, 38}, item{36, 36}, icon{32, 32};
  m_IconView.SetCellSize(&cell);
  m_IconView.SetItemSize(&item);
  m_IconView.SetIconSize(&icon);
  m_IconView.SetMaxItemCount(1);
  m_IconView.SetViewMode(1);
  m_IconView.m_nCountFont = 13;
  m_IconView.m_dwSelectColor = 0;
  return true;
}

void CGWItemRowCtrl::ShowIcon(uint32_t iconFlag, uint32_t iconIndex, const std::u16string& name, int count) {
  // The view is limited to one item, so the old icon goes first.
  m_IconView.DeleteAllItems();
  m_IconView.InsertItem(0, iconFlag, iconIndex, 0, name.c_str(), count, 0, 0);
}
