// The icon view: its item operations, what its owner is told when items are
// pressed, dragged and dropped by scripted mouse through the UI system, the
// scroll bar it keeps, and what it draws for items and empty slots.
#include "CGWIconViewCtrl.h"
#include "NoteOwner.h"
#include "RecordingIconSet.h"
#include "UiInputFixture.h"
#include "UiSceneFixture.h"

#include <functional>

namespace {

using uitest::NoteOwner;
using uitest::UiInputFixture;

constexpr uint32_t kRefuse = 0x80000000u;

// The owner's client area starts at (100, 100); the view's is (110, 110)-(270, 174): five 32 x 32 cells a
// row.
POINT Cell(int index) {
  // The middle of a cell: index 7 is column 2, row 1, so (110 + 64 + 16, 110 + 32 + 16) = (190,
  // 158). It holds only while five cells fit a row and nothing is scrolled.
  return {110 + 32 * (index % 5) + 16, 110 + 32 * (index / 5) + 16};
}
// Client (90, 50) is column 2 of row 1, slot 7: inside the view but on no item while it holds
// five.
constexpr POINT kEmptyInside{200, 160};
constexpr POINT kOut{350, 250};

// The owner values of the items in display order.
std::vector<uint32_t> Order(const CGWIconViewCtrl& view) {
  // Make gives each item its insertion index as owner value, so this list shows where each one has
  // gone.
  std::vector<uint32_t> out;
  for (int i = 0; i < view.GetItemCount(); ++i) out.push_back(view.GetItem(i)->data[0]);
  return out;
}

// Notes without the pointers: the draw record of 69 and the point of 65 to 67.
std::vector<std::string> Plain(const std::vector<std::string>& notes) {
  std::vector<std::string> out;
  for (const std::string& n : notes) {
    const int code = std::stoi(n);
    const bool pointer = code == 69 || (code >= 65 && code <= 67);
    // For 69 the inner search starts before the last space and finds the one before it, so two
    // numbers go: "69 1 <address> 0" becomes "69 1". For 65 to 67 it finds the last space again
    // and only the address goes.
    out.push_back(pointer ? n.substr(0, n.rfind(' ', n.rfind(' ') - (code == 69 ? 1 : 0))) : n);
  }
  return out;
}

class IconViewTable : public UiInputFixture {
 public:
  void TestBody() override {}
  // Item i gets icon 10 + i and owner value i. The client area of 160 x 64 shows two rows of five
  // cells.
  void Make(uint32_t exStyle, int items) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_view.Create(&Ui(), nullptr, 10, 10, 160, 64, GWS_VISIBLE, exStyle, &m_owner, nullptr, 6, 0, 0));
    for (int i = 0; i < items; ++i) m_view.InsertItem(-1, 3, 10 + uint32_t(i), 0, u"tip", 1, uint32_t(i), 0);
  }
  // Ends the UI system before the view and the owner are destroyed as members.
  ~IconViewTable() override { Ui().Term(); }
  void Drag(POINT down, POINT up) { Press(down), Release(up); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  NoteOwner m_owner;
  CGWIconViewCtrl m_view;
};

