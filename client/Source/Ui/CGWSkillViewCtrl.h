// The list of techniques of the technique window's tabs and of the re-learn
// window: per row the icon (a small stack of cards for techniques wider than
// one deck slot), two lines of the technique's text, its recast, a green mark
// while it is in the skill deck and a dark veil when the deck has no room for
// it. Presses, drags and double clicks go to the owner as notifications; the
// owner decides what they mean.
#pragma once

#include "CGWBase.h"
#include "CGWIconDrag.h"

#include <memory>
#include <string>
#include <vector>

struct t_TechRecord;

struct CGWSkillViewItem {
  virtual ~CGWSkillViewItem() = default;
  int32_t m_nTpCost = 0;
  uint32_t m_dwIconKind = 1;
  uint32_t m_dwIconIndex = 0;
  uint32_t m_dwIconFourth = 0;
  int32_t m_nBlinkAlpha = 0;
  bool m_bBlinkRising = true;
  std::u16string m_Label;
  std::u16string m_Line1;
  std::u16string m_Line2;
  uint32_t m_dwFlags = 0;  // bit 0 selected, bit 1 dragged
  uint32_t m_dwId0 = 0;    // the technique; 0 an empty placeholder
  uint32_t m_dwId1 = 0;
  uint32_t m_dwBlinkTime = 0;
  int32_t m_nCost = 1;  // deck slots
};

// Notification codes of the skill view.
enum : uint32_t {
  GWSVN_PRESS = 105,
  GWSVN_DROPINSIDE = 106,
  GWSVN_DRAGQUERY = 108,
  GWSVN_DRAGEND = 109,
  GWSVN_DRAGMOVE = 110,
  GWSVN_DBLCLK = 111,
  GWSVN_OTHERDOWN = 112,
  GWSVN_OTHERUP = 113,
  GWSVN_CLICK = 114,
};

class CGWSkillViewCtrl : public CGWBase {
 public:
  static constexpr uint32_t kSelected = 0x1, kDragged = 0x2;
  static constexpr uint32_t kRelearnWindowId = 52;

  CGWSkillViewCtrl() = default;
  ~CGWSkillViewCtrl() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnMouseMove(uint32_t keys, int x, int y) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // -1 appends; -1 for an index out of range or a full capped view. The
  // technique's texts and TP cost come from the own technique list (list 0)
  // or the re-learn list (otherwise).
  int InsertItem(int index, uint32_t iconKind, uint32_t iconIndex, const char16_t* label, uint32_t fourth,
                 uint32_t id0, uint32_t id1, int32_t cost, int listSelect);
  void DeleteItem(int index);
  void DeleteAllItems() { m_Rows.clear(); }
  int FindItemByData(uint32_t id0, uint32_t id1, int after) const;
  void SelectItem(int index);
  int GetSelectedIndex() const;
  CGWSkillViewItem* GetItem(int index) const;
  int GetItemCount() const { return static_cast<int>(m_Rows.size()); }
  int ItemFromPoint(const POINT* client) const;
  void UpdateLayout();
  void SaveScroll();
  // -1 removes the cap.
  void SetMaxItemCount(int max) { m_nMaxItems = max; }
  void SetCellSize(SIZE size) { m_szCell = size; }
  bool IsDragging() const { return m_Drag.IsDragging(); }
  // The row's cell, client coordinates, scrolled.
  RECT CellOf(int index) const;

  POINT m_ptIconOffset{0, 0};
  POINT m_ptTextOffset{0, 0};

 private:
  int Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c);
  void BeginDrag();
  void EndDrag();
  void DrawRow(CGWDrawContext* ctx, const CGWSkillViewItem& row, const RECT& cell);
  int Columns() const;

  std::vector<std::unique_ptr<CGWSkillViewItem>> m_Rows;
  int m_nSavedPage = 0;
  int m_nSavedPos = 0;
  CGWIconDrag m_Drag;
  int m_nDragRow = -1;
  int m_nMaxItems = -1;
  SIZE m_szCell{165, 34};
};

// Hiding the technique window or the re-learn window ends the deck editing
// the server opened.
void EndDeckEditing();

// The battle commands, which the technique lists never show.
inline bool IsBattleCommand(uint32_t id) { return id == 10001 || id == 10002 || id == 10004 || id == 10008; }
