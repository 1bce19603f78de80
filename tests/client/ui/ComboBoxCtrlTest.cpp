// The combo box driven by scripted mouse and keys through the UI system: the
// list opened, an entry picked, the notifications the box's owner receives
// in order, the selection; the list's size, scrolling and placement.
#include "CGWComboBoxCtrl.h"
#include "CellFont.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <dinput.h>

#include <functional>

namespace {

using uitest::UiInputFixture;

// The box covers (110, 110)-(230, 130); its list opens below at (110, 131), 16-pixel rows
// from the list's top (the 4-pixel inset is not taken off the row count).
constexpr POINT kBox{150, 120};
POINT ListRow(int row) {
  return {140, 131 + 16 * row + 6};
}

class ComboTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(uint32_t exStyle, int entries = 3) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_combo.Create(&Ui(), nullptr, 10, 10, 120, 20, GWS_VISIBLE, exStyle, &m_owner, nullptr, 8, 0, 0));
    for (int i = 0; i < entries; ++i)
      m_combo.m_Popup.AddString((u"entry " + std::u16string(1, char16_t(u'A' + i))).c_str());
    m_owner.m_notes.clear();
  }
  void ClickAt(POINT pt) { Press(pt), Release(pt); }
  void Arrow(BYTE dik) {
    m_input.Key(dik, true);
    FrameAt(kBox);
    m_input.Key(dik, false);
    FrameAt(kBox);
  }
  ~ComboTable() override { Ui().Term(); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  uitest::CellFontGame m_fonts;
  uitest::NoteOwner m_owner;
  CGWComboBoxCtrl m_combo;
};

struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<void(ComboTable&)> script;
  std::vector<std::string> notes;
  int selection;
  bool open;
};

const uint32_t kDrop = GWCBS_EX_DROPDOWN;
// A click gives the box the focus (43), opens the list (42), and the list takes the focus (44).
const std::vector<std::string> kOpened = {"43 0 0 0", "42 0 0 0", "44 0 0 0"};
std::vector<std::string> Opened(std::vector<std::string> then) {
  then.insert(then.begin(), kOpened.begin(), kOpened.end());
  return then;
}

TEST(ComboBoxCtrl, MouseAndKeysTable) {
  const Row rows[] = {
      {"click opens", kDrop, [](ComboTable& t) { t.ClickAt(kBox); }, kOpened, 2, true},
      {"second click closes", kDrop, [](ComboTable& t) { t.ClickAt(kBox), t.ClickAt(kBox); },
       Opened({"43 0 0 0", "41 0 0 0"}),  // the focus back to the box, then the close
       2, false},
      {"open, pick the first entry", kDrop, [](ComboTable& t) { t.ClickAt(kBox), t.ClickAt(ListRow(0)); },
       Opened({"45 0 0 0", "46 0 0 0", "41 0 0 0"}), 0, false},
      {"press in the list, release outside: the hot entry is picked", kDrop,
       [](ComboTable& t) {
         t.ClickAt(kBox), t.Press(ListRow(1)), t.Release({400, 400});
       },
       Opened({"45 1 0 0", "46 1 0 0", "41 0 0 0"}), 1, false},
      {"hovering moves the hot entry", kDrop,
       [](ComboTable& t) {
         t.ClickAt(kBox), t.FrameAt(ListRow(0)), t.FrameAt(ListRow(1)), t.FrameAt(ListRow(1));
       },
       Opened({"45 0 0 0", "45 1 0 0"}), 2, true},
      {"UP on the open list moves the selection, not the hot entry", kDrop,
       [](ComboTable& t) { t.ClickAt(kBox), t.Arrow(DIK_UP); }, kOpened, 1, true},
      {"UP twice past the top stays at 0", kDrop,
       [](ComboTable& t) { t.ClickAt(kBox), t.Arrow(DIK_UP), t.Arrow(DIK_UP), t.Arrow(DIK_UP); }, kOpened, 0,
       true},
      {"without the drop-down bit clicks never open",
       0,
       [](ComboTable& t) { t.ClickAt(kBox), t.ClickAt(kBox); },
       {"43 0 0 0"},
       2,
       false},
      {"the focus going elsewhere closes the open list", kDrop,
       [](ComboTable& t) { t.ClickAt(kBox), t.Ui().SetFocus(&t.m_owner); }, Opened({"41 0 0 0"}), 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    ComboTable t;
    t.Make(row.exStyle);
    row.script(t);
    EXPECT_EQ(t.m_owner.m_notes, row.notes);
    EXPECT_EQ(t.m_combo.m_Popup.GetCurSel(), row.selection);
    EXPECT_EQ(t.m_combo.m_Popup.IsOpen(), row.open);
    if (!row.notes.empty()) {
      EXPECT_EQ(t.m_owner.m_lastSender, &t.m_combo);
    }
  }
}

class ComboBoxCtrlTest : public ComboTable {};

TEST_F(ComboBoxCtrlTest, EntriesSelectionAndData) {
  Make(kDrop, 0);
  CGWComboPopup& list = m_combo.m_Popup;
  EXPECT_EQ(list.SetCurSel(3), -1);  // no entries
  list.AddString(u"one");
  EXPECT_EQ(list.GetCurSel(), 0);
  list.AddString(u"two");
  list.AddString(u"three");
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.SetCurSel(-5), 0);
  EXPECT_EQ(list.SetCurSel(3), 2);
  EXPECT_EQ(list.SetItemData(1, 77), 0);
  EXPECT_EQ(list.SetItemData(3, 77), -1);
  EXPECT_EQ(list.GetItemData(1), 77u);
  EXPECT_EQ(list.GetItemData(9), 0u);
  EXPECT_EQ(list.FindItemData(-1, 77), 1);
  EXPECT_EQ(list.FindItemData(1, 77), -1);
  EXPECT_EQ(list.FindItemData(5, 77), -1);
  list.SetMaxItems(3);
  list.AddString(u"four");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(m_combo.GetControlType(), 4);
}