TEST(IconViewCtrl, ItemOperations) {
  IconViewTable t;
  t.Make(0, 2);
  EXPECT_EQ(t.m_view.InsertItem(5, 3, 1, 0, nullptr, 0, 9, 0), -1) << "past the end";
  // Only -1 stands for the end; other negative indexes are refused.
  EXPECT_EQ(t.m_view.InsertItem(-2, 3, 1, 0, nullptr, 0, 9, 0), -1);
  EXPECT_EQ(t.m_view.InsertItem(2, 3, 1, 0, nullptr, 0, 2, 0), 2) << "at the count: appended";
  EXPECT_EQ(t.m_view.InsertItem(0, 3, 1, 0, nullptr, 0, 7, 0), 0);
  EXPECT_EQ(Order(t.m_view), (std::vector<uint32_t>{7, 0, 1, 2}));
  // A new item takes over the view's cell colour as its own background.
  EXPECT_EQ(t.m_view.GetItem(0)->backColor, t.m_view.m_dwCellColor);
  EXPECT_FALSE(t.m_view.SetMaxItemCount(3)) << "below the item count";
  EXPECT_FALSE(t.m_view.SetMaxItemCount(-2));
  // A cap equal to the item count is allowed and leaves the view full; -1 takes the cap away
  // again.
  EXPECT_TRUE(t.m_view.SetMaxItemCount(4));
  EXPECT_EQ(t.m_view.InsertItem(-1, 3, 1, 0, nullptr, 0, 9, 0), -1) << "the capped view is full";
  EXPECT_TRUE(t.m_view.SetMaxItemCount(-1));
  t.m_view.DeleteItem(0);
  // An index past the end deletes nothing.
  t.m_view.DeleteItem(9);
  EXPECT_EQ(Order(t.m_view), (std::vector<uint32_t>{0, 1, 2}));
  t.m_view.SelectItem(1);
  EXPECT_EQ(t.m_view.GetSelectedIndex(), 1);
  t.m_view.SelectItem(2);
  EXPECT_EQ(t.m_view.GetSelectedIndex(), 2) << "one selection at a time";
  // Selecting item 2 cleared every flag that the selection had set on item 1.
  EXPECT_EQ(t.m_view.GetItem(1)->flags, 0u);
  t.m_view.SelectItem(-1);
  EXPECT_EQ(t.m_view.GetSelectedIndex(), -1);
}

TEST(IconViewCtrl, MoveAndFindTables) {
  const struct {
    int from, to, answer;
    std::vector<uint32_t> order;
  } moves[] = {
      {1, 3, 3, {0, 2, 1, 3, 4}},  // before the item that held 3
      {3, 1, 1, {0, 3, 1, 2, 4}}, {2, 2, 2, {0, 1, 2, 3, 4}},   {1, -1, 4, {0, 2, 3, 4, 1}},  // the end
      {1, 9, 4, {0, 2, 3, 4, 1}}, {1, -2, -1, {0, 1, 2, 3, 4}}, {5, 0, -1, {0, 1, 2, 3, 4}},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
    IconViewTable t;
    t.Make(0, 5);
    // The answer is the target as counted before the item is taken out. Moving 1 to 3 answers 3,
    // though the item then stands at index 2, while a move to the end answers 4, the last index.
    EXPECT_EQ(t.m_view.MoveItem(m.from, m.to), m.answer);
    EXPECT_EQ(Order(t.m_view), m.order);
  }
  IconViewTable t;
  t.Make(0, 5);
  // Items 1 and 3 now hold the same value, so the search can be carried on from the first match to
  // the second.
  t.m_view.GetItem(3)->data[0] = 1;
  const struct {
    uint32_t a;
    int after, found;
  } finds[] = {{1, -1, 1}, {1, 1, 3}, {1, 3, -1}, {1, 4, -1}, {1, -2, -1}, {8, -1, -1}};
  // The search begins behind the given index: -1 looks from the first item, 1 goes on to item 3,
  // and after 3 there is none. An index of -2 finds nothing.
  for (const auto& f : finds) EXPECT_EQ(t.m_view.FindItemByData(f.a, 0, f.after), f.found) << f.after;
}

// The answer function sees only the code. Order and selection are those left after the script has
// run.
struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<int(uint32_t code)> answer;
  std::function<void(IconViewTable&)> script;
  std::vector<std::string> notes;
  std::vector<uint32_t> order;
  int selected;
};

// An answer of 0 lets everything go ahead.
int Accept(uint32_t) {
  return 0;
}
std::function<int(uint32_t)> AnswerTo(uint32_t code, int answer) {
  // Captured by value, since the function is kept in the table after this call has returned.
  return [code, answer](uint32_t c) { return c == code ? answer : 0; };
}

