// The header list driven by scripted mouse and keys through the UI system:
// clicks on cells and titles, Shift ranges and Ctrl marks, column borders
// dragged, the notifications its owner receives; columns, rows and check
// cells; thousands of rows scrolled by rows.
#include "CGWHeaderListCtrl.h"
#include "CellFont.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <dinput.h>

#include <functional>

namespace {

using uitest::UiInputFixture;

// The list's client area starts at (110, 110); titles 20 high over 16-pixel rows; columns 100, 80 and 60
// wide.
constexpr int kLeft = 110, kTop = 110, kBodyTop = kTop + 20;
// The row counts from the first shown row, not from the top of the list. Cell(2, 1) is (110 + 100
// + 20, 130 + 32 + 8) = (230, 170). The column offsets hold only while the columns keep the widths
// that Make gives them.
POINT Cell(int row, int column) {
  static constexpr int kColumnLeft[] = {0, 100, 180};
  return {kLeft + kColumnLeft[column] + 20, kBodyTop + 16 * row + 8};
}
constexpr POINT kTitle1{kLeft + 140, kTop + 10};
// Two pixels right of the border at 100, so still on its grip. A drag counts from the pressed
// point, not from the border itself.
constexpr POINT kBorder01{kLeft + 102, kTop + 10};

CGWHeaderColumn Column(int width, const char16_t* title) {
  CGWHeaderColumn c;
  c.m_dwFlags = GWHC_FLAG_TITLE;
  c.m_nWidth = width;
  c.m_nHeaderHeight = 20;
  c.m_strTitle = title;
  return c;
}

class HeaderTable : public UiInputFixture {
 public:
  // gtest leaves TestBody pure virtual, so it needs a body here before a test can make the fixture
  // as a plain local object.
  void TestBody() override {}
  // The 100-pixel client height less the 20-pixel titles leaves 80, which is five 16-pixel rows.
  // The owner is created first because the list is given it. A failed ASSERT_TRUE returns from
  // Make only, and the calling test runs on.
  void Make(int rows, uint32_t exStyle = 0, uint32_t style = GWS_VISIBLE | GWS_VSCROLL) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_list.Create(&Ui(), nullptr, 10, 10, 300, 100, style, exStyle, &m_owner, nullptr, 9, 0, 0));
    m_list.InsertColumn(0, Column(100, u"Name"));
    m_list.InsertColumn(1, Column(80, u"Level"));
    m_list.InsertColumn(2, Column(60, u"Place"));
    for (int i = 0; i < rows; ++i) m_list.InsertRow(-1, u"someone");
  }
  void ClickAt(POINT down, POINT up) { Press(down), Release(up); }
  // The key is let go after fn, so a click that follows this call is a plain one again.
  void WithKey(BYTE dik, const std::function<void()>& fn) {
    m_input.Key(dik, true);
    fn();
    m_input.Key(dik, false);
  }
  // One character a row, row 0 first: "01111" means rows 1 to 4 are marked.
  std::string Marks() const {
    std::string out;
    for (int i = 0; i < m_list.GetRowCount(); ++i) out += m_list.IsMarked(i) ? '1' : '0';
    return out;
  }
  // Term runs while the list and the owner still exist, since members are destroyed only after
  // this body and the base class last.
  ~HeaderTable() override { Ui().Term(); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  // Declared before the list, so it is destroyed after it.
  uitest::CellFontGame m_fonts;
  uitest::NoteOwner m_owner;
  CGWHeaderListCtrl m_list;
};

// The notes are compared whole and in order, so an extra or missing one fails the row. A selection
// of -1 means no row is selected.
struct Row {
  const char* input;
  std::function<void(HeaderTable&)> script;
  std::vector<std::string> notes;
  int selection;
  std::string marks;
};

