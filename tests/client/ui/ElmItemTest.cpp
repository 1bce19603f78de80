// The drop-down list's entry: lines counted and drawn word-wrapped in a box,
// measured with a font of fixed cells.
#include "CElmItem.h"
#include "CellFont.h"

#include <DX9_CNDxGraphics.h>

#include <gtest/gtest.h>

namespace {

using uitest::kCellFontID;

class ElmItem : public ::testing::Test {
 protected:
  CElmItem Item(const char16_t* text) {
    CElmItem item;
    item.SetFontID(kCellFontID);
    item.SetText(text, 0xFF112233);
    return item;
  }

  uitest::CellFontGame m_fonts;
  qvk::CNDxGraphics m_graphics;  // only carries the device the font ignores
};

TEST_F(ElmItem, WrappedLinesInABox) {
  const RECT box{10, 20, 10 + 40, 100};  // five half cells, two and a half full cells
  const struct {
    const char16_t* text;
    int lines, newlines;
  } rows[] = {
      {u"", 0, 0},
      {u"ab\ncd", 2, 1},        // fits: one line a piece
      {u"abcdefghijkl", 3, 0},  // 5 + 5 + 2
      {u"漢字かな", 2, 0},      // 2 + 2
      {u"a\n\nb", 2, 2},        // the empty piece takes no line
      {u"ab\n", 1, 1},
  };
  for (const auto& row : rows) {
    CElmItem item = Item(row.text);
    EXPECT_EQ(item.CountWrappedLines(&box), row.lines) << qvk::NToString(row.text);
    EXPECT_EQ(item.CountLines(), row.newlines);
  }
  const RECT narrow{0, 0, 10, 50};  // narrower than a full cell
  CElmItem wide = Item(u"漢字");
  EXPECT_EQ(wide.CountWrappedLines(&narrow), 2);
}

TEST_F(ElmItem, DrawsTheLinesOfTheLastMeasurement) {
  const RECT box{10, 20, 50, 100};
  CElmItem item = Item(u"abcdefghijkl\nxy");
  EXPECT_EQ(item.GetTextWidth(), 15 * uitest::kHalfCell);  // the line feed too
  // Not measured yet: each piece is one line, cut to what fits.
  EXPECT_EQ(item.DrawWrapped(&m_graphics, &box), 2);
  EXPECT_EQ(m_fonts.m_pFont->m_drawn, (std::vector<std::string>{"10,20 abcde", "10,36 xy"}));
  m_fonts.m_pFont->m_drawn.clear();
  ASSERT_EQ(item.CountWrappedLines(&box), 4);
  EXPECT_EQ(item.DrawWrapped(&m_graphics, &box), 4);
  EXPECT_EQ(m_fonts.m_pFont->m_drawn,
            (std::vector<std::string>{"10,20 abcde", "10,36 fghij", "10,52 kl", "10,68 xy"}));
  // A copy measures again.
  CElmItem copy(item);
  EXPECT_EQ(copy.GetMeasuredWidth(), -1);
  EXPECT_EQ(std::u16string(copy.GetText()), u"abcdefghijkl\nxy");
  EXPECT_EQ(copy.GetColor(), 0xFF112233u);
}

TEST_F(ElmItem, PlaceInTheListIsSetOnce) {
  CElmItem item = Item(u"x");
  EXPECT_TRUE(item.SetIndex(4));
  EXPECT_FALSE(item.SetIndex(7));
  EXPECT_EQ(item.GetIndex(), 4);
  EXPECT_EQ(item.GetKind(), -1);
}

}  // namespace
