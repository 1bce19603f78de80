// A vertical list of text rows with one selected row, hover highlighting, a
// tooltip with a row's whole text and a vertical bar; the owner may refuse a
// selection or change how a row is drawn.
#pragma once

#include "CGWBase.h"
#include "CGWListBoxDrawInfo.h"
#include "CGWListBoxItem.h"

#include <memory>
#include <vector>

// Ex-style bits of the list box.
constexpr uint32_t GWLBS_EX_AUTOVSCROLL = 0x4;    // the bar only while the rows do not fit
constexpr uint32_t GWLBS_EX_NOHOT = 0x10000;      // no hot colour
constexpr uint32_t GWLBS_EX_HOTSELECT = 0x20000;  // the hot row is drawn as selected

// Notification codes of the list box.
constexpr uint32_t GWLBN_DRAWITEM = 11;   // row, CGWListBoxDrawInfo*; 0x80000000 skips the row
constexpr uint32_t GWLBN_PRESS = 12;      // row; 0x80000000 keeps the old selection
constexpr uint32_t GWLBN_OTHERDOWN = 13;  // buttons, modifiers, POINT*; 1 consumes it
constexpr uint32_t GWLBN_OTHERUP = 14;    // buttons, modifiers, POINT*; 1 consumes it
constexpr uint32_t GWLBN_DBLCLK = 15;     // buttons, modifiers, POINT*
constexpr uint32_t GWLBN_DRAG = 16;       // the pressed row

class CGWListBox : public CGWBase {
 public:
  CGWListBox() = default;
  ~CGWListBox() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 24 */ int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 45 */ int OnToolTip(int event, uint32_t time, CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  /* 99 */ virtual void DrawItem(CGWDrawContext* ctx, const CGWListBoxDrawInfo* info);

  // Appended for a negative index or one past the rows (answer: the new last index), else inserted there.
  int InsertItem(int index, const char16_t* text, uint32_t color, uint32_t word1, uint32_t word2);
  int InsertString(int index, const char16_t* text, uint32_t word1, uint32_t word2) {
    return InsertItem(index, text, m_dwTextColor, word1, word2);
  }
  void ResetContent();
  CGWListBoxItem* GetItem(int index) const;
  int GetCount() const { return static_cast<int>(m_listItem.size()); }
  // -1 clears the selection; an index outside the rows changes nothing.
  void SetCurSel(int index);
  int GetCurSel() const { return m_nCurSel; }
  int SetTopIndex(int index);
  int GetTopIndex() const { return m_nTopIndex; }
  // Client coordinates; all zero outside the rows.
  void GetItemRect(RECT* out, int index) const;
  int ItemFromPoint(const POINT* client) const;
  // Fits the top index to the rows shown (-1 keeps it) and shows or hides the bar as asked.
  void UpdateScrollBar(int top);
  int GetVisibleCount() const;
  // Fills the record for the row and asks the owner; 0x80000000 for a row clipped away.
  int PrepareDrawItem(int index, const CGWListBoxItem* item, CGWListBoxDrawInfo* out, const RECT* clip,
                      const POINT* mouse, uint32_t extraFlags);
  bool IsPressed() const { return m_bPressed != 0; }
  int GetTipItem() const { return m_nTipItem; }

 private:
  void ClearPress();
  // The row under a screen point.
  int ItemAtScreen(POINT screen) const;

  std::vector<std::unique_ptr<CGWListBoxItem>> m_listItem;
  int m_nTopIndex = 0;
  int m_nCurSel = -1;
  int m_nTipItem = -1;
  int m_nItemHeight = 16;
  uint32_t m_dwTextColor = 0xFF000000;
  uint32_t m_dwHotColor = 0xFF4040FF;
  uint32_t m_dwSelTextColor = 0xFFFFFFFF;
  uint32_t m_dwSelBkColor = 0xFFFF00FF;
  uint8_t m_bPressed = 0;
  POINT m_ptPress{0, 0};
  int m_nPressItem = -1;
};
