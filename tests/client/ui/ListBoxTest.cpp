// The list box driven by scripted mouse through the UI system: rows, the top
// index and the bar, selection and the notifications its owner receives, the
// draw record offered before each row; also with thousands of rows.
#include "CGWListBox.h"
#include "CGWScrollBarCtrl.h"
#include "CellFont.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <DX9_CNDxGraphics.h>

#include <functional>

namespace {

using uitest::UiInputFixture;

// The list's client area is (110, 110)-(210, 160): three whole rows of 16.
constexpr POINT kRow0{150, 115};
// y 147 is 37 below the client top at 110, and 37 / 16 gives row 2, counted from the top index.
constexpr POINT kRow2{150, 147};
constexpr POINT kBelowRows{150, 158};  // row 3, cut by the bottom edge

// TestBody is pure virtual in gtest, so the empty override lets the table tests create this
// fixture as a local object. gtest does not call SetUp or TearDown on such an object, which is why
// the clean-up sits in the destructor. The using lines make the input helpers public for the
// scripts.
class ListBoxTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(int rows, uint32_t exStyle = 0) {
    // A failed ASSERT leaves Make only; the calling test goes on.
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_list.Create(&Ui(), nullptr, 10, 10, 100, 50, GWS_VISIBLE, exStyle, &m_owner, nullptr, 6, 0, 0));
    // Index -1 appends. The digit is i % 10, so the texts repeat from row 10 on and only the first
    // ten rows can be told apart by text.
    for (int i = 0; i < rows; ++i)
      m_list.InsertString(-1, (u"row " + std::u16string(1, char16_t(u'0' + i % 10))).c_str(), 0, 0);
    // Codes 13 to 15 carry a pointer to the point: noted as "code buttons modifiers x,y".
    m_owner.m_answer = [this](uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
      // The handler is set after the rows are in, so m_notes holds nothing from the filling. The
      // note is stored before the answer is chosen, which keeps refused codes in the list too.
      std::string note = std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b) + " ";
      // For other codes c is a plain number; the pointer made from it is read only inside the code
      // range tested below.
      const auto* pt = reinterpret_cast<const POINT*>(c);
      note += code >= GWLBN_OTHERDOWN && code <= GWLBN_DBLCLK
                  ? std::to_string(pt->x) + "," + std::to_string(pt->y)
                  : std::to_string(c);
      m_notes.push_back(note);
      return code == m_refuse ? m_answerRefused : 0;
    };
  }
  // The destructor body runs before the members go, so the UI system shuts down while m_owner and
  // m_list still exist.
  ~ListBoxTable() override { Ui().Term(); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  // Declared before m_list, so the list is destroyed before its owner.
  uitest::NoteOwner m_owner;
  CGWListBox m_list;
  std::vector<std::string> m_notes;
  uint32_t m_refuse = 0;  // the code answered with m_answerRefused
  int m_answerRefused = GW_RESULT_FAIL;
};

// One scripted case: the notes must match in full and in order, selection -1 means no row, and
// pressed stands for both the list's own state and the mouse capture.
struct Row {
  const char* input;
  std::function<void(ListBoxTable&)> script;
  std::vector<std::string> notes;
  int selection;
  bool pressed;
};

