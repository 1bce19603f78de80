// The grid of icons of inventories, storage, shops and trade windows: items
// in rows (or columns), an optional cap drawn as empty slots, scrolling by
// rows, one selection, and dragging an item to another place with a drag
// image, asking the owner at each step.
#pragma once

#include "CGWBase.h"
#include "CGWIconDrag.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWIconViewItem.h"
#include "CGWScrollBarCtrl.h"

#include <memory>
#include <vector>

// Ex-style bits of the icon view.
constexpr uint32_t GWIVS_EX_DROPBEFORE = 0x10000;   // a dropped item lands before the item it was dropped on
constexpr uint32_t GWIVS_EX_NODRAGQUERY = 0x20000;  // a left press does not ask the owner for a drag
constexpr uint32_t GWIVS_EX_ZEROCOUNT = 0x40000;    // numbers of 0 are drawn
constexpr uint32_t GWIVS_EX_LABEL = 0x80000;        // labels are drawn
constexpr uint32_t GWIVS_EX_LABELBELOW = 0x100000;  // labels go below the icons
constexpr uint32_t GWIVS_EX_CLICKDRAG = 0x200000;   // a press without image drag still captures for a click
constexpr uint32_t GWIVS_EX_POSTDRAW = 0x400000;    // notification after all slots are drawn

// Notification codes of the icon view.
constexpr uint32_t GWIVN_PRESS = 59;       // index
constexpr uint32_t GWIVN_DROPQUERY = 60;   // from, to
constexpr uint32_t GWIVN_MOVE = 61;        // from, to
constexpr uint32_t GWIVN_DRAGQUERY = 62;   // index
constexpr uint32_t GWIVN_DROP = 63;        // from, inside
constexpr uint32_t GWIVN_DRAGMOVE = 64;    // index
constexpr uint32_t GWIVN_DBLCLK = 65;      // buttons, modifiers, POINT* client
constexpr uint32_t GWIVN_OTHERDOWN = 66;   // buttons, modifiers, POINT* client; 1 consumes
constexpr uint32_t GWIVN_OTHERUP = 67;     // buttons, modifiers, POINT* client; 1 consumes
constexpr uint32_t GWIVN_CLICK = 68;       // index
constexpr uint32_t GWIVN_DRAWINFO = 69;    // index, CGWIconViewDrawInfo*; 0x80000000 skips the slot
constexpr uint32_t GWIVN_PREDRAW = 70;     // index, CGWIconViewDrawInfo*, ctx; non-zero: the owner drew
constexpr uint32_t GWIVN_POSTDRAW = 71;    // 0, 0, ctx
constexpr uint32_t GWIVN_RIGHTPRESS = 72;  // index, 2

class CGWIconViewCtrl : public CGWBase {
 public:
  CGWIconViewCtrl() = default;
  ~CGWIconViewCtrl() override;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 24 */ int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 45 */ int OnToolTip(int event, uint32_t time, CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 99 */ virtual int DrawItem(CGWDrawContext* ctx, CGWIconViewDrawInfo* info);

  // ---- items, by display index ----
  // -1 appends; answers the new index, or -1 for an index out of range or a full capped view.
  int InsertItem(int index, uint32_t iconSet, uint32_t iconId, uint32_t overlayId, const char16_t* text,
                 int count, uint32_t data0, uint32_t data1);
  void DeleteItem(int index);
  void DeleteAllItems() { m_Items.clear(); }
  CGWIconViewItem* GetItem(int index) const;
  int GetItemCount() const { return static_cast<int>(m_Items.size()); }
  // Puts the item before the one that held index `to`; -1 or past the end: last. Answers to, or -1.
  int MoveItem(int from, int to);
  // The first item after `after` (-1: from the start) with both owner values; -1 when none.
  int FindItemByData(uint32_t data0, uint32_t data1, int after) const;
  // Selects the item and deselects the others; out of range deselects all.
  void SelectItem(int index);
  int GetSelectedIndex() const;
  // -1 removes the cap; false for other negatives and a cap below the item count.
  bool SetMaxItemCount(int max);
  bool IsDragging() const { return m_Drag.IsDragging(); }
  void CancelDrag();

  // ---- layout ----
  void SetViewMode(int mode) { m_nViewMode = mode; }
  void SetCellSize(const SIZE* size);
  void SetItemSize(const SIZE* size) { m_szItem = *size; }
  void SetIconSize(const SIZE* size) { m_szIcon = *size; }
  // The slot's cell from the grid origin, neither scrolled nor offset.
  void GetItemRect(RECT* out, int index) const;
  void GetLayoutRect(RECT* out) const;
  POINT GetScrollOrigin() const;
  // The item whose icon area (cut to its cell) holds the client point; -1 when none.
  int ItemFromPoint(const POINT* client) const;
  CGWIconViewItem* ItemPtrFromPoint(const POINT* client) const { return GetItem(ItemFromPoint(client)); }
  CGWScrollBarCtrl* GetVScrollBar() { return m_VScroll.IsCreated() ? &m_VScroll : nullptr; }

  POINT m_ptItemOffset{0, 0};  // item box inside the cell
  POINT m_ptIconOffset{0, 0};  // icon inside the item box
  uint32_t m_dwCellColor = 0x80000000;
  uint32_t m_dwSelectColor = 0xFFFFFF00;
  RECT m_rcLayout{0, 0, 0, 0};  // all zero: the client area
  uint32_t m_nLabelFont = 0;
  uint32_t m_nCountFont = 0;
  uint32_t m_dwCountBackColor = 0x80000000;
  bool m_bCountBack = true;
  bool m_bSkinCells = false;  // item boxes from skin images instead of fills
  int m_nSkinKind = 0;        // 1: image 21, 2: image 22, else 20 for unselected boxes

 private:
  int Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c);
  // The slot's record; 0x80000000 when the clip is given and the cell misses it, else the owner's answer
  // to 69.
  int FillDrawInfo(int index, CGWIconViewDrawInfo* info, char16_t (&text)[512], char16_t (&label)[512],
                   const RECT* clip);
  void DrawSlot(CGWDrawContext* ctx, int index, const RECT& clip);
  void DrawBox(CGWDrawContext* ctx, const CGWIconViewDrawInfo& info);
  void PressLeft(int index);
  void StartDrag(bool withImage);
  void Drop();
  void DropImage(int from, bool inside);
  void UpdateScrollBar();
  int SlotCount() const;
  RECT CellOf(int index) const;  // scrolled, client coordinates
  // The client rectangle less the vertical bar while it shows.
  RECT ClientArea() const;

  CGWIconDrag m_Drag;
  POINT m_ptDragStart{0, 0};
  int m_nDragItem = -1;
  std::vector<std::unique_ptr<CGWIconViewItem>> m_Items;
  int m_nMaxItems = -1;
  SIZE m_szCell{32, 32};
  SIZE m_szItem{32, 32};
  SIZE m_szIcon{32, 32};
  int m_nViewMode = 1;  // 1: rows left to right, then down; else columns top to bottom, then right
  int m_nTipItem = -1;
  CGWScrollBarCtrl m_VScroll;
};