TEST(IconViewCtrl, MouseTable) {
  const std::vector<uint32_t> same{0, 1, 2, 3, 4};
  // Notes 60 and 61 name the index before which the item goes, counted with the item still in
  // place. Item 1 dropped on item 3 names 4 and, once taken out, lands at 3; with drop-before it
  // names 3 and lands at 2. Item 3 dropped on the earlier item 1 names 1 and lands there. A drop
  // on no item names -1, the end.
  const Row rows[] = {
      {"item 1 dropped on item 3 lands after it",
       0,
       Accept,
       [](auto& t) { t.Drag(Cell(1), Cell(3)); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 1 0", "60 1 4 0", "61 1 4 0"},
       {0, 2, 3, 1, 4},
       3},
      {"with drop-before it lands before it",
       GWIVS_EX_DROPBEFORE,
       Accept,
       [](auto& t) { t.Drag(Cell(1), Cell(3)); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 1 0", "60 1 3 0", "61 1 3 0"},
       {0, 2, 1, 3, 4},
       2},
      {"item 3 dropped on item 1 lands before it",
       0,
       Accept,
       [](auto& t) { t.Drag(Cell(3), Cell(1)); },
       {"59 3 0 0", "62 3 0 0", "69 3", "64 3 0 0", "63 3 1 0", "60 3 1 0", "61 3 1 0"},
       {0, 3, 1, 2, 4},
       1},
      {"dropped back on itself: a click",
       0,
       Accept,
       [](auto& t) { t.Drag(Cell(2), Cell(2)); },
       {"59 2 0 0", "62 2 0 0", "69 2", "64 2 0 0", "63 2 1 0", "60 2 2 0", "68 2 0 0"},
       same,
       2},
      {"dropped on no item inside: to the end",
       0,
       Accept,
       [](auto& t) { t.Drag(Cell(1), kEmptyInside); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 1 0", "60 1 -1 0", "61 1 -1 0"},
       {0, 2, 3, 4, 1},
       4},
      {"dropped outside",
       0,
       Accept,
       [](auto& t) { t.Drag(Cell(1), kOut); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 0 0"},
       same,
       1},
      {"owner stops the drop",
       0,
       AnswerTo(60, 2),
       [](auto& t) { t.Drag(Cell(1), Cell(3)); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 1 0", "60 1 4 0"},
       same,
       1},
      {"owner refuses the move",
       0,
       AnswerTo(61, int(kRefuse)),
       [](auto& t) { t.Drag(Cell(1), Cell(3)); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 1 0", "60 1 4 0", "61 1 4 0"},
       same,
       1},
      {"owner refuses the selection",
       0,
       AnswerTo(59, int(kRefuse)),
       [](auto& t) { t.Drag(Cell(1), kOut); },
       {"59 1 0 0", "62 1 0 0", "69 1", "64 1 0 0", "63 1 0 0"},
       same,
       -1},
      {"drag refused, click capture: a click",
       GWIVS_EX_CLICKDRAG,
       AnswerTo(62, int(kRefuse)),
       [](auto& t) { t.Drag(Cell(4), Cell(4)); },
       {"59 4 0 0", "62 4 0 0", "69 4", "64 4 0 0", "68 4 0 0"},
       same,
       4},
      {"drag refused without click capture: the press only",
       0,
       AnswerTo(62, int(kRefuse)),
       [](auto& t) { t.Drag(Cell(4), Cell(4)); },
       {"59 4 0 0", "62 4 0 0"},
       same,
       4},
      {"no drag query, click capture",
       GWIVS_EX_NODRAGQUERY | GWIVS_EX_CLICKDRAG,
       Accept,
       [](auto& t) { t.Drag(Cell(0), Cell(0)); },
       {"59 0 0 0", "69 0", "64 0 0 0", "68 0 0 0"},
       same,
       0},
      {"an item that cannot be dragged",
       GWIVS_EX_CLICKDRAG,
       Accept,
       [](auto& t) {
         // Set on the item before the press. The press still selects it, but nothing else is told,
         // not even a click, although the view has the click capture style.
         t.m_view.GetItem(0)->flags |= GWIVF_NODRAG;
         t.Drag(Cell(0), Cell(0));
       },
       {"59 0 0 0"},
       same,
       0},
      {"a press on no item", 0, Accept, [](auto& t) { t.Drag(kEmptyInside, kEmptyInside); }, {}, same, -1},
      {"right press on an item",
       0,
       Accept,
       [](auto& t) {
         // Each change of the button needs its own frame to be noticed. The right press selects
         // the item but starts no drag.
         t.m_input.Button(1, true), t.FrameAt(Cell(2));
         t.m_input.Button(1, false), t.FrameAt(Cell(2));
       },
       {"72 2 2 0", "66 2 2", "67 2 0"},
       same,
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    IconViewTable t;
    t.Make(row.exStyle, 5);
    // The notes are not cleared first: filling the view in Make tells the owner nothing, so each
    // expected list starts with the mouse.
    t.m_owner.m_answer = [&row](uint32_t code, uintptr_t, uintptr_t, uintptr_t) { return row.answer(code); };
    row.script(t);
    EXPECT_EQ(Plain(t.m_owner.m_notes), row.notes);
    EXPECT_EQ(Order(t.m_view), row.order);
    // After a move the selection follows the item to its new place.
    EXPECT_EQ(t.m_view.GetSelectedIndex(), row.selected);
    EXPECT_FALSE(t.m_view.IsDragging());
    EXPECT_EQ(t.Ui().GetCapture(), nullptr);
    EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
    // However the drag ended, no item may keep its dragged flag.
    for (int i = 0; i < t.m_view.GetItemCount(); ++i)
      EXPECT_EQ(t.m_view.GetItem(i)->flags & GWIVF_DRAGGED, 0u);
  }
}

TEST(IconViewCtrl, DragImageKeepsTheIconUnderTheCursor) {
  IconViewTable t;
  t.Make(0, 5);
  // Both offsets count here, as the image's offset runs from the cursor to the icon's corner and
  // not to the cell's.
  t.m_view.m_ptItemOffset = {2, 1};
  t.m_view.m_ptIconOffset = {3, 4};
  t.Press({170, 125});  // client (60, 15) on item 1, whose cell starts at client x 32
  ASSERT_TRUE(t.m_view.IsDragging());
  // The drag control holds the image by a more general type, so it is cast back to read the icon's
  // fields.
  auto* image = static_cast<CGWDragIconImage*>(t.Ui().GetDragImageControl()->GetImage());
  ASSERT_NE(image, nullptr);
  // This comes to -23, and -10 in the line below: the icon stays where it was under the cursor
  // when it was pressed.
  EXPECT_EQ(image->m_ptOffset.x, 32 + 2 + 3 - 60);
  EXPECT_EQ(image->m_ptOffset.y, 0 + 1 + 4 - 15);
  EXPECT_EQ(image->m_dwIconId, 11u);
  EXPECT_EQ(t.m_view.GetItem(1)->flags & GWIVF_DRAGGED, GWIVF_DRAGGED);
  t.FrameAt({400, 300});
  EXPECT_EQ(image->m_ptPos.x, 400);
  // Dropped so that the last check sees only what the cancelled drag might send.
  t.m_owner.m_notes.clear();
  t.Ui().ReleaseCapture();
  EXPECT_FALSE(t.m_view.IsDragging());
  EXPECT_EQ(t.m_view.GetItem(1)->flags & GWIVF_DRAGGED, 0u);
  EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
  // The button goes up only now, after the capture was lost. Neither a drop nor a move may follow
  // from it.
  t.Release({400, 300});
  EXPECT_TRUE(t.m_owner.m_notes.empty()) << "a cancelled drag tells nothing";
}

TEST(IconViewCtrl, HitTestUsesTheIconAreaCutToTheCell) {
  IconViewTable t;
  t.Make(0, 5);
  const SIZE icon{20, 40};
  t.m_view.SetIconSize(&icon);
  t.m_view.m_ptIconOffset = {8, 4};
  // Item 0: cell (0, 0)-(32, 32), icon area (8, 4)-(28, 44) cut to (8, 4)-(28, 32); item 1 32 to the right.
  const struct {
    POINT client;
    int item;
  } rows[] = {{{8, 4}, 0},    {{7, 4}, -1},  {{27, 31}, 0}, {{28, 10}, -1},
              {{10, 32}, -1}, {{40, 10}, 1}, {{39, 10}, -1}};
  // Left and top edges belong to the area, right and bottom do not: x 27 hits and 28 misses. Item
  // 1 begins at 32 + 8 = 40, so 39 misses.
  for (const auto& row : rows) {
    EXPECT_EQ(t.m_view.ItemFromPoint(&row.client), row.item) << row.client.x << "," << row.client.y;
    // Where no item is hit this compares with GetItem(-1), so that call has to accept -1.
    EXPECT_EQ(t.m_view.ItemPtrFromPoint(&row.client), t.m_view.GetItem(row.item));
  }
}

// The bar's highest position, where it stays afterwards.
int MaxPos(CGWScrollBarCtrl* bar) {
  // Far beyond the range, so the bar holds it at its highest position.
  bar->SetPos(1000);
  return bar->GetPos();
}

TEST(IconViewCtrl, ScrollBarByRows) {
  IconViewTable t;
  t.Make(0, 10);  // five a row, two rows: all fit
  EXPECT_EQ(t.m_view.GetVScrollBar(), nullptr) << "made on first use";
  // The eleventh item is one more than two rows of five can show, and so the bar is made.
  t.m_view.InsertItem(-1, 3, 1, 0, nullptr, 0, 10, 0);
  CGWScrollBarCtrl* bar = t.m_view.GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsWindowVisible(false));
  // With the bar the rows are 160 - bar width wide: four cells; 11 items need 3 rows, 2 show.
  ASSERT_EQ(t.Ui().GetMetric(GWM_VSCROLL_W), 16);
  EXPECT_EQ(bar->GetPos(), 0);
  // Three rows less the two shown. The bar now stays at 1, and the checks below rely on that
  // scrolled row.
  EXPECT_EQ(MaxPos(bar), 1);
  RECT cell;
  // The rectangle takes no account of scrolling: with row 1 at the top of the view, item 5 still
  // answers a top of 32.
  t.m_view.GetItemRect(&cell, 5);
  EXPECT_EQ(cell.left, 32) << "row 1, column 1 of four";
  EXPECT_EQ(cell.top, 32);
  const POINT corner{0, 0};
  EXPECT_EQ(t.m_view.GetScrollOrigin().y, 32);
  // The client corner plus the scroll origin falls in row 1, whose first item is 4 with four a
  // row.
  EXPECT_EQ(t.m_view.ItemFromPoint(&corner), 4) << "one row scrolled";
  t.m_view.SetMaxItemCount(20);  // 20 slots: 5 rows of four, 2 show
  EXPECT_EQ(bar->GetPos(), 1) << "the top row stays";
  // Five rows less the two shown make 3. The cap's empty slots count as well as the items.
  EXPECT_EQ(MaxPos(bar), 3);
  t.m_view.SetMaxItemCount(-1);
  // Ten items would need three rows beside the bar, at four a row, but only two without it. They
  // count as fitting, so the view measures with the full width.
  t.m_view.DeleteItem(0);
  EXPECT_FALSE(bar->IsWindowVisible(false)) << "ten fit again";
  EXPECT_EQ(t.m_view.GetScrollOrigin().y, 0);
  EXPECT_EQ(MaxPos(bar), 0);
}

TEST(IconViewCtrl, ColumnModeManagesNoBar) {
  IconViewTable t;
  t.Make(0, 0);
  // In this mode the cells run down first: a height of 64 holds two, so item 3 is column 1, row 1.
  t.m_view.SetViewMode(2);
  // Thirty items make 15 columns where five are visible, and still no bar appears.
  for (int i = 0; i < 30; ++i) t.m_view.InsertItem(-1, 3, 1, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(t.m_view.GetVScrollBar(), nullptr);
  RECT cell;
  t.m_view.GetItemRect(&cell, 3);  // two a column: column 1, row 1
  EXPECT_EQ(cell.left, 32);
  EXPECT_EQ(cell.top, 32);
}

TEST(IconViewCtrl, ToolTipOfTheItemUnderThePoint) {
  IconViewTable t;
  t.Make(0, 3);
  t.m_view.GetItem(1)->text = u"Herb";
  t.m_view.GetItem(2)->text.clear();
  CGWToolTipCtrl* tip = t.Ui().GetToolTipCtrl();
  ASSERT_NE(tip, nullptr);
  // The frame moves the mouse and the tool tip state is given the same point before the event is
  // sent, as the view answers for the item under that point.
  const auto at = [&](POINT pt, int event) {
    t.FrameAt(pt);
    t.Ui().SetToolTipState(&t.m_view, &pt, CGWUISystem::kToolTipHover);
    return t.m_view.OnToolTip(event, 0, &t.m_view);
  };
  EXPECT_EQ(at(kEmptyInside, CGWUISystem::kToolTipQuery), int(kRefuse)) << "no item";
  EXPECT_EQ(at(Cell(1), CGWUISystem::kToolTipQuery), 1);
  EXPECT_EQ(at(Cell(1), CGWUISystem::kToolTipShow), 1);
  EXPECT_EQ(tip->GetInfo().m_strText, u"Herb");
  // The view remembers the item whose tip it last showed and refuses a second query for it.
  EXPECT_EQ(at(Cell(1), CGWUISystem::kToolTipQuery), int(kRefuse)) << "already shown";
  tip->Hide();
  EXPECT_EQ(at(Cell(2), CGWUISystem::kToolTipShow), 1);
  EXPECT_EQ(tip->GetInfo().m_dwStartTime, 0u) << "an empty text shows nothing";
  // Hiding the control alone does not make the view forget its item; this event does, and item 2
  // can be asked for again.
  EXPECT_EQ(t.m_view.OnToolTip(CGWUISystem::kToolTipHide, 0, &t.m_view), 1);
  EXPECT_EQ(at(Cell(2), CGWUISystem::kToolTipQuery), 1) << "forgotten once hidden";
}

// ---- drawing ----

class IconViewDraw : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    m_icons = std::make_unique<IconSetScope>(&graphics_, 3);
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_view.Create(&Ui(), nullptr, 10, 10, 160, 64, GWS_VISIBLE, 0, &m_owner, nullptr, 6, 0, 0));
    // Set before the tests insert anything, because each item copies the colour when it is
    // inserted.
    m_view.m_dwCellColor = kCell;
    const SIZE item{28, 28}, icon{20, 20};
    m_view.SetItemSize(&item);
    m_view.SetIconSize(&icon);
    m_view.m_ptItemOffset = {2, 2};
    m_view.m_ptIconOffset = {4, 4};
  }
  void TearDown() override {
    // Released before the base's TearDown, as it was made from the base's graphics.
    m_icons.reset();
    UiSceneFixture::TearDown();
  }
  static constexpr uint32_t kCell = 0xFF204060;
  uitest::NoteOwner m_owner;
  CGWIconViewCtrl m_view;
  std::unique_ptr<IconSetScope> m_icons;
};

TEST_F(IconViewDraw, BoxesIconsSelectionAndEmptySlots) {
  m_view.InsertItem(-1, 3, 40, 0, nullptr, 0, 0, 0);
  m_view.InsertItem(-1, 3, 41, 5, nullptr, 0, 0, 0);
  // This replaces all of the item's flags, so it comes before SelectItem and cannot undo the
  // selection.
  m_view.GetItem(1)->flags = GWIVF_HALFBRIGHT;
  m_view.GetItem(1)->iconColor = 0xFF808081;
  m_view.SelectItem(1);
  // One slot more than there are items, so the third box is an empty slot.
  m_view.SetMaxItemCount(3);
  const std::vector<uint32_t> frame = DrawUi();
  // Item boxes at cell + (2, 2), 28 x 28; icons at item box + (4, 4), 20 x 20.
  EXPECT_EQ(m_icons->Draws(), (std::vector<std::string>{"icon 40 at 116,116 20x20 FFFFFFFF",
                                                        "icon 41 at 148,116 20x20 FF404041",
                                                        "icon 5 at 148,116 20x20 FF404041"}));
  FramePicture expected(kBackground);
  // Boxes at x 112, 144 and 176. The frame is painted after them, as it lies over the second box.
  for (int slot = 0; slot < 3; ++slot) expected.Paint({112 + 32 * slot, 112, 140 + 32 * slot, 140}, kCell);
  // The selected item's frame: the item box around its icon (144, 112)-(172, 140) less (148, 116)-(168, 136).
  expected.Paint({144, 112, 172, 116}, 0xFFFFFF00);
  expected.Paint({168, 112, 172, 140}, 0xFFFFFF00);
  expected.Paint({144, 136, 168, 140}, 0xFFFFFF00);
  expected.Paint({144, 116, 148, 136}, 0xFFFFFF00);
  // The icon areas are expected in the cell colour: the recording set notes its draws and leaves
  // no pixels in the frame.
  expected.Expect(frame);
  EXPECT_EQ(FramePicture::Count(frame, {112, 140, 270, 174}, kCell), 0) << "no box on a second row";
}

TEST_F(IconViewDraw, ZeroCountsShowInEmptySlotsWithTheStyle) {
  m_view.m_dwCountBackColor = 0xFF00FF00;
  m_view.InsertItem(-1, 3, 40, 0, nullptr, 0, 0, 0);
  m_view.SetMaxItemCount(2);
  // The second slot's icon rectangle is (148, 116)-(168, 136): a digit box of 8 + 4 by 16 + 4.
  const RECT box{168 - 12, 136 - 20, 168, 136};
  // Without the style the empty slot shows no count box.
  EXPECT_EQ(FramePicture::Count(DrawUi(), box, 0xFF00FF00), 0);
  m_view.SetExStyle(GWIVS_EX_ZEROCOUNT);
  const std::vector<uint32_t> frame = DrawUi();
  // An empty slot's number colour is 0: its box shows, its digit does not.
  EXPECT_EQ(FramePicture::Count(frame, box, 0xFF00FF00), 12 * 20);
  // The item's box is 12 x 20 = 240 pixels, partly covered by its digit, hence a lower bound and
  // no exact count.
  EXPECT_GT(FramePicture::Count(frame, {124, 116, 136, 136}, 0xFF00FF00), 100) << "the item's 0 too";
  EXPECT_GT(FramePicture::Count(frame, {124, 116, 136, 136}, 0xFFFFFFFF), 8) << "in its number colour";
}

TEST_F(IconViewDraw, OwnerSkipsOrDrawsSlots) {
  for (int i = 0; i < 3; ++i) m_view.InsertItem(-1, 3, 40 + uint32_t(i), 0, nullptr, 0, 0, 0);
  m_view.SetExStyle(GWIVS_EX_POSTDRAW);
  m_owner.m_answer = [](uint32_t code, uintptr_t a, uintptr_t b, uintptr_t) {
    // Here a is the slot. Slot 0 is refused at 69 and so never gets a 70; slot 1 is stopped at 70;
    // slot 2 has its icon changed in the record and is the one drawn.
    if (code == 69 && a == 0) return int(kRefuse);
    if (code == 69 && a == 2) reinterpret_cast<CGWIconViewDrawInfo*>(b)->iconId = 9;
    return code == 70 && a == 1 ? 1 : 0;
  };
  DrawUi();
  // Slot 2's icon lies at x 110 + 64 + 2 + 4 = 180.
  EXPECT_EQ(m_icons->Draws(), (std::vector<std::string>{"icon 9 at 180,116 20x20 FFFFFFFF"}));
  std::vector<std::string> codes;
  // Four characters hold the code and a slot of one digit, which is enough for three slots.
  for (const std::string& n : m_owner.m_notes) codes.push_back(n.substr(0, 4));
  // The closing 71 comes once, after the last slot, and not once for each slot.
  EXPECT_EQ(codes, (std::vector<std::string>{"69 0", "69 1", "70 1", "69 2", "70 2", "71 0"}));
}

}  // namespace