// A press notes 12 and selects at once; a release or a drag adds 16 with the row that was pressed.
// Dragging from row 0 to row 2 therefore notes "16 0 0 0" and leaves the selection at 0.
TEST(ListBox, MouseTable) {
  const Row rows[] = {
      {"press row 0", [](ListBoxTable& t) { t.Press(kRow0); }, {"12 0 0 0"}, 0, true},
      {"click row 2",
       [](ListBoxTable& t) { t.Press(kRow2), t.Release(kRow2); },
       {"12 2 0 0", "16 2 0 0"},
       2,
       false},
      {"press, drag",
       [](ListBoxTable& t) { t.Press(kRow0), t.FrameAt(kRow2); },
       {"12 0 0 0", "16 0 0 0"},
       0,
       true},
      {"the part-shown row below is a row too",
       [](ListBoxTable& t) { t.Press(kBelowRows); },
       {"12 3 0 0"},
       3,
       true},
      {"the owner refuses: old selection, still captured",
       [](ListBoxTable& t) { t.m_list.SetCurSel(2), t.m_refuse = GWLBN_PRESS, t.Press(kRow0); },
       {"12 0 0 0"},
       2,
       true},
      {"after the top moved, a press names the row shown",
       [](ListBoxTable& t) { t.m_list.SetTopIndex(4), t.Press(kRow2), t.Release(kRow2); },
       {"12 6 0 0", "16 6 0 0"},
       6,
       false},
      {"right press and release go to the owner",
       [](ListBoxTable& t) {
         // Each button change gets its own frame, so press and release arrive as two notes. The
         // point is relative to the client area: 150 - 110 = 40 and 115 - 110 = 5.
         t.m_input.Button(1, true), t.FrameAt(kRow0), t.m_input.Button(1, false), t.FrameAt(kRow0);
       },
       {"13 2 2 40,5", "14 2 0 40,5"},
       -1,
       false},
      {"capture lost ends the press",
       [](ListBoxTable& t) { t.Press(kRow0), t.Ui().ReleaseCapture(); },
       {"12 0 0 0"},
       0,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // A new fixture for each case, so no selection, capture, top index or refusal carries over.
    ListBoxTable t;
    t.Make(10);
    row.script(t);
    EXPECT_EQ(t.m_notes, row.notes);
    EXPECT_EQ(t.m_list.GetCurSel(), row.selection);
    EXPECT_EQ(t.m_list.IsPressed(), row.pressed);
    EXPECT_EQ(t.Ui().GetCapture() == &t.m_list, row.pressed);
  }
}

// gtest does not allow TEST and TEST_F in one suite, so the fixture tests get a name apart from
// ListBox.
class ListBoxTest : public ListBoxTable {};

TEST_F(ListBoxTest, TopIndexFollowsTheRowsThatFit) {
  Make(10);
  EXPECT_EQ(m_list.GetVisibleCount(), 3);
  // The top stops at the row count less the whole rows that fit: 10 - 3 = 7. A negative index is
  // raised to 0.
  m_list.SetTopIndex(9);
  EXPECT_EQ(m_list.GetTopIndex(), 7);  // rows 7 to 9 shown
  m_list.SetTopIndex(-4);
  EXPECT_EQ(m_list.GetTopIndex(), 0);
  RECT rc;
  // The rectangle is relative to the list's client area: row 2 runs from 2 * 16 = 32 to 48 over
  // the full width of 100.
  m_list.GetItemRect(&rc, 2);
  EXPECT_EQ(rc.top, 32);
  EXPECT_EQ(rc.bottom, 48);
  EXPECT_EQ(rc.right, 100);
  // Index 10 is one past the last row. The rectangle still holds 48 from the call before, so
  // bottom 0 shows that it is overwritten.
  m_list.GetItemRect(&rc, 10);
  EXPECT_EQ(rc.bottom, 0);
  // An index past the end appends and the real index comes back; inserting at 0 moves the old rows
  // down by one.
  EXPECT_EQ(m_list.InsertString(12, u"appended", 0, 0), 10);
  EXPECT_EQ(m_list.InsertString(0, u"first", 0, 0), 0);
  EXPECT_EQ(std::u16string(m_list.GetItem(1)->m_strText), u"row 0");
  m_list.SetCurSel(3);
  m_list.SetCurSel(70);  // outside: nothing changes
  EXPECT_EQ(m_list.GetCurSel(), 3);
  EXPECT_EQ(m_list.GetItem(3)->m_dwFlags, GWLB_ITEM_SELECTED);
  m_list.SetCurSel(-1);
  EXPECT_EQ(m_list.GetItem(3)->m_dwFlags, 0u);
}

TEST_F(ListBoxTest, AutoBarShownOnlyWhileRowsDoNotFit) {
  Make(2, GWLBS_EX_AUTOVSCROLL);
  EXPECT_FALSE(m_list.GetStyle() & GWS_VSCROLL);
  // Two rows fit in the three places, so the top cannot leave 0. With four rows the bar's style
  // bit appears.
  m_list.SetTopIndex(1);
  EXPECT_EQ(m_list.GetTopIndex(), 0);
  m_list.InsertString(-1, u"third", 0, 0);
  m_list.InsertString(-1, u"fourth", 0, 0);
  EXPECT_TRUE(m_list.GetStyle() & GWS_VSCROLL);
  m_list.ResetContent();
  EXPECT_FALSE(m_list.GetStyle() & GWS_VSCROLL);
  EXPECT_EQ(m_list.GetCurSel(), -1);
}

TEST_F(ListBoxTest, ThousandsOfRowsScrollAndSelect) {
  Make(5000);
  m_list.SetTopIndex(4990);
  EXPECT_EQ(m_list.GetTopIndex(), 4990);
  m_list.SetTopIndex(4999);
  EXPECT_EQ(m_list.GetTopIndex(), 4997);
  // The top is 4997, so the third row shown is 4997 + 2 = 4999, the last one.
  Press(kRow2);
  Release(kRow2);
  EXPECT_EQ(m_list.GetCurSel(), 4999);
  int selected = 0;
  for (int i = 0; i < m_list.GetCount(); ++i)
    selected += (m_list.GetItem(i)->m_dwFlags & GWLB_ITEM_SELECTED) ? 1 : 0;
  EXPECT_EQ(selected, 1);
  // The bar's position message moves the top.
  CGWBase other;
  m_list.OnCommand(GWSBN_POSCHANGED, 1234, 0, 0, &other);  // not a scroll bar: ignored
  EXPECT_EQ(m_list.GetTopIndex(), 4997);
  CGWScrollBarCtrl bar;
  ASSERT_TRUE(
      bar.Create(&Ui(), nullptr, 84, 0, 16, 50, GWS_VISIBLE | GWS_VSCROLL, 0, &m_list, nullptr, 1, 0, 0));
  // The same message as above, now from a real scroll bar. The new top is read with no frame in
  // between, so the notification must arrive within the call.
  bar.PostNotify(&m_list, GWSBN_POSCHANGED, 1234, 0, 0, &bar);
  EXPECT_EQ(m_list.GetTopIndex(), 1234);
  Press(kRow0);
  EXPECT_EQ(m_list.GetCurSel(), 1234);
  Release(kRow0);
  // bar is a local and would be gone before the fixture's destructor shuts the UI system down, so
  // this happens here first.
  Ui().Term();
}

TEST_F(ListBoxTest, DrawRecordOfARowGoesToTheOwnerFirst) {
  Make(10);
  m_list.InsertItem(1, u"coloured", 0xFF00FF00, 11, 22);
  m_list.SetCurSel(1);
  std::vector<CGWListBoxDrawInfo> seen;
  // Records are copied because info is filled again by later calls. The copy is stored before the
  // size is tested, so the second draw request is both recorded and refused.
  m_owner.m_answer = [&](uint32_t code, uintptr_t, uintptr_t b, uintptr_t) {
    if (code == GWLBN_DRAWITEM) seen.push_back(*reinterpret_cast<const CGWListBoxDrawInfo*>(b));
    return code == GWLBN_DRAWITEM && seen.size() == 2 ? GW_RESULT_FAIL : 0;
  };
  // Row 1 runs from 126 to 142 and is cut at 140. Row 3 would start at 158, below the clip, so it
  // fails without the owner being asked and seen stays at 2.
  const RECT clip{110, 110, 210, 140};
  const POINT mouse{120, 130};
  CGWListBoxDrawInfo info;
  EXPECT_EQ(m_list.PrepareDrawItem(1, m_list.GetItem(1), &info, &clip, &mouse, 0x100), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].m_nIndex, 1);
  EXPECT_EQ(seen[0].m_rcItem.top, 126);
  EXPECT_EQ(seen[0].m_rcItem.bottom, 140);  // clipped
  EXPECT_EQ(std::u16string(seen[0].m_szText), u"coloured");
  EXPECT_EQ(seen[0].m_dwColor, 0xFF00FF00u);
  EXPECT_EQ(seen[0].m_dwFlags, 0x100u | GWLB_ITEM_SELECTED | GWLB_ITEM_HOT);
  EXPECT_EQ(seen[0].m_dwWord1, 11u);
  EXPECT_EQ(seen[0].m_dwWord2, 22u);
  EXPECT_EQ(m_list.PrepareDrawItem(1, m_list.GetItem(1), &info, &clip, nullptr, 0),
            GW_RESULT_FAIL);  // refused
  EXPECT_EQ(m_list.PrepareDrawItem(3, m_list.GetItem(3), &info, &clip, nullptr, 0),
            GW_RESULT_FAIL);  // clipped away
  EXPECT_EQ(seen.size(), 2u);
  // A text longer than the record is cut and terminated.
  m_list.InsertString(-1, std::u16string(700, u'x').c_str(), 0, 0);
  // Twelve rows with three shown hold the top at 9, which puts row 11 in the third place.
  m_list.SetTopIndex(11);
  // The handler refers to the local seen, so it is removed before that vector ends.
  m_owner.m_answer = nullptr;
  ASSERT_EQ(m_list.PrepareDrawItem(11, m_list.GetItem(11), &info, nullptr, nullptr, 0), 0);
  EXPECT_EQ(std::u16string(info.m_szText).size(), 511u);
}

