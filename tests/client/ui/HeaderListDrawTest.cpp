// The header list drawn on the software device: each visible cell offered to
// the owner with its record, the cells the owner paints skipped, titles and
// texts placed by their column's alignment.
#include "CGWHeaderListCtrl.h"
#include "CellFont.h"
#include "NoteOwner.h"
#include "UiImageFixture.h"
#include "UiTestWindows.h"

namespace {

class HeaderListDraw : public UiImageFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiImageFixture::SetUp();
    m_Interface->m_pFontMan = m_fonts.m_Game.m_pFontMan;  // the drawing interface lends the cell font
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_list.Create(&Ui(), nullptr, 10, 10, 300, 100, GWS_VISIBLE, 0, &m_owner, nullptr, 9, 0, 0));
    const uint32_t aligns[] = {0, GWHC_ALIGN_RIGHT, GWHC_ALIGN_CENTER};
    const char16_t* titles[] = {u"Name", u"Level", u"Place"};
    for (int i = 0; i < 3; ++i) {
      CGWHeaderColumn c;
      c.m_dwFlags = i == 2 ? 0 : GWHC_FLAG_TITLE;  // the last title is not drawn
      c.m_dwAlign = aligns[i];
      c.m_nWidth = 100;
      c.m_nHeaderHeight = 20;
      c.m_strTitle = titles[i];
      m_list.InsertColumn(i, c);
    }
    for (const char16_t* text : {u"ab", u"cd"}) {
      const int row = m_list.InsertRow(-1, text);
      m_list.SetCellText(row, 1, u"12");
      m_list.SetCellText(row, 2, u"xyz");
    }
    m_list.SetRowData(1, 5, 0);
  }
  void TearDown() override {
    Ui().Term();
    m_Interface->m_pFontMan = nullptr;
    UiImageFixture::TearDown();
  }
  void Draw() {
    device_->BeginScene();
    Ui().Draw(&graphics_, 0);
    device_->EndScene();
  }

  uitest::CellFontGame m_fonts;
  uitest::NoteOwner m_owner;
  CGWHeaderListCtrl m_list;
};

TEST_F(HeaderListDraw, EveryVisibleCellIsOfferedAndTheOwnersCellsSkipped) {
  std::vector<CGWHeaderCellInfo> cells;
  std::vector<std::u16string> texts;
  m_owner.m_answer = [&](uint32_t code, uintptr_t, uintptr_t b, uintptr_t) {
    if (code != GWHLN_DRAWCELL) return 0;
    const auto* cell = reinterpret_cast<const CGWHeaderCellInfo*>(b);
    cells.push_back(*cell);
    texts.push_back(cell->m_pszText);
    return cell->m_nColumn == 0 ? GW_RESULT_FAIL : 0;  // the owner paints the first column
  };
  Draw();
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[3].m_nRow, 1);
  EXPECT_EQ(cells[3].m_nColumn, 0);
  EXPECT_EQ(cells[3].m_rcCell.left, 110);
  EXPECT_EQ(cells[3].m_rcCell.top, 110 + 20 + 16);
  EXPECT_EQ(cells[3].m_rcCell.right, 210);
  EXPECT_EQ(cells[3].m_nCellHeight, 16);
  EXPECT_EQ(cells[3].m_qwData, 5u);
  EXPECT_EQ(cells[5].m_dwAlign, uint32_t(GWHC_ALIGN_CENTER));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"ab", u"12", u"xyz", u"cd", u"12", u"xyz"}));
  // Titles at (left + 4, top + 1); cells vertically centred in text boxes from the cell's left + 2 to
  // its right - 2, placed there less the text margin (4): "12" (16 wide) right-aligned in 212-308 ends
  // at 304 and starts at 288, "xyz" (24 wide) centred in 316-404 at 348.
  const std::vector<std::string> drawn = {"114,111 Name", "214,111 Level",  // the third title is not drawn
                                          "288,130 12",   "348,130 xyz",   "288,146 12", "348,146 xyz"};
  EXPECT_EQ(m_fonts.m_pFont->m_drawn, drawn);
}

TEST_F(HeaderListDraw, CellTextsReachTheOwnerCutTo255Characters) {
  m_list.SetCellText(0, 0, std::u16string(300, u'w').c_str());
  size_t length = 0;
  m_owner.m_answer = [&](uint32_t code, uintptr_t, uintptr_t b, uintptr_t) {
    const auto* cell = reinterpret_cast<const CGWHeaderCellInfo*>(b);
    if (code == GWHLN_DRAWCELL && cell->m_nRow == 0 && cell->m_nColumn == 0)
      length = std::char_traits<char16_t>::length(cell->m_pszText);
    return GW_RESULT_FAIL;
  };
  Draw();
  EXPECT_EQ(length, 255u);
}

TEST_F(HeaderListDraw, FixedColumnsCutLongTitlesAndCellsWithDots) {
  CGWHeaderListCtrl fixed;
  ASSERT_TRUE(fixed.Create(&Ui(), nullptr, 10, 150, 300, 100, GWS_VISIBLE, GWHL_EX_FIXEDCOLUMNS, &m_owner,
                           nullptr, 9, 0, 0));
  CGWHeaderColumn c;
  c.m_dwFlags = GWHC_FLAG_TITLE;
  c.m_nWidth = 60;
  c.m_nHeaderHeight = 20;
  c.m_strTitle = u"Character";  // 72 wide: over 60 - 2 x 4
  fixed.InsertColumn(0, c);
  c.m_dwAlign = GWHC_ALIGN_RIGHT;
  c.m_strTitle = u"Lv";
  fixed.InsertColumn(1, c);
  const int row = fixed.InsertRow(-1, u"abcdefghij");  // 80 wide: over the text box 60 - 4
  fixed.SetCellText(row, 1, u"123456789");             // 72
  m_fonts.m_pFont->m_drawn.clear();
  Draw();
  // Titles from 4 in with 52 for text and dots (24): 3 letters. Cells cut to their 56-wide text box: 4
  // letters beside the dots; then placed less the margin, where the right-aligned "1234..." (56) is
  // wider than the 48 left and is drawn from its second character.
  std::vector<std::string> drawn = m_fonts.m_pFont->m_drawn;
  ASSERT_GE(drawn.size(), 4u);
  drawn.erase(drawn.begin(), drawn.end() - 4);  // the fixed list's, drawn last
  EXPECT_EQ(drawn,
            (std::vector<std::string>{"114,251 Cha...", "174,251 Lv", "116,270 abcd...", "176,270 234..."}));
  Ui().Term();
}

}  // namespace
