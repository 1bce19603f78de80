// The read-only text view: coloured lines added at the end, wrapped to the
// width on request, scrolled by rows, following the end until the reader
// scrolls away, showing its scroll bars as the text needs them.
#pragma once

#include "CGWBase.h"
#include "CGWMsgLine.h"

#include <deque>
#include <memory>
#include <vector>

namespace qvk {
class CNFont;
}

// Ex-style bits of the view: a bar shown only while the text needs it.
constexpr uint32_t GWMS_EX_AUTOVSCROLL = 0x4;
constexpr uint32_t GWMS_EX_AUTOHSCROLL = 0x8;

class CGWMsgTextListCtrl : public CGWBase {
 public:
  CGWMsgTextListCtrl() = default;
  ~CGWMsgTextListCtrl() override = default;

  /* 50 */ int OnResize(int w, int h) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // False when the list is full and keeps its oldest lines.
  bool AddLine(const char16_t* text) { return AddColorLine(text, m_dwTextColor); }
  bool AddColorLine(const char16_t* text, uint32_t argb);
  void SetMaxLine(int n);
  void Clear();
  // A row index; -1 follows the end.
  void SetTopLine(int row);
  void SetWordWrap(bool on);
  bool IsWordWrap() const { return m_bWordWrap; }
  void SetDropOldest(bool on) { m_bDropOldest = on; }
  void SetTextColor(uint32_t argb) { m_dwTextColor = argb; }
  int GetParagraphCount() const;
  // Rows of the lines before the line; -1 for a negative line.
  int RowOfLine(int line) const;
  // The line holding the row and the row's place in it; the line count past the end.
  int LineAtRow(int row, int* rowInLine) const;
  // Lays every line out for the text area, showing or hiding the bars as asked.
  void UpdateLayout();
  // The first line drawn and its vertical offset from the area's top.
  int FirstShownLine(int* offset);

  int GetLineCount() const { return static_cast<int>(m_dqLine.size()); }
  const CGWMsgLine& GetLine(int i) const { return *m_dqLine[size_t(i)]; }
  int GetTopRow() const { return m_nTopRow; }
  int GetTotalRow() const { return m_nTotalRow; }
  int GetVisibleRow() const { return m_nVisibleRow; }
  int GetMaxTopRow() const { return m_nMaxTopRow; }
  int GetScrollX() const { return m_nScrollX; }
  int GetScrollXMax() const { return m_nScrollXMax; }
  // The text area in client coordinates.
  RECT TextArea() const;
  // The text area with the bars of a style word.
  RECT TextAreaFor(uint32_t style) const;

 private:
  struct Layout {
    int rows = 0;
    int widest = 0;
    int height = 0;
  };
  qvk::CNFont* FontOf(const CGWMsgLine& line) const;
  static std::vector<std::u16string> Paragraphs(const std::u16string& text);
  static std::vector<std::u16string> Rows(qvk::CNFont* font, const std::u16string& paragraph, int width);
  static int TextWidth(qvk::CNFont* font, const std::u16string& text);
  void Measure(CGWMsgLine& line) const;
  void LayOutLine(CGWMsgLine& line, int width) const;
  Layout LayOutAll(const RECT& area);
  // A bar's range 0..max, page and position, or all 0 when the text does not need it.
  void SetBar(int bar, bool needed, int max, int page, int pos);
  void DrawLine(CGWDrawContext* ctx, const CGWMsgLine& line, int x, int* y, int width, const RECT& clip);

  uint32_t m_dwTextColor = 0xFF080808;
  std::deque<std::unique_ptr<CGWMsgLine>> m_dqLine;
  bool m_bWordWrap = false;
  bool m_bDropOldest = false;
  int m_nMaxLine = 32767;
  int m_nTopRow = -1;
  int m_nVisibleRow = 0;
  int m_nTotalRow = 0;
  int m_nMaxTopRow = 0;
  bool m_bDirty = false;
  int m_nScrollX = 0;
  int m_nScrollXMax = 0;
  bool m_bTopChanged = false;
  int m_nFirstLine = 0;
  int m_nFirstLineRow = 0;
};