TEST(ListBoxText, RowTextsArePlacedByTheAlignmentBitsAndDrawnTheMarginFurtherIn) {
  // A row (110, 110)-(210, 126) with "abc" (24 wide): the box less the margin runs from 114 to 206.
  const struct {
    const char* name;
    uint32_t exStyle;
    const char16_t* text;
    std::string drawn;
  } rows[] = {
      {"left", 0x100, u"abc", "118,110 abc"},
      {"right: ends at the box's right edge less the margin, then the margin in", 0x200, u"abc",
       "186,110 abc"},
      {"centred", 0, u"abc", "152,110 abc"},
      // Wider than 92: the whole text (-1) less the 11 that fit moves it -12 pixels.
      {"right, too wide", 0x200, u"xxxxxxxxxxxx", "106,110 xxxxxxxxxxxx"},
  };
  // The box starts at 114 and the margin is 4. Right: 206 - 24 + 4 = 186. Centred: 114 + (92 - 24)
  // / 2 + 4 = 152. Too wide: 114 - 12 + 4 = 106.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Created before the fixture, so the font outlasts the list, and new for each case, so m_drawn
    // holds this case's text alone.
    uitest::CellFontGame fonts;
    ListBoxTable t;
    ASSERT_TRUE(t.m_owner.CreateOn(t.Ui()));
    ASSERT_TRUE(t.m_list.Create(&t.Ui(), nullptr, 10, 10, 100, 50, GWS_VISIBLE, row.exStyle, &t.m_owner,
                                nullptr, 6, 0, 0));
    t.m_list.InsertString(-1, row.text, 0, 0);
    CGWListBoxDrawInfo info;
    ASSERT_EQ(t.m_list.PrepareDrawItem(0, t.m_list.GetItem(0), &info, nullptr, nullptr, 0), 0);
    qvk::CNDxGraphics ctx;  // no device: the cell font only writes down what it draws
    t.m_list.DrawItem(&ctx, &info);
    EXPECT_EQ(fonts.m_pFont->m_drawn, (std::vector<std::string>{row.drawn}));
  }
}

}  // namespace
