/*
 * Keeps a bounded queue of coloured text lines and shows them as rows with scroll bars. Changes to
 * the text, size or wrapping mostly just set m_bDirty, and the next OnDraw runs UpdateLayout
 * before painting. The layout counts the rows of each line, decides which bars are needed and sets
 * their ranges. m_nTopRow links scrolling and drawing: a negative value follows the newest lines,
 * any other is the row at the top. Code that changes it must also set m_bTopChanged, or
 * FirstShownLine goes on using its cached line.
 */
#include "CGWMsgTextListCtrl.h"

#include "CGWFonts.h"
#include "CGWRenderSet.h"
#include "CGWScrollBarCtrl.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr int kAreaInset = 4;  // left, top and right of the text area

}  // namespace

// A full list either refuses the line or drops its oldest one, depending on m_bDropOldest. With a
// maximum of 0 there is nothing to drop, so every line is refused.
bool CGWMsgTextListCtrl::AddColorLine(const char16_t* text, uint32_t argb) {
  int droppedRows = 0;
  if (GetLineCount() >= m_nMaxLine) {
    if (!m_bDropOldest || m_dqLine.empty()) return false;
    droppedRows = std::max(m_dqLine.front()->m_nRows, 0);
    m_dqLine.pop_front();
  }
  auto line = std::make_unique<CGWMsgLine>();
  line->m_strText = text != nullptr ? text : u"";
  line->m_dwColor = argb;
  m_dqLine.push_back(std::move(line));
  // Keeps the same text in view: with top row 10, dropping a line of 3 rows makes it 7. A view
  // that follows the end (-1) needs no shift.
  if (droppedRows > 0 && m_nTopRow > 0) {
    m_nTopRow = std::max(m_nTopRow - droppedRows, 0);
    m_bTopChanged = true;
  }
  m_bDirty = true;
  return true;
}

void CGWMsgTextListCtrl::SetMaxLine(int n) {
  m_nMaxLine = std::max(n, 0);
  // Resizing only when there are too many lines matters, since growing the queue would append null
  // pointers.
  if (GetLineCount() > m_nMaxLine) m_dqLine.resize(size_t(m_nMaxLine));
  m_bDirty = true;
}

// Goes back to following the end and lays out at once, so the scroll bars are reset without
// waiting for a draw.
void CGWMsgTextListCtrl::Clear() {
  m_dqLine.clear();
  m_nTopRow = -1;
  m_nVisibleRow = m_nTotalRow = m_nMaxTopRow = 0;
  m_nScrollX = m_nScrollXMax = 0;
  m_nFirstLine = m_nFirstLineRow = 0;
  m_bTopChanged = m_bDirty = false;
  UpdateLayout();
}

// Takes a row, not a line, whatever the name says; a negative one makes the view follow the end.
void CGWMsgTextListCtrl::SetTopLine(int row) {
  m_nTopRow = row;
  m_bTopChanged = true;
}

void CGWMsgTextListCtrl::SetWordWrap(bool on) {
  m_bWordWrap = on;
  m_bDirty = true;
}

// Lines added since the last layout still count as 0.
int CGWMsgTextListCtrl::GetParagraphCount() const {
  int count = 0;
  for (const auto& line : m_dqLine) count += line->m_nParagraphs;
  return count;
}

int CGWMsgTextListCtrl::RowOfLine(int line) const {
  if (line < 0) return -1;
  int row = 0;
  for (int i = 0; i < line && i < GetLineCount(); ++i) {
    if (m_dqLine[size_t(i)]->m_nRows <= 0) return 0;  // not laid out yet
    row += m_dqLine[size_t(i)]->m_nRows;
  }
  return row;
}

int CGWMsgTextListCtrl::LineAtRow(int row, int* rowInLine) const {
  if (rowInLine != nullptr) *rowInLine = 0;
  if (row < 0) return -1;
  int first = 0;
  for (int i = 0; i < GetLineCount(); ++i) {
    const int rows = m_dqLine[size_t(i)]->m_nRows;
    if (rows <= 0) return 0;  // not laid out yet
    if (row < first + rows) {
      if (rowInLine != nullptr) *rowInLine = row - first;
      return i;
    }
    first += rows;
  }
  return GetLineCount();
}

RECT CGWMsgTextListCtrl::TextArea() const {
  return TextAreaFor(GetStyle());
}

