// A menu under construction: appends items to a shared item list that a popup
// menu shows. The list outlives the menu while a popup still holds it.
#pragma once

#include "CGWMenuItem.h"
#include "CGWMenuItemList.h"

#include <cstdint>

class CGWUISystem;

class CGWMenu {
 public:
  CGWMenu() = default;
  virtual ~CGWMenu();
  CGWMenu(const CGWMenu&) = delete;
  CGWMenu& operator=(const CGWMenu&) = delete;

  // Gets an item list from the UI system unless one exists; true when the menu has a list.
  bool Create(CGWUISystem* ui);
  // Appends an item; a separator (0x800) takes no id, text or submenu, and the
  // submenu is taken (counted) only with 0x1000. The text is cut to 127
  // characters. False without a list.
  bool AppendItem(uint32_t flags, uint32_t id, const char16_t* text, uint32_t word, uint32_t word2,
                  CGWMenuItemList* submenu);
  // Replaces the state bits 0xE0 of a top-level item found by id, or by
  // position with 0x2 in flags; separators and submenu items keep theirs. True.
  bool SetItemState(int idOrPos, uint32_t flags);
  // In the list given (the menu's own for null) and, by id, depth first in its submenus.
  CGWMenuItem* FindItem(uint32_t idOrPos, bool byPosition, CGWMenuItemList* list) const;

  CGWMenuItemList* GetItemList() const { return m_pList; }
  CGWUISystem* GetUISystem() const { return m_pUISystem; }

 private:
  CGWMenuItemList* m_pList = nullptr;
  CGWUISystem* m_pUISystem = nullptr;
};
