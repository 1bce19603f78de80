// Long lists scrolled through the UI system's input with scripted mouse,
// wheel and keys: by their window scroll bar's arrows, track and thumb, by the
// wheel over their rows and by the arrow and page keys; the positions each
// step gives and the notification the bar sends its list.
#include "CellFont.h"
#include "UiInputFixture.h"

#include <CGWComboBoxCtrl.h>
#include <CGWHeaderListCtrl.h>
#include <CGWListBox.h>
#include <CGWMsgTextListCtrl.h>
#include <CGWScrollBarCtrl.h>

#include <dinput.h>

#include <functional>

namespace {

constexpr BYTE kHome = 0xC7, kEnd = 0xCF, kPageUp = 0xC9, kPageDown = 0xD1;

// Writes the bar notifications a control receives as "pos part".
template <class Control>
class Noting : public Control {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    if (code == GWSBN_POSCHANGED) m_notes.push_back(std::to_string(int32_t(a)) + " " + std::to_string(c));
    return Control::OnCommand(code, a, b, c, sender);
  }
  std::vector<std::string> m_notes;
};

// A step of a script and what it should leave: the list's first shown row and the note it received
// (empty: none).
struct Step {
  const char* name;
  std::function<void()> act;
  int top;
  std::string note;
};

class Scrolling : public uitest::UiInputFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        m_owner.Create(&Ui(), nullptr, 100, 100, 400, 300, GWS_VISIBLE, 0, Desktop(), nullptr, 0, 0, 0));
  }
  ~Scrolling() override { Ui().Term(); }
  // A list 200 wide at (110, 110) with the vertical bar, moved by keys too.
  bool MakeList(CGWBase* list, int height) {
    return list->Create(&Ui(), nullptr, 10, 10, 200, height, GWS_VISIBLE | GWS_VSCROLL, GWS_EX_KEYSCROLL,
                        &m_owner, nullptr, 1, 0, 0);
  }

  // The bar's parts in screen coordinates, from its own layout.
  POINT Centre(const RECT& client) const {
    RECT rc = client;
    m_bar->ClientToScreenRect(&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  POINT ArrowUp() const { return Centre(m_bar->ArrowFirstRect()); }
  POINT ArrowDown() const { return Centre(m_bar->ArrowLastRect()); }
  POINT Thumb() const { return Centre(m_bar->ThumbRect()); }
  POINT TrackBelow() const {
    const RECT& t = m_bar->ThumbRect();
    return Centre({t.left, t.bottom, t.right, m_bar->ArrowLastRect().top});
  }
  POINT TrackAbove() const {
    const RECT& t = m_bar->ThumbRect();
    return Centre({t.left, m_bar->ArrowFirstRect().bottom, t.right, t.top});
  }

  void Click(POINT pt) {
    Press(pt);
    Release(pt);
    Rest();
  }
  void Drag(POINT from, POINT to) {
    Press(from);
    FrameAt(to);
    Release(to);
    Rest();
  }
  void Wheel(POINT pt, int delta) {
    m_input.Wheel(delta);
    FrameAt(pt);
    Rest();
  }
  void Key(BYTE dik) {
    m_input.Key(dik, true);
    Frame();
    m_input.Key(dik, false);
    Frame();
  }
  // A frame without buttons, long enough to part a click from the next.
  void Rest() { Frame(); }

  void Run(const std::vector<Step>& steps, const std::function<int()>& top, std::vector<std::string>* notes) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      notes->clear();
      s.act();
      EXPECT_EQ(top(), s.top);
      if (s.note.empty()) {
        EXPECT_TRUE(notes->empty());
      } else {
        ASSERT_FALSE(notes->empty());
        EXPECT_EQ(notes->back(), s.note);
      }
    }
  }

  uitest::CellFontGame m_fonts;  // 16-pixel rows
  CGWBase m_owner;
  CGWScrollBarCtrl* m_bar = nullptr;
};