TEST(HeaderListCtrl, MouseAndKeysTable) {
  const Row rows[] = {
      {"click a cell",
       [](HeaderTable& t) { t.ClickAt(Cell(1, 0), Cell(1, 0)); },
       {"50 1 0 0", "51 1 0 0"},
       1,
       "00000"},
      {"press one cell, release on another",
       [](HeaderTable& t) { t.ClickAt(Cell(1, 0), Cell(2, 1)); },
       {"50 2 1 0"},
       2,
       "00000"},
      {"click a title", [](HeaderTable& t) { t.ClickAt(kTitle1, kTitle1); }, {"49 1 0 0"}, -1, "00000"},
      {"Shift on row 4, then on row 1: 1 to 4 marked, nothing told",
       [](HeaderTable& t) {
         // The second click is in another column, yet whole rows are marked. Neither click moves
         // the selection.
         t.WithKey(DIK_LSHIFT, [&] { t.ClickAt(Cell(4, 0), Cell(4, 0)), t.ClickAt(Cell(1, 2), Cell(1, 2)); });
       },
       {},
       -1,
       "01111"},
      {"Ctrl marks and unmarks",
       [](HeaderTable& t) {
         // Row 2 is clicked twice and ends unmarked, row 3 once and stays marked.
         t.WithKey(DIK_LCONTROL, [&] {
           t.ClickAt(Cell(2, 0), Cell(2, 0)), t.ClickAt(Cell(3, 0), Cell(3, 0)),
               t.ClickAt(Cell(2, 0), Cell(2, 0));
         });
       },
       {},
       -1,
       "00010"},
      {"a plain click clears the marks",
       [](HeaderTable& t) {
         t.WithKey(DIK_LCONTROL, [&] { t.ClickAt(Cell(2, 0), Cell(2, 0)); });
         t.ClickAt(Cell(0, 0), Cell(0, 0));
       },
       {"50 0 0 0", "51 0 0 0"},
       0,
       "00000"},
      {"right click",
       [](HeaderTable& t) {
         // The button needs a frame while it is down and another once it is up, so that both
         // changes are seen.
         t.m_input.Button(1, true), t.FrameAt(Cell(3, 1)), t.m_input.Button(1, false), t.FrameAt(Cell(3, 1));
       },
       {"55 3 1 2"},
       3,
       "00000"},
      {"Enter",
       [](HeaderTable& t) {
         // The mouse rests on row 0 while row 2 is selected, and the note names row 2: Enter acts
         // on the selection, not on the row under the mouse. SetCurSel itself tells the owner
         // nothing.
         t.m_list.SetCurSel(2), t.Ui().SetFocus(&t.m_list), t.m_input.Key(DIK_RETURN, true),
             t.FrameAt(Cell(0, 0));
       },
       {"50 2 5 0"},
       2,
       "00000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // A new list for each row, so marks, selection and notes never carry over from the row before.
    HeaderTable t;
    t.Make(5);  // all shown
    row.script(t);
    EXPECT_EQ(t.m_owner.m_notes, row.notes);
    EXPECT_EQ(t.m_list.GetCurSel(), row.selection);
    EXPECT_EQ(t.Marks(), row.marks);
    EXPECT_EQ(t.Ui().GetCapture(), nullptr);
  }
}

// gtest takes the suite name from the fixture class and does not let TEST and TEST_F share one, so
// these tests need a name other than HeaderListCtrl.
class HeaderListCtrlTest : public HeaderTable {};

TEST_F(HeaderListCtrlTest, DraggedBordersResizeColumnsDownTo32) {
  Make(3);
  Press(kBorder01);
  EXPECT_TRUE(m_list.IsResizing());
  FrameAt({kLeft + 150, kTop + 10});
  Release({kLeft + 150, kTop + 10});
  EXPECT_EQ(m_list.GetColumn(0).m_nWidth, 148);  // pressed at 102, released at 150
  EXPECT_FALSE(m_list.IsResizing());
  Press({kLeft + 148, kTop + 10});
  // This drag asks for 148 + (10 - 148) = 10, which is held at the least width of 32.
  Release({kLeft + 10, kTop + 10});
  EXPECT_EQ(m_list.GetColumn(0).m_nWidth, 32);
  // Neither drag is told to the owner, nor taken for a title click.
  EXPECT_TRUE(m_owner.m_notes.empty());
  // A zero-wide column right of a border is the one that border opens.
  CGWHeaderColumn hidden = Column(0, u"Hidden");
  EXPECT_EQ(m_list.InsertColumn(3, hidden), 3);
  EXPECT_EQ(m_list.InsertColumn(4, Column(40, u"Last")), 4);
  // Borders now at 32, 112, 172 (and 172 again for the hidden column).
  Press({kLeft + 171, kTop + 10});
  // The 40 pixels dragged go to hidden column 3, from 0 to 40, though column 2 ends at the same
  // place.
  Release({kLeft + 211, kTop + 10});
  EXPECT_EQ(m_list.GetColumn(3).m_nWidth, 40);
  EXPECT_EQ(m_list.GetColumn(2).m_nWidth, 60);
}

TEST_F(HeaderListCtrlTest, FixedColumnsStartNoDrag) {
  Make(3, GWHL_EX_FIXEDCOLUMNS);
  Press(kBorder01);
  EXPECT_FALSE(m_list.IsResizing());
  Release({kLeft + 150, kTop + 10});
  EXPECT_EQ(m_list.GetColumn(0).m_nWidth, 100);
}

TEST_F(HeaderListCtrlTest, ColumnsGrowAsTheirIndexesSay) {
  Make(2);
  const struct {
    int index, answer, count;
  } rows[] = {
      {1, 1, 3},    // an existing index changes nothing
      {5, 5, 6},    // grows: columns 3 and 4 empty and 0 wide
      {-1, 6, 7},   // appended
      {0, 0, 8},    // before all others
      {300, 8, 9},  // past the bound with fewer than 256 columns: appended
  };
  // The rows build on one another: each inserts into the columns the earlier ones left, so their
  // order matters.
  for (const auto& row : rows) {
    EXPECT_EQ(m_list.InsertColumn(row.index, Column(10, u"x")), row.answer) << row.index;
    EXPECT_EQ(m_list.GetColumnCount(), row.count) << row.index;
  }
  EXPECT_EQ(m_list.GetColumn(4).m_nWidth, 0);  // was 3 before the insertion at 0
  EXPECT_TRUE(m_list.GetColumn(4).m_strTitle.empty());
  EXPECT_EQ(std::u16string(m_list.GetCellText(0, 8)), u"");
  // Cell lists only grow: the column put first shows what was the first cell.
  EXPECT_EQ(std::u16string(m_list.GetCellText(0, 0)), u"someone");
  EXPECT_EQ(std::u16string(m_list.GetCellText(0, 1)), u"");
  RECT header, again;
  m_list.GetHeaderRect(&header, &again);
  // The four inserted columns are 10 wide each, and the two that filled the gap add nothing: 280
  // in all.
  EXPECT_EQ(header.right, 100 + 80 + 60 + 10 * 4);
  EXPECT_EQ(header.bottom, 20);
  EXPECT_EQ(again.right, header.right);
}

TEST_F(HeaderListCtrlTest, RowsChecksAndData) {
  Make(3);
  EXPECT_EQ(m_list.InsertRow(7, u"x"), 3);
  // An index that exists renames that row's first cell and adds no row.
  EXPECT_EQ(m_list.InsertRow(1, u"renamed"), 1);
  EXPECT_EQ(std::u16string(m_list.GetCellText(1, 0)), u"renamed");
  EXPECT_EQ(m_list.InsertCellText(1, 2, u"far"), 1);
  EXPECT_EQ(std::u16string(m_list.GetCellText(1, 2)), u"far");
  EXPECT_EQ(m_list.SetCurSel(-5), -1);
  EXPECT_EQ(m_list.SetCurSel(3), 3);
  const int check = m_list.InsertCheckRow(-1, true, true);
  const int hidden = m_list.InsertCheckRow(-1, false, false);
  EXPECT_TRUE(m_list.IsRowChecked(check));
  EXPECT_TRUE(m_list.IsRowCheckShown(check));
  EXPECT_FALSE(m_list.IsRowCheckShown(hidden));
  // The answer only says that the row exists; the state stays unchecked, as the next line shows.
  EXPECT_TRUE(m_list.SetRowCheck(hidden, true));  // a hidden check box keeps its state
  EXPECT_FALSE(m_list.IsRowChecked(hidden));
  EXPECT_FALSE(m_list.SetRowCheck(99, true));
  EXPECT_EQ(m_list.GetCheckedCount(), 1);
  m_list.ClearAllChecks();
  EXPECT_EQ(m_list.GetCheckedCount(), 0);
  const int icon = m_list.InsertIconRow(-1, u"with icon", 3, 4, 0x89ABCDEF, 0x01234567);
  // The first value given is the low half, the second the high half.
  EXPECT_EQ(m_list.GetRowData(icon), 0x0123456789ABCDEFull);
  EXPECT_EQ(m_list.GetRowData(99), 0u);
  EXPECT_FALSE(m_list.SetRowData(99, 1, 2));
  EXPECT_FALSE(m_list.DeleteRow(99));
  EXPECT_TRUE(m_list.DeleteRow(0));
  // Seven rows stood before the deletion: three from Make, the appended "x", two check rows and
  // the icon row.
  EXPECT_EQ(m_list.GetRowCount(), 6);
  EXPECT_TRUE(m_list.DeleteAllRows());
  EXPECT_EQ(m_list.GetRowCount(), 0);
  EXPECT_EQ(m_list.GetCurSel(), -1);
  EXPECT_EQ(m_list.GetHoverRow(), -1);
  EXPECT_EQ(m_list.GetControlType(), 13);
}

TEST_F(HeaderListCtrlTest, ThousandsOfRowsScrollByRows) {
  Make(0);
  for (int i = 0; i < 5000; ++i) m_list.InsertRow(-1, u"row");
  // Each appended row scrolls the list to its end: 5000 - 5 = 4995.
  EXPECT_EQ(m_list.GetScrollPos(GW_SB_VERT), 4995);  // the last five rows shown
  ClickAt(Cell(4, 1), Cell(4, 1));
  EXPECT_EQ(m_list.GetCurSel(), 4999);
  // Row 2500 becomes the first shown, so Cell(2, 0) lies on row 2502.
  m_list.UpdateScrollBar(2500);
  FrameAt(Cell(2, 0));
  EXPECT_EQ(m_list.GetHoverRow(), 2502);
  WithKey(DIK_LSHIFT, [&] { ClickAt(Cell(0, 0), Cell(0, 0)), ClickAt(Cell(4, 0), Cell(4, 0)); });
  int marked = 0;
  for (int i = 0; i < m_list.GetRowCount(); ++i) marked += m_list.IsMarked(i) ? 1 : 0;
  EXPECT_EQ(marked, 5);
  EXPECT_TRUE(m_list.IsMarked(2500) && m_list.IsMarked(2504));
  POINT lastRow{50, 99};
  // Client coordinates: (99 - 20) / 16 is 4, and 2500 + 4 = 2504.
  EXPECT_EQ(m_list.RowFromPoint(&lastRow), 2504);
  POINT title{50, 5};
  EXPECT_EQ(m_list.RowFromPoint(&title), -1);
  // The columns end at 100 + 80 + 60 = 240, so 290 is inside the client area but in no column.
  POINT past{290, 50};
  EXPECT_EQ(m_list.ColumnFromPoint(&past), -1);
}

}  // namespace
