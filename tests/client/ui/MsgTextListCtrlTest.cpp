// The message text list measured with a font of fixed cells: paragraphs, rows
// when wrapping Latin and Japanese text, following the end, holding a
// scrolled position while old lines go, and the bars the text needs.
#include "CGWMsgTextListCtrl.h"
#include "CGWScrollBarCtrl.h"
#include "CellFont.h"
#include "UiTestWindows.h"

#include <gtest/gtest.h>

namespace {

// A view 104 high has a text area 100 high (4 off the top): six rows of 16.
class MsgTextList : public ::testing::Test, public uitest::UiFixture {
 protected:
  void Make(int width = 200, int height = 104, uint32_t style = GWS_VISIBLE, uint32_t exStyle = 0) {
    MakeView(&m_view, width, height, style, exStyle);
  }
  void MakeView(CGWMsgTextListCtrl* view, int width, int height = 104, uint32_t style = GWS_VISIBLE,
                uint32_t exStyle = 0) {
    ASSERT_TRUE(
        view->Create(&Ui(), nullptr, 10, 10, width, height, style, exStyle, Desktop(), nullptr, 3, 0, 0));
  }
  void TearDown() override { Ui().Term(); }
  void AddRows(int lines) {
    for (int i = 0; i < lines; ++i)
      m_view.AddLine((u"line " + std::u16string(1, char16_t(u'A' + i))).c_str());
  }
  int FirstShown(int* offset) { return m_view.FirstShownLine(offset); }