TEST_F(Scrolling, ListBoxOf200RowsByBarWheelAndKeys) {
  Noting<CGWListBox> list;
  ASSERT_TRUE(MakeList(&list, 160));
  for (int i = 0; i < 200; ++i) list.InsertString(-1, u"row", 0, 0);
  m_bar = list.GetScrollBarCtrl(GW_SB_VERT);
  ASSERT_NE(m_bar, nullptr);
  // Ten rows of 16 show: range 0..190, page 10.
  EXPECT_EQ(list.GetScrollMax(GW_SB_VERT), 190);
  EXPECT_EQ(list.GetScrollPage(GW_SB_VERT), 10);
  const POINT row{150, 150};
  const auto top = [&] { return list.GetTopIndex(); };
  Run({{"down arrow", [&] { Click(ArrowDown()); }, 1, "1 2"},
       {"track below the thumb: a page", [&] { Click(TrackBelow()); }, 11, "11 4"},
       {"up arrow", [&] { Click(ArrowUp()); }, 10, "10 1"},
       {"track above the thumb: a page", [&] { Click(TrackAbove()); }, 0, "0 3"},
       {"wheel towards the user over the rows", [&] { Wheel(row, -120); }, 1, "1 0"},
       {"wheel away", [&] { Wheel(row, 120); }, 0, "0 0"},
       {"a turn under a notch", [&] { Wheel(row, -60); }, 0, ""},
       {"thumb dragged to the end",
        [&] {
          Drag(Thumb(), {Thumb().x, 400});
        },
        190, "190 0"},
       {"thumb dragged back a little",
        [&] {
          Drag(Thumb(), {Thumb().x, Thumb().y - 60});
        },
        96, "96 0"},
       {"a row clicked: the list has the focus", [&] { Click(row); }, 96, ""},
       {"Home", [&] { Key(kHome); }, 0, "0 0"},
       {"Page Down", [&] { Key(kPageDown); }, 10, "10 0"},
       {"Down", [&] { Key(DIK_DOWN); }, 11, "11 0"},
       {"End", [&] { Key(kEnd); }, 190, "190 0"},
       {"Page Up", [&] { Key(kPageUp); }, 180, "180 0"},
       {"Up", [&] { Key(DIK_UP); }, 179, "179 0"},
       {"Left: no horizontal bar", [&] { Key(DIK_LEFT); }, 179, ""}},
      top, &list.m_notes);
  EXPECT_EQ(Ui().GetFocus(), &list);
  Ui().Term();
}

TEST_F(Scrolling, ComboListOf200EntriesByBarWheelAndPageKeys) {
  CGWComboBoxCtrl combo;
  ASSERT_TRUE(combo.Create(&Ui(), nullptr, 10, 10, 160, 20, GWS_VISIBLE,
                           GWCBS_EX_DROPDOWN | GWCBS_EX_OWNSKIN | GWS_EX_KEYSCROLL, &m_owner, nullptr, 1, 0,
                           0));
  CGWComboPopup& list = combo.m_Popup;
  for (int i = 0; i < 200; ++i) list.AddString(u"entry");
  list.SetCurSel(100);
  Click({150, 120});
  ASSERT_TRUE(list.IsOpen());
  m_bar = list.GetScrollBarCtrl(GW_SB_VERT);
  ASSERT_NE(m_bar, nullptr);
  // 96 high less the margins: (96 - 8) / 16 = 5 rows; opened at the end, then back to show the selection.
  EXPECT_EQ(list.GetScrollMax(GW_SB_VERT), 195);
  EXPECT_EQ(list.GetScrollPage(GW_SB_VERT), 5);
  EXPECT_EQ(list.GetHotItem(), 100);
  std::vector<std::string> none;
  const RECT& rc = list.WindowRect();
  const POINT rows{rc.left + 40, rc.top + 30};
  const auto top = [&] { return list.GetScrollPos(GW_SB_VERT); };
  Run({{"opened showing the selection", [] {}, 100, ""},
       {"down arrow", [&] { Click(ArrowDown()); }, 101, ""},
       {"track below the thumb", [&] { Click(TrackBelow()); }, 106, ""},
       {"up arrow", [&] { Click(ArrowUp()); }, 105, ""},
       {"wheel towards the user", [&] { Wheel(rows, -120); }, 106, ""},
       {"thumb dragged to the start",
        [&] {
          Drag(Thumb(), {Thumb().x, 0});
        },
        0, ""},
       {"End", [&] { Key(kEnd); }, 195, ""},
       {"Page Up", [&] { Key(kPageUp); }, 190, ""},
       {"Home", [&] { Key(kHome); }, 0, ""}},
      top, &none);
  // The bar's presses kept the list open; Down moves the selection, not the rows.
  EXPECT_TRUE(list.IsOpen());
  Key(DIK_DOWN);
  EXPECT_EQ(list.GetCurSel(), 101);
  EXPECT_EQ(top(), 0);
  Ui().Term();
}