// Taking the style as a parameter lets UpdateLayout try out the area with or without a bar before
// it shows or hides that bar. The bottom edge has no inset.
RECT CGWMsgTextListCtrl::TextAreaFor(uint32_t style) const {
  RECT rc;
  GetClientRectForStyle(&rc, style);
  rc.left += kAreaInset;
  rc.top += kAreaInset;
  rc.right -= kAreaInset;
  return rc;
}

qvk::CNFont* CGWMsgTextListCtrl::FontOf(const CGWMsgLine& line) const {
  return line.m_dwFontID != 0 ? GWFontOf(line.m_dwFontID) : GetWindowFont();
}

// Splits at "\n" and "\r\n"; a lone "\r" stays in the text. "a\r\nb\n" gives "a", "b" and an empty
// last paragraph, while an empty text gives none at all.
std::vector<std::u16string> CGWMsgTextListCtrl::Paragraphs(const std::u16string& text) {
  std::vector<std::u16string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (text[i] != u'\n' && !crlf) continue;
    out.push_back(text.substr(start, i - start));
    if (crlf) ++i;
    start = i + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

int CGWMsgTextListCtrl::TextWidth(qvk::CNFont* font, const std::u16string& text) {
  int width = 0;
  if (!text.empty()) font->GetTextExtentW(text.c_str(), static_cast<int>(text.size()), 0, &width, nullptr);
  return width;
}

// The font must not be null; callers check it first.
std::vector<std::u16string> CGWMsgTextListCtrl::Rows(qvk::CNFont* font, const std::u16string& paragraph,
                                                     int width) {
  // An empty paragraph is a blank row; a character wider than the view still takes a row of its own.
  std::vector<std::u16string> rows;
  size_t at = 0;
  do {
    const int rest = static_cast<int>(paragraph.size() - at);
    // At least 1, so the loop always moves on. If 4 characters fit, a paragraph of 10 gives rows
    // of 4, 4 and 2. For an empty paragraph n is 1 as well, which adds one empty row and ends the
    // loop.
    const int n = std::clamp(font->CountFitW(width, paragraph.c_str() + at, rest, 0), 1, std::max(rest, 1));
    rows.push_back(paragraph.substr(at, size_t(n)));
    at += size_t(n);
  } while (at < paragraph.size());
  return rows;
}

void CGWMsgTextListCtrl::Measure(CGWMsgLine& line) const {
  qvk::CNFont* font = FontOf(line);
  if (font == nullptr || line.m_nWidth != 0) return;
  const int fh = font->GetPixelHeight();
  const std::vector<std::u16string> paragraphs = Paragraphs(line.m_strText);
  // An empty text has no paragraphs but counts as one, so its line keeps the height of a row.
  line.m_nParagraphs = std::max(static_cast<int>(paragraphs.size()), 1);
  line.m_nHeight = line.m_nParagraphs * fh;
  for (const std::u16string& p : paragraphs) line.m_nWidth = std::max(line.m_nWidth, TextWidth(font, p));
}

void CGWMsgTextListCtrl::LayOutLine(CGWMsgLine& line, int width) const {
  qvk::CNFont* font = FontOf(line);
  if (font == nullptr) {
    line.m_nRows = 0;  // a line whose font is missing takes no room
    return;
  }
  Measure(line);
  // With wrapping off a line is a single row even if it holds several paragraphs.
  if (!m_bWordWrap || (line.m_nParagraphs < 2 && line.m_nWidth <= width)) {
    line.m_nRows = 1;
    return;
  }
  // Blank paragraphs count too: "ab\n\ncd" takes 3 rows when each part fits the width.
  int rows = 0, widest = 0;
  for (const std::u16string& p : Paragraphs(line.m_strText)) {
    for (const std::u16string& row : Rows(font, p, width)) {
      widest = std::max(widest, TextWidth(font, row));
      ++rows;
    }
  }
  line.m_nRows = std::max(rows, 1);
  line.m_nWidth = widest;
  line.m_nHeight = line.m_nRows * font->GetPixelHeight();
}

// Overwrites the row count in each line, so RowOfLine and LineAtRow answer for the latest call.
CGWMsgTextListCtrl::Layout CGWMsgTextListCtrl::LayOutAll(const RECT& area) {
  Layout out;
  for (auto& line : m_dqLine) {
    LayOutLine(*line, area.right - area.left);
    out.rows += line->m_nRows;
    out.widest = std::max(out.widest, line->m_nWidth);
    qvk::CNFont* font = FontOf(*line);
    out.height += font != nullptr ? line->m_nRows * font->GetPixelHeight() : 0;
  }
  return out;
}

void CGWMsgTextListCtrl::UpdateLayout() {
  int rowInLine = 0;
  // Remembers the line at the top, since row numbers change with the layout. This has to come
  // before LayOutAll overwrites the counts it is found with.
  const int anchor = m_nTopRow >= 0 ? LineAtRow(m_nTopRow, &rowInLine) : -1;
  qvk::CNFont* font = GetWindowFont();
  if (font == nullptr) return;
  const int fh = std::max(font->GetPixelHeight(), 1);
  const uint32_t ex = GetExStyle();
  // The bars the style has, those shown by need starting hidden; laid out again as a bar comes.
  uint32_t style = GetStyle();
  if (ex & GWMS_EX_AUTOVSCROLL) style &= ~GWS_VSCROLL;
  if (ex & GWMS_EX_AUTOHSCROLL) style &= ~GWS_HSCROLL;
  RECT area = TextAreaFor(style);
  Layout layout = LayOutAll(area);
  // Either too many rows or too much height calls for the bar. In an area of 100 with a row height
  // of 12, 8 rows fit, but 7 of 12 and one of 20 from a taller font make 104.
  const bool needV = (area.bottom - area.top) / fh < layout.rows || area.bottom - area.top < layout.height;
  if ((ex & GWMS_EX_AUTOVSCROLL) && needV) {
    style |= GWS_VSCROLL;
    area = TextAreaFor(style);
    layout = LayOutAll(area);
  }
  // Judged after the vertical bar is settled, because that bar takes width from the text.
  const bool needH = area.right - area.left < layout.widest;
  if ((ex & GWMS_EX_AUTOHSCROLL) && needH) {
    style |= GWS_HSCROLL;
    area = TextAreaFor(style);
    layout = LayOutAll(area);
  }
  // Called only when the state changes, and only for a bar that is shown by need.
  if ((ex & GWMS_EX_AUTOVSCROLL) && needV != IsScrollBarVisible(GW_SB_VERT)) ShowScrollBar(GW_SB_VERT, needV);
  if ((ex & GWMS_EX_AUTOHSCROLL) && needH != IsScrollBarVisible(GW_SB_HORZ)) ShowScrollBar(GW_SB_HORZ, needH);
  m_nTotalRow = layout.rows;
  m_nVisibleRow = (area.bottom - area.top) / fh;
  m_nMaxTopRow = std::max(m_nTotalRow - m_nVisibleRow, 0);
  // Rows are counted afresh now, so the remembered line is turned back into a row. A view that
  // follows the end is left at -1.
  if (anchor >= 0) m_nTopRow = RowOfLine(anchor);
  m_nScrollXMax = std::max(layout.widest - (area.right - area.left), 0);
  if (!needH) m_nScrollX = 0;
  // While the view follows the end, the bar is put at its maximum, the same position that
  // OnCommand turns back into -1.
  SetBar(GW_SB_VERT, needV, m_nMaxTopRow, m_nVisibleRow, m_nTopRow < 0 ? m_nMaxTopRow : m_nTopRow);
  SetBar(GW_SB_HORZ, needH, m_nScrollXMax, area.right - area.left, m_nScrollX);
  // Cleared last, so an OnResize raised by showing a bar does not order a layout that has just
  // been made.
  m_bDirty = false;
  m_bTopChanged = true;
}

// A bar that is not needed gets all zeros and so has nothing to scroll.
void CGWMsgTextListCtrl::SetBar(int bar, bool needed, int max, int page, int pos) {
  SetScrollRange(bar, 0, needed ? max : 0);
  SetScrollPage(bar, needed ? page : 0);
  SetScrollPos(bar, needed ? pos : 0);
}

int CGWMsgTextListCtrl::FirstShownLine(int* offset) {
  *offset = 0;
  // Following the end, lines are counted backwards until they fill the view. With 8 visible rows
  // and last lines of 3, 4 and 3 rows that makes 10; at a row height of 12 in an area of 100 the
  // offset is 100 - 120 = -20, so the last row ends at the bottom edge.
  if (m_nTopRow < 0) {
    int first = GetLineCount(), rows = 0;
    while (first > 0 && rows < m_nVisibleRow) rows += m_dqLine[size_t(--first)]->m_nRows;
    if (rows > m_nVisibleRow) {
      qvk::CNFont* font = GetWindowFont();
      const RECT area = TextArea();
      *offset = area.bottom - rows * (font != nullptr ? font->GetPixelHeight() : 0) - area.top;
    }
    return first;
  }
  // The search from the first line is made only after a change; otherwise the cached line is used.
  // If its row within the line is 2, the offset of minus two row heights pushes those rows above
  // the area.
  if (m_bTopChanged) {
    m_nFirstLine = LineAtRow(m_nTopRow, &m_nFirstLineRow);
    m_bTopChanged = false;
  }
  qvk::CNFont* font = GetWindowFont();
  *offset = -m_nFirstLineRow * (font != nullptr ? font->GetPixelHeight() : 0);
  return std::max(m_nFirstLine, 0);
}

// Only marks the layout, so several resizes between two draws cost one layout.
int CGWMsgTextListCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  m_bDirty = true;
  return GW_RESULT_HANDLED;
}

int CGWMsgTextListCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWSBN_POSCHANGED && dynamic_cast<CGWScrollBarCtrl*>(sender) != nullptr) {
    const int pos = static_cast<int32_t>(a);
    // The sender's style tells which of the two bars has moved.
    if (sender->GetStyle() & GWS_VSCROLL) {
      // At the bar's end the view follows new lines again.
      m_nTopRow = pos == static_cast<CGWScrollBarCtrl*>(sender)->GetMax() ? -1 : pos;
      m_bTopChanged = true;
    } else {
      m_nScrollX = pos;
    }
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWMsgTextListCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  // Comes before the rectangles are read, because showing or hiding a bar can change the client
  // area.
  if (m_bDirty) UpdateLayout();
  const RECT& client = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  uint32_t back = 0;
  // With an alpha of 0 neither the colour nor the background image is drawn.
  if (GetBackColor(&back) && (back >> 24) != 0 && GetUISystem() != nullptr) {
    CGWViewportScope scope(ctx, visible);
    GetUISystem()->GetRenderSet()->FillRect(ctx, &client, back);
    if (HasImageSrc()) GetImageSrc()->DrawImage(ctx, 0, &client, nullptr);
  }
  if (m_dqLine.empty()) return GW_RESULT_HANDLED;
  RECT area = TextArea();
  ClientToScreenRect(&area);
  qvk::CNRect clip;
  if (!clip.IntersectRect(&area, &visible)) return GW_RESULT_HANDLED;
  if (GetWindowFont() == nullptr) return GW_RESULT_UNHANDLED;
  CGWViewportScope scope(ctx, clip);
  int offset = 0;
  int y = area.top;
  // The offset is added for drawing and taken off again afterwards, so y counts from the unshifted
  // top of the area.
  for (int i = FirstShownLine(&offset); i < GetLineCount() && y + offset < area.bottom; ++i) {
    int lineY = y + offset;
    DrawLine(ctx, *m_dqLine[size_t(i)], area.left - m_nScrollX, &lineY, area.right - area.left, clip);
    y = lineY - offset;
  }
  return GW_RESULT_HANDLED;
}

// Moves y down past what it has drawn. A line without a font leaves y alone, which agrees with the
// 0 rows LayOutLine gives it.
void CGWMsgTextListCtrl::DrawLine(CGWDrawContext* ctx, const CGWMsgLine& line, int x, int* y, int width,
                                  const RECT& clip) {
  qvk::CNFont* font = FontOf(line);
  if (font == nullptr) return;
  const int fh = font->GetPixelHeight();
  IDirect3DDevice9* device = ctx->m_pd3dDevice;
  if (!m_bWordWrap || (line.m_nParagraphs < 2 && line.m_nWidth <= width)) {
    if (!line.m_strText.empty())
      font->DrawTextW(device, x, *y, &clip, line.m_strText.c_str(), static_cast<int>(line.m_strText.size()),
                      line.m_dwColor);
    *y += fh;
    return;
  }
  for (const std::u16string& p : Paragraphs(line.m_strText)) {
    for (const std::u16string& row : Rows(font, p, width)) {
      // An empty row draws nothing but still takes its height.
      if (!row.empty())
        font->DrawTextW(device, x, *y, &clip, row.c_str(), static_cast<int>(row.size()), line.m_dwColor);
      *y += fh;
    }
  }
}
