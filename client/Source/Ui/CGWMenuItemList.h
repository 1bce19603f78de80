// The items of a menu, shared by the menus and popups that show it and
// counted: the last reference gives the list back to its UI system. While
// shown it also holds its screen rectangle and highlighted item.
#pragma once

#include "CGWMenuItem.h"

#include <win32.h>

#include <cstdint>
#include <vector>

class CGWUISystem;

namespace qvk {
class CNFont;
}

class CGWMenuItemList {
 public:
  static constexpr int kItemHeight = 18;
  static constexpr int kSeparatorHeight = 9;
  static constexpr int kTextPadding = 38;  // width beyond the widest text

  explicit CGWMenuItemList(CGWUISystem* ui) : m_pUISystem(ui) {}
  CGWMenuItemList(const CGWMenuItemList&) = delete;
  CGWMenuItemList& operator=(const CGWMenuItemList&) = delete;
  ~CGWMenuItemList() { Clear(); }

  void AddRef() { ++m_nRef; }
  // The last reference gives the list back to its UI system.
  void Release();
  int GetRefCount() const { return m_nRef; }
  // Frees every item, dropping the references to their submenus.
  void Clear();

  // Takes the item over.
  void Append(CGWMenuItem* item) { m_Items.push_back(item); }
  const std::vector<CGWMenuItem*>& Items() const { return m_Items; }
  CGWMenuItem* ItemAt(uint32_t pos) const { return pos < m_Items.size() ? m_Items[pos] : nullptr; }
  // By position in this list, or by id here and, with deep, depth first in the submenus.
  CGWMenuItem* Find(uint32_t idOrPos, bool byPosition, bool deep) const;

  // Stacks the items from (0, 0), every one as wide as the widest text (font) plus the padding.
  void Measure(qvk::CNFont* font);
  // Moves the list's and its items' rectangles by (dx, dy).
  void Offset(int dx, int dy);
  // This list and every open list below it: no highlighted item, opening to the
  // right, no item open or highlighted.
  void CloseSubmenus();

  struct Hit {
    CGWMenuItemList* list;
    CGWMenuItem* item;
  };
  // The item under a screen point: open submenus first, deepest first, then this
  // list; separators and the outer pixel of each item never hit.
  Hit ItemFromPoint(const POINT& pt);

  RECT m_rc{0, 0, 0, 0};  // screen rectangle while shown
  CGWMenuItem* m_pHot = nullptr;
  bool m_bOpensRight = true;  // submenus of this list open on its right side

 private:
  std::vector<CGWMenuItem*> m_Items;
  int m_nRef = 1;
  CGWUISystem* m_pUISystem;
};
