/*
 * Fills a counted item list that popups can share. Create has to succeed before AppendItem can add
 * anything; it leaves the menu holding one reference, which the destructor gives back.
 */
#include "CGWMenu.h"

#include "CGWUISystem.h"

CGWMenu::~CGWMenu() {
  if (m_pList != nullptr) m_pList->Release();
}

bool CGWMenu::Create(CGWUISystem* ui) {
  if (m_pList == nullptr && ui != nullptr) {
    m_pUISystem = ui;
    m_pList = ui->CreateMenuItemList();
  }
  return m_pList != nullptr;
}

bool CGWMenu::AppendItem(uint32_t flags, uint32_t id, const char16_t* text, uint32_t word, uint32_t word2,
                         CGWMenuItemList* submenu) {
  if (m_pList == nullptr) return false;
  CGWMenuItem* item = m_pUISystem->NewMenuItem();
  item->m_dwFlags = flags & ~GWMF_BYPOSITION;
  item->m_dwWord = word;
  item->m_dwWord2 = word2;
  if (!(flags & GWMF_SEPARATOR)) {
    item->m_dwID = id;
    if ((flags & GWMF_SUBMENU) && submenu != nullptr) {
      // The item's own reference keeps the submenu's list alive after the menu that built it is
      // gone; CGWMenuItemList::Clear drops it.
      submenu->AddRef();
      item->m_pSubMenu = submenu;
    }
    for (int i = 0; text != nullptr && i < CGWMenuItem::kTextMax - 1 && text[i] != 0; ++i)
      item->m_szText[i] = text[i];
  }
  m_pList->Append(item);
  return true;
}

bool CGWMenu::SetItemState(int idOrPos, uint32_t flags) {
  if (m_pList == nullptr) return true;
  CGWMenuItem* item = m_pList->Find(static_cast<uint32_t>(idOrPos), (flags & GWMF_BYPOSITION) != 0, false);
  // Flags 0x22 look the item up by position and set 0x20 alone; a check mark (0x8) lies outside
  // the mask and stays.
  if (item != nullptr && !(item->m_dwFlags & (GWMF_SEPARATOR | GWMF_SUBMENU)))
    item->m_dwFlags = (item->m_dwFlags & ~GWMF_STATEBITS) | (flags & GWMF_STATEBITS);
  return true;
}

CGWMenuItem* CGWMenu::FindItem(uint32_t idOrPos, bool byPosition, CGWMenuItemList* list) const {
  if (list == nullptr) list = m_pList;
  return list != nullptr ? list->Find(idOrPos, byPosition, true) : nullptr;
}