TEST_F(ComboBoxCtrlTest, TenEntriesScrollToTheEndThenBackToTheSelection) {
  Make(kDrop | GWCBS_EX_AUTOVSCROLL, 10);
  CGWComboPopup& list = m_combo.m_Popup;
  EXPECT_EQ(list.WindowRect().bottom - list.WindowRect().top, 96);
  EXPECT_EQ(list.GetScrollPage(GW_SB_VERT), 5);  // (96 - 8) / 16
  EXPECT_TRUE(list.GetStyle() & GWS_VSCROLL);
  list.SetCurSel(1);
  ClickAt(kBox);
  EXPECT_EQ(list.GetScrollPos(GW_SB_VERT), 1);  // at the end (5) first, then back to show entry 1
  EXPECT_EQ(list.GetHotItem(), 1);
  FrameAt(ListRow(2));
  EXPECT_EQ(list.GetHotItem(), 3);  // row 2 below the top row 1
  // Thousands of entries: opening shows the end, the pick is what the pointer shows.
  for (int i = 0; i < 5000; ++i) list.AddString(u"many");
  list.SetCurSel(4000);
  ClickAt(kBox);  // closes
  ClickAt(kBox);  // opens again at the selection
  EXPECT_EQ(list.GetScrollPos(GW_SB_VERT), 4000);
  ClickAt(ListRow(1));
  EXPECT_EQ(list.GetCurSel(), 4001);
}

TEST_F(ComboBoxCtrlTest, ListOpensAboveWhenTheScreenEndsBelow) {
  ASSERT_TRUE(m_owner.CreateOn(Ui()));
  // The box's bottom at 600 - 56 leaves exactly the list's height below: it opens above.
  ASSERT_TRUE(m_combo.Create(&Ui(), nullptr, 10, 600 - 56 - 20 - 100, 120, 20, GWS_VISIBLE, kDrop, &m_owner,
                             nullptr, 8, 0, 0));
  for (int i = 0; i < 3; ++i) m_combo.m_Popup.AddString(u"x");
  m_combo.Layout();
  EXPECT_EQ(m_combo.m_Popup.WindowRect().bottom, m_combo.WindowRect().top - 1);
  m_combo.SetWindowPos(10, 600 - 57 - 20 - 100, 0, 0, GW_SWP_NOSIZE);  // one pixel more room: below
  EXPECT_EQ(m_combo.m_Popup.WindowRect().top, m_combo.WindowRect().bottom + 1);
}

}  // namespace