TEST_F(Scrolling, HeaderListOf200RowsByBarWheelAndKeys) {
  Noting<CGWHeaderListCtrl> list;
  ASSERT_TRUE(MakeList(&list, 180));
  CGWHeaderColumn column;
  column.m_nWidth = 120;
  column.m_nHeaderHeight = 20;
  list.InsertColumn(0, column);
  for (int i = 0; i < 200; ++i) list.InsertRow(i, u"row");
  m_bar = list.GetScrollBarCtrl(GW_SB_VERT);
  ASSERT_NE(m_bar, nullptr);
  // (180 - 20) / 16 = 10 rows under the header; added rows scroll to the last ones.
  EXPECT_EQ(list.GetScrollMax(GW_SB_VERT), 190);
  RECT bar;
  m_bar->GetWindowRect(&bar);
  EXPECT_EQ(bar.top, 110 + 20);  // beside the body, under the header strip
  EXPECT_EQ(bar.bottom, 110 + 180);
  const POINT body{150, 200};
  const auto top = [&] { return list.GetScrollPos(GW_SB_VERT); };
  Run({{"added rows show the last ones", [] {}, 190, ""},
       {"up arrow", [&] { Click(ArrowUp()); }, 189, "189 1"},
       {"track above the thumb", [&] { Click(TrackAbove()); }, 179, "179 3"},
       {"wheel away from the user", [&] { Wheel(body, 120); }, 178, "178 0"},
       {"thumb dragged to the start",
        [&] {
          Drag(Thumb(), {Thumb().x, 0});
        },
        0, "0 0"},
       {"down arrow", [&] { Click(ArrowDown()); }, 1, "1 2"},
       {"a row clicked for the focus", [&] { Click(body); }, 1, ""},
       {"End", [&] { Key(kEnd); }, 190, "190 0"},
       {"Up", [&] { Key(DIK_UP); }, 189, "189 0"}},
      top, &list.m_notes);
  // The rows under the mouse follow the position: screen y 200 lies in the fifth row shown.
  const POINT client{40, 200 - 110};
  EXPECT_EQ(list.RowFromPoint(&client), 189 + (90 - 20) / 16);
  Ui().Term();
}

TEST_F(Scrolling, MessageTextListOf200LinesByBarWheelAndKeysFollowingTheEndAtItsMaximum) {
  Noting<CGWMsgTextListCtrl> view;
  ASSERT_TRUE(MakeList(&view, 104));
  for (int i = 0; i < 200; ++i) view.AddLine(u"line");
  view.UpdateLayout();
  m_bar = view.GetScrollBarCtrl(GW_SB_VERT);
  ASSERT_NE(m_bar, nullptr);
  // A text area of 100: six rows; following the end the bar stands at 194.
  EXPECT_EQ(view.GetScrollMax(GW_SB_VERT), 194);
  EXPECT_EQ(view.GetScrollPos(GW_SB_VERT), 194);
  const POINT text{150, 150};
  const auto top = [&] { return view.GetTopRow(); };
  Run({{"following the end", [] {}, -1, ""},
       {"up arrow", [&] { Click(ArrowUp()); }, 193, "193 1"},
       {"wheel towards the user: back at the end, following it", [&] { Wheel(text, -120); }, -1, "194 0"},
       {"track above the thumb", [&] { Click(TrackAbove()); }, 188, "188 3"},
       {"thumb dragged to the start",
        [&] {
          Drag(Thumb(), {Thumb().x, 0});
        },
        0, "0 0"},
       {"thumb dragged to the end",
        [&] {
          Drag(Thumb(), {Thumb().x, 400});
        },
        -1, "194 0"},
       {"the view clicked for the focus", [&] { Click(text); }, -1, ""},
       {"Home", [&] { Key(kHome); }, 0, "0 0"},
       {"Down", [&] { Key(DIK_DOWN); }, 1, "1 0"},
       {"End: following again", [&] { Key(kEnd); }, -1, "194 0"}},
      top, &view.m_notes);
  Ui().Term();
}

}  // namespace
