// The tab strip of the play-screen windows: one row of tabs along the top or
// bottom of the client area. It keeps only the tabs and the current id; the
// owner switches its pages when told of a click. Tabs wider than the control
// scroll by whole tabs with a two-arrow bar; a pressed tab can be dragged.
#pragma once

#include "CGWBase.h"
#include "CGWDragTabImage.h"
#include "CGWScrollBarCtrl.h"
#include "CGWTabEntry.h"

#include <Sys_TNref_ptr.h>

#include <vector>

// Style and ex-style bits of the tab strip.
constexpr uint32_t GWTCS_OWNERDRAW = 0x2000000;    // style: the owner draws
constexpr uint32_t GWTCS_EX_BOTTOM = 0x200000;     // the strip along the bottom edge
constexpr uint32_t GWTCS_EX_DRAGIMAGE = 0x400000;  // a drag shows the tab's image

// Notification codes of the tab strip.
constexpr uint32_t GWTCN_CLICK = 91;      // tab id
constexpr uint32_t GWTCN_DRAGSTART = 92;  // pressed id, strip RECT*, tab RECT*
constexpr uint32_t GWTCN_DRAG = 93;       // pressed id, strip RECT*, tab RECT*
constexpr uint32_t GWTCN_RELEASE = 94;
constexpr uint32_t GWTCN_DROPOUT = 95;    // pressed id, screen x, screen y
constexpr uint32_t GWTCN_OWNERDRAW = 96;  // ctx, the drawing's value, the strip
constexpr uint32_t GWTCN_ADDED = 97;      // tab id

class CGWTabCtrl : public CGWBase {
 public:
  CGWTabCtrl() = default;
  ~CGWTabCtrl() override;

  /* 3 */ int GetControlType() override { return 12; }
  /* 7 */ bool PreCreateWindow(CGWCreateParams* params) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 26 */ int OnMouseWheel(uint32_t keys, int x, int y, int delta) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 51 */ int OnMoveTo(int x, int y) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // Appends a tab sized to its caption; answers false.
  bool AddTab(int id, const CGWTabInfo& info);
  // Empties the list; the current and pressed ids and the bar stay; answers false.
  bool RemoveAllTabs();
  int GetTabCount() const { return static_cast<int>(m_listTab.size()); }
  int GetCurTab() const { return m_nCurTab; }
  // A listed id becomes current; answers the current id.
  int SetCurTab(int id);
  bool GetTabInfo(int id, CGWTabInfo* out) const;
  uint32_t GetTabData(int id) const;
  // The tab's rectangle from the row's start; false (zeroed) for an unknown id.
  bool GetTabRect(int id, RECT* out) const;
  // The client rectangle, without the strip when asked.
  void GetPageRect(bool withoutStrip, RECT* out) const;
  void SetMinTabWidth(int width) { m_nMinTabWidth = width; }
  // Only tabs added afterwards take the new height.
  SIZE SetTabSize(SIZE size) { return m_sizeTab = size; }
  // Three pieces 24 high from the tab's top in the colour, clipped.
  void DrawTabFace(CGWDrawContext* ctx, const RECT* tab, const RECT* clip, bool current, uint32_t color);
  void UpdateScrollBar();
  CGWScrollBarCtrl& ScrollBar() { return m_ScrollBar; }
  CGWDragTabImage* GetDragImage() const { return m_pDragImage.Get(); }

  uint32_t m_dwTabColor = 0xFFFFFFFF;  // faces of the other tabs; the current one takes the back colour
  uint32_t m_dwTextColor = 0xFF50463C;
  uint32_t m_dwCurTextColor = 0xFFE1E1E1;

 private:
  // A tab of the visible range with its rectangle in client coordinates.
  struct Placed {
    const CGWTabEntry* tab;
    RECT rect;
  };
  std::vector<Placed> VisibleTabs() const;
  // The tab of the visible range under the client point, or null.
  const CGWTabEntry* TabAt(int x, int y) const;
  RECT StripRect() const;  // client coordinates
  int TotalWidth() const;
  const CGWTabEntry* Find(int id) const;
  int Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c);
  void DropDragImage();

  int m_nCurTab = -1;
  int m_nMinTabWidth = 32;
  SIZE m_sizeTab{48, 16};  // the width is not read: widths come from the captions
  int m_nPressedTab = -1;
  std::vector<CGWTabEntry> m_listTab;
  CGWScrollBarCtrl m_ScrollBar;
  POINT m_ptPress{0, 0};
  bool m_bTabPressed = false;
  qvk::TNref_ptr<CGWDragTabImage> m_pDragImage;
  bool m_bHeld = false;
};