  uitest::CellFontGame m_fonts;
  CGWMsgTextListCtrl m_view;
};

TEST_F(MsgTextList, ParagraphsAndRowsOfALine) {
  const std::u16string latin30(30, u'a');  // 240 pixels: 24 fit in 192
  std::u16string kanji40;
  for (int i = 0; i < 20; ++i) kanji40 += u"漢字";  // 640 pixels: 12 fit in 192
  const struct {
    const char* name;
    std::u16string text;
    bool wrap;
    int width;
    int paragraphs, rows, widest;
  } rows[] = {
      {"CR LF and LF split; a break at the end adds an empty paragraph", u"a\r\nb\n", true, 200, 3, 3, 8},
      {"a lone CR is a character", u"a\rb", true, 200, 1, 1, 24},
      {"empty text", u"", true, 200, 1, 1, 0},
      {"Latin wrapped", latin30, true, 200, 1, 2, 192},
      {"Japanese wrapped 12 a row", kanji40, true, 200, 1, 4, 192},
      {"Japanese not wrapped", kanji40, false, 200, 1, 1, 640},
      {"mixed: the row breaks where the next cell no longer fits", u"abcdefghijklmnopqrstuvw漢字", true, 200,
       1, 2, 184},
      {"a character wider than the view still takes a row", u"漢字", true, 20, 1, 2, 16},
      {"paragraphs without wrapping are one row", u"ab\ncd", false, 200, 2, 1, 16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CGWMsgTextListCtrl view;
    MakeView(&view, row.width);
    view.SetWordWrap(row.wrap);
    ASSERT_TRUE(view.AddLine(row.text.c_str()));
    view.UpdateLayout();
    EXPECT_EQ(view.GetParagraphCount(), row.paragraphs);
    EXPECT_EQ(view.GetLine(0).m_nRows, row.rows);
    EXPECT_EQ(view.GetLine(0).m_nWidth, row.widest);
    EXPECT_EQ(view.GetTotalRow(), row.rows);
    view.DestroyWindow();
  }
}

TEST_F(MsgTextList, FollowsTheEndWithTheLastLineAtTheBottom) {
  Make();
  m_view.SetWordWrap(true);
  AddRows(10);
  m_view.UpdateLayout();
  EXPECT_EQ(m_view.GetVisibleRow(), 6);
  EXPECT_EQ(m_view.GetMaxTopRow(), 4);
  int offset = 1;
  EXPECT_EQ(FirstShown(&offset), 4);
  EXPECT_EQ(offset, 0);
  // A two-row line, then five more: the rows taken back reach 7, so the first line is cut at the top.
  m_view.AddLine(std::u16string(30, u'w').c_str());
  AddRows(5);
  m_view.UpdateLayout();
  EXPECT_EQ(FirstShown(&offset), 10);
  EXPECT_EQ(offset, 100 - 7 * 16);
  EXPECT_EQ(m_view.GetTopRow(), -1);
}

TEST_F(MsgTextList, ScrollBarMovesTheTopRowAndItsEndFollowsAgain) {
  Make(200, 104, GWS_VISIBLE | GWS_VSCROLL | GWS_HSCROLL);
  AddRows(10);
  m_view.AddLine(std::u16string(40, u'w').c_str());  // 320 wide: wider than the area
  m_view.UpdateLayout();
  CGWScrollBarCtrl* bar = m_view.GetScrollBarCtrl(GW_SB_VERT);
  CGWScrollBarCtrl* across = m_view.GetScrollBarCtrl(GW_SB_HORZ);
  ASSERT_TRUE(bar != nullptr && across != nullptr);
  // Laid out for the area less both bars (84 high: five rows): the bars' ranges, pages and the end.
  EXPECT_EQ(m_view.GetScrollMax(GW_SB_VERT), 11 - 5);
  EXPECT_EQ(m_view.GetScrollPage(GW_SB_VERT), 5);
  EXPECT_EQ(m_view.GetScrollPos(GW_SB_VERT), 6);
  EXPECT_EQ(m_view.GetScrollMax(GW_SB_HORZ), 320 - (200 - 16 - 8));
  EXPECT_EQ(m_view.GetScrollPage(GW_SB_HORZ), 200 - 16 - 8);
  bar->PostNotify(&m_view, GWSBN_POSCHANGED, 1, 0, 0, bar);
  EXPECT_EQ(m_view.GetTopRow(), 1);
  int offset = 1;
  EXPECT_EQ(FirstShown(&offset), 1);
  EXPECT_EQ(offset, 0);
  bar->PostNotify(&m_view, GWSBN_POSCHANGED, uintptr_t(bar->GetMax()), 0, 0, bar);
  EXPECT_EQ(m_view.GetTopRow(), -1);
  across->PostNotify(&m_view, GWSBN_POSCHANGED, 30, 0, 0, across);
  EXPECT_EQ(m_view.GetScrollX(), 30);
  Ui().Term();
}

TEST_F(MsgTextList, ScrolledTextStaysInPlaceWhenTheOldestLineGoes) {
  Make();
  m_view.SetWordWrap(true);
  m_view.SetMaxLine(5);
  m_view.SetDropOldest(true);
  m_view.AddLine(std::u16string(30, u'w').c_str());  // two rows
  AddRows(4);
  m_view.UpdateLayout();
  m_view.SetTopLine(3);  // "line B"
  int inLine = -1;
  ASSERT_EQ(m_view.LineAtRow(3, &inLine), 2);
  EXPECT_EQ(inLine, 0);
  EXPECT_TRUE(m_view.AddLine(u"new"));
  EXPECT_EQ(m_view.GetLineCount(), 5);
  EXPECT_EQ(m_view.GetTopRow(), 1);
  m_view.UpdateLayout();
  int offset = 0;
  EXPECT_EQ(m_view.GetLine(FirstShown(&offset)).m_strText, u"line B");
}

TEST_F(MsgTextList, FullListRefusesWithoutDroppingAndReanchorsOnRelayout) {
  Make();
  for (int i = 0; i < 32767; ++i) ASSERT_TRUE(m_view.AddLine(u"x"));
  EXPECT_FALSE(m_view.AddLine(u"one too many"));
  m_view.SetMaxLine(3);
  EXPECT_EQ(m_view.GetLineCount(), 3);
  m_view.Clear();
  EXPECT_EQ(m_view.GetLineCount(), 0);
  EXPECT_EQ(m_view.GetTopRow(), -1);
  // The top row stays on its line when the layout changes.
  m_view.SetMaxLine(100);
  m_view.SetWordWrap(true);
  m_view.AddLine(std::u16string(30, u'w').c_str());
  AddRows(8);
  m_view.UpdateLayout();
  m_view.SetTopLine(4);  // "line C", after the two-row line
  m_view.SetWordWrap(false);
  m_view.UpdateLayout();
  EXPECT_EQ(m_view.GetTopRow(), 3);
  EXPECT_EQ(m_view.RowOfLine(-1), -1);
  EXPECT_EQ(m_view.LineAtRow(99, nullptr), 9);
}

TEST_F(MsgTextList, BarShownOnlyWhileTheTextNeedsIt) {
  Make(200, 104, GWS_VISIBLE, GWMS_EX_AUTOVSCROLL | GWMS_EX_AUTOHSCROLL);
  AddRows(3);
  m_view.UpdateLayout();
  EXPECT_FALSE(m_view.GetStyle() & (GWS_VSCROLL | GWS_HSCROLL));
  AddRows(5);
  m_view.AddLine(std::u16string(30, u'w').c_str());  // 240 wide
  m_view.UpdateLayout();
  EXPECT_TRUE(m_view.GetStyle() & GWS_VSCROLL);
  EXPECT_TRUE(m_view.GetStyle() & GWS_HSCROLL);
  EXPECT_EQ(m_view.TextArea().right, 200 - 16 - 4);
  EXPECT_EQ(m_view.GetScrollXMax(), 240 - (200 - 16 - 8));
  m_view.Clear();
  EXPECT_FALSE(m_view.GetStyle() & (GWS_VSCROLL | GWS_HSCROLL));
}

}  // namespace
