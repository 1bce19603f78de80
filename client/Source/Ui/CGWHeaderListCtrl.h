// The multi-column list: a strip of column titles over rows of text cells,
// with a current row, a row under the mouse, rows marked by Shift and Ctrl
// clicks, check boxes in the first cell, column borders dragged to resize,
// and every cell offered to the owner before it is drawn.
#pragma once

#include "CGWBase.h"
#include "CGWHeaderCellInfo.h"
#include "CGWHeaderColumn.h"
#include "CGWHeaderRow.h"
#include "CGWPressCapture.h"
#include "CGWUiSkinManager.h"

#include <vector>

// Ex-style bits of the header list.
constexpr uint32_t GWHL_EX_AUTOVSCROLL = 0x4;
constexpr uint32_t GWHL_EX_NOHSCROLL = 0x8;
constexpr uint32_t GWHL_EX_NOHEADER = 0x4000;
constexpr uint32_t GWHL_EX_SINGLESEL = 0x100000;
constexpr uint32_t GWHL_EX_FIXEDCOLUMNS = 0x200000;

// Notification codes of the header list.
constexpr uint32_t GWHLN_HEADERCLICK = 49;  // column
constexpr uint32_t GWHLN_SELECT = 50;       // row, column (a release) or row, row count (Enter)
constexpr uint32_t GWHLN_CELLCLICK = 51;    // row, column: released on the cell pressed
constexpr uint32_t GWHLN_DBLCLK = 54;       // row, column, modifiers
constexpr uint32_t GWHLN_RCLICK = 55;       // row, column, modifiers
constexpr uint32_t GWHLN_DRAWCELL = 58;     // row, CGWHeaderCellInfo*; 0x80000000: the owner drew it

class CGWHeaderListCtrl : public CGWBase {
 public:
  static constexpr int kColumnBound = 256;
  static constexpr int kMinColumnWidth = 32;

  CGWHeaderListCtrl() = default;
  ~CGWHeaderListCtrl() override = default;

  /* 3 */ int GetControlType() override { return 13; }
  // The check-box parts of the check cells.
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 7 */ bool PreCreateWindow(CGWCreateParams* params) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 24 */ int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 34 */ int OnKeyDown(int key, uint32_t mods) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 51 */ int OnMoveTo(int x, int y) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 99 */ virtual void DrawCell(CGWDrawContext* ctx, CGWHeaderCellInfo* cell, const RECT* clip);

  // ---- rows ----
  int AddRow(const CGWHeaderRow& row);
  // Sets cell 0 of an existing row, else appends a row; rows are never inserted between others.
  int InsertRow(int index, const char16_t* text) { return InsertCellText(index, 0, text); }
  int InsertIconRow(int index, const char16_t* text, uint32_t iconSet, uint32_t iconId, uint32_t dataLow,
                    uint32_t dataHigh);
  int InsertCellText(int index, int column, const char16_t* text);
  int InsertCheckRow(int index, bool checked, bool shown);
  bool DeleteRow(int index);
  bool DeleteAllRows();
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
  int GetCurSel() const { return m_nCurSel; }
  int SetCurSel(int row);
  const char16_t* GetCellText(int row, int column) const;
  bool SetCellText(int row, int column, const char16_t* text);
  uint64_t GetRowData(int row) const;
  bool SetRowData(int row, uint32_t low, uint32_t high);
  bool SetRowIcon(int row, uint32_t iconSet, uint32_t iconId);
  uint32_t GetRowIcon(int row) const { return row >= 0 && row < GetRowCount() ? m_Rows[size_t(row)].m_dwIconId : 0; }
  bool IsRowChecked(int row) const;
  bool IsRowCheckShown(int row) const;
  bool SetRowCheck(int row, bool checked);
  void ClearAllChecks();
  int GetCheckedCount() const;
  bool IsMarked(int row) const { return row >= 0 && row < GetRowCount() && m_Marks[size_t(row)]; }
  void ClearMarks();

  // ---- columns ----
  int InsertColumn(int index, const CGWHeaderColumn& column);
  int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
  const CGWHeaderColumn& GetColumn(int i) const { return m_Columns[size_t(i)]; }
  int GetHeaderHeight() const;
  void GetHeaderRect(RECT* out, RECT* second) const;

  // ---- hit tests and scrolling (client coordinates) ----
  int RowFromPoint(const POINT* pt) const;
  int ColumnFromPoint(const POINT* pt) const;
  // -1 scrolls to the last rows, 0 keeps the position, another row scrolls to it.
  void UpdateScrollBar(int pos);
  int GetHoverRow() const { return m_nHoverRow; }
  bool IsResizing() const { return m_bResizing; }

  // 1: the separators are images 94 (across) and 95 (down) of the UI image list.
  int m_nLineStyle = 0;
  void SetRowLook(int height, uint32_t text, uint32_t select) { m_nRowHeight = height, m_dwTextColor = text, m_dwSelectColor = select; }

 private:
  int VisibleRows() const;
  // The bars beside and below the body, under the header strip.
  void LayoutBodyBars();
  void SizeCells(CGWHeaderRow& row) const;
  void SizeAllCells();
  // The column whose right border lies within 3 pixels of x, or -1.
  int BorderNear(int x) const;
  int ReleaseInBody(uint32_t keys, int x, int y);
  void FillCell(CGWHeaderCellInfo* cell, int row, int column, const RECT& rc, const RECT& clip);
  void DrawHeader(CGWDrawContext* ctx, const RECT& client);
  void DrawBody(CGWDrawContext* ctx, const RECT& client, const RECT& visible);
  void DrawRowLine(CGWDrawContext* ctx, int left, int y, int width);
  // The text, cut with "..." to the width with ex-style 0x200000.
  std::u16string FitText(const char16_t* text, int width) const;

  int m_nHotColumn = -1;
  std::vector<CGWHeaderColumn> m_Columns;
  uint32_t m_dwBackColor = 0x80000000;
  uint32_t m_dwTextColor = 0xFFFFFFFF;
  uint32_t m_dwHotHeaderColor = 0x800080E0;
  uint32_t m_dwHotColumnColor = 0x600080E0;
  uint32_t m_dwHeaderColor = 0x80808080;
  uint32_t m_dwColumnColor = 0x60808080;
  uint32_t m_dwGridColor = 0x60808080;
  uint32_t m_dwRowLineColor = 0x80808080;
  uint32_t m_dwDragTextColor = 0x7FFFFFFF;
  uint32_t m_dwDragLineColor = 0x7F4040FF;
  uint32_t m_dwSelectColor = 0xE04040FF;
  uint32_t m_dwHoverColor = 0xC4FF4040;
  std::vector<CGWHeaderRow> m_Rows;
  int m_nCurSel = -1;
  int m_nHoverRow = -1;
  int m_nRangeFrom = -1;
  int m_nRangeTo = -1;
  std::vector<bool> m_Marks;
  int m_nRowHeight = 16;
  int m_nIconWidth = 14;  // the size row icons are drawn at
  int m_nIconHeight = 14;
  int m_nSelectMode = 0;
  bool m_bResizing = false;
  POINT m_ptResizeStart{0, 0};
  POINT m_ptMouse{0, 0};
  int m_nPressColumn = -1;
  int m_nPressRow = -1;
  CGWPressCapture m_Press;
  std::u16string m_strCellText;  // a long cell text cut for the cell being drawn
  CGWUiSkinManager m_SkinMan;    // the check-box parts
};
