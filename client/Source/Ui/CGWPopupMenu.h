// A popup window showing a menu and its open submenus: the item under the
// mouse is highlighted and opens its submenu, and a click on an item posts
// its command to the owner (notification 6) and closes the popup menu.
#pragma once

#include "CGWBase.h"
#include "CGWMenuItemList.h"

// The notification of a choice: a = the item's command, b = its word, c = its flags.
constexpr uint32_t GWPMN_CHOSEN = 6;

// Track flags.
constexpr uint32_t GWTPM_RIGHTALIGN = 0x2;
constexpr uint32_t GWTPM_BOTTOMALIGN = 0x8;
constexpr uint32_t GWTPM_CENTERX = 0x10;
constexpr uint32_t GWTPM_CENTERY = 0x20;
constexpr uint32_t GWTPM_REACTIVATE = 0x10000000;  // closing activates the owner again

class CGWMenu;

class CGWPopupMenu : public CGWBase {
 public:
  CGWPopupMenu() = default;
  ~CGWPopupMenu() override;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 12 */ int OnDestroy() override;
  /* 15 */ int OnActivate(bool active) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 71 */ int HitTest(POINT screen) override;
  /* 98 */ CGWBase* ChildWindowFromPoint(const POINT* screen) override;

  // Shows the list (counted) at (x, y) placed by the flags for the owner and
  // activates the popup; false without a list.
  bool TrackMenu(CGWMenuItemList* list, uint32_t flags, int x, int y, CGWBase* owner);
  // Drops the list; the owner goes back to the parent.
  void DetachMenu();
  bool HasMenu() const { return m_pList != nullptr; }
  CGWMenuItemList* GetItemList() const { return m_pList; }
  uint32_t GetTrackFlags() const { return m_dwTrackFlags; }

 private:
  // The list at (x, y) as the root: aligned by the flags, then turned back from the screen's edges.
  void PlaceRoot(int x, int y, uint32_t flags);
  // A submenu beside its parent item, on the side with room.
  void PlaceSubmenu(CGWMenuItemList* sub, const CGWMenuItemList& parent, const CGWMenuItem& item);
  void OpenSubmenu(CGWMenuItem* item, const CGWMenuItemList& parent);
  // Highlights the item under a screen point, closing the submenus off its way and opening its own.
  CGWMenuItemList::Hit Track(const POINT& screen);
  CGWMenuItemList::Hit ShownItemAt(const POINT& screen) const;
  void DrawList(CGWDrawContext* ctx, const CGWMenuItemList& list);
  void DrawItem(CGWDrawContext* ctx, const CGWMenuItem& item);

  CGWMenuItemList* m_pList = nullptr;
  uint32_t m_dwTrackFlags = 0;
  int m_nClickState = 0;  // 0 idle, 1 armed: a button went down on the menu
};
