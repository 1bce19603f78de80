// The check box driven by scripted mouse through the UI system: the clicks its
// owner is told of, the check state and the capture after each script.
#include "CGWCheckBoxCtrl.h"
#include "CellFont.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <functional>

namespace {

using uitest::NoteOwner;
using uitest::UiInputFixture;

constexpr uint32_t kCtrlID = 7;
// The owner's client area starts at (100, 100); the box's client area is (110, 110)-(230, 130).
// The caption "Sound" is 40 pixels wide in the cell font: the click area is 24 + 40 pixels wide.
constexpr POINT kBox{115, 120};
constexpr POINT kCaption{150, 120};
// The click area is 64 pixels wide from x = 110, so 173 is the last column inside and 174 the
// first outside, though both lie in the box's client area, which runs to 230.
constexpr POINT kLastInArea{173, 120};
constexpr POINT kPastArea{174, 120};
constexpr POINT kBesideCaption{200, 120};
constexpr POINT kAway{300, 300};

// One fixture object per table row, built by hand, so gtest runs no SetUp on it: Make creates the
// windows and the destructor ends the UI while they still exist.
class CheckBoxTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(uint32_t exStyle, uint32_t style = GWS_VISIBLE) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_box.Create(&Ui(), u"Sound", 10, 10, 120, 20, style, exStyle, &m_owner, nullptr, kCtrlID, 0, 0));
  }
  void ClickAt(POINT down, POINT up) { Press(down), Release(up); }
  ~CheckBoxTable() override { Ui().Term(); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  // Declared first so that it is built before the box and destroyed after it: the caption is
  // measured with this font.
  uitest::CellFontGame m_fonts;
  NoteOwner m_owner;
  CGWCheckBoxCtrl m_box;
};

// The capture has its own column because the check state does not tell whether a press is going
// on: the row "press" ends with state 0 and the capture held.
struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<void(CheckBoxTable&)> script;
  std::vector<std::string> notes;
  int check;
  bool captured;
};

const uint32_t kAuto = GWCHS_EX_AUTOCHECK;
// The third number is the state after the click with auto check; a manual box reports 0 and leaves
// its state as it was, even when that is 1.
std::string Click(int state) {
  return "4 7 " + std::to_string(state) + " 0";
}

TEST(CheckBoxCtrl, MouseTable) {
  const Row rows[] = {
      {"press", kAuto, [](CheckBoxTable& t) { t.Press(kBox); }, {}, 0, true},
      {"auto: click", kAuto, [](CheckBoxTable& t) { t.ClickAt(kBox, kBox); }, {Click(1)}, 1, false},
      {"auto: two clicks go 0, 1, 0",
       kAuto,
       [](CheckBoxTable& t) { t.ClickAt(kBox, kBox), t.ClickAt(kBox, kBox); },
       {Click(1), Click(0)},
       0,
       false},
      {"auto, three states: three clicks go 0, 1, 2, 0",
       kAuto | GWCHS_EX_3STATE,
       [](CheckBoxTable& t) {
         for (int i = 0; i < 3; ++i) t.ClickAt(kBox, kBox);
       },
       {Click(1), Click(2), Click(0)},
       0,
       false},
      {"manual: the click carries 0 and the state stays",
       0,
       [](CheckBoxTable& t) { t.ClickAt(kBox, kBox); },
       {Click(0)},
       0,
       false},
      {"manual: the owner's state is not touched",
       0,
       [](CheckBoxTable& t) { t.m_box.SetCheck(1), t.ClickAt(kBox, kBox); },
       {Click(0)},
       1,
       false},
      {"release at the last pixel of the click area",
       kAuto,
       [](CheckBoxTable& t) { t.ClickAt(kBox, kLastInArea); },
       {Click(1)},
       1,
       false},
      {"release one pixel past the click area",
       kAuto,
       [](CheckBoxTable& t) { t.ClickAt(kBox, kPastArea); },
       {},
       0,
       false},
      {"release outside the box", kAuto, [](CheckBoxTable& t) { t.ClickAt(kBox, kAway); }, {}, 0, false},
      {"press on the caption, release in the box",
       kAuto,
       [](CheckBoxTable& t) { t.ClickAt(kCaption, kBox); },
       {Click(1)},
       1,
       false},
      {"push-like: the whole client area clicks",
       kAuto | GWCHS_EX_PUSHLIKE,
       [](CheckBoxTable& t) { t.ClickAt(kCaption, kCaption); },
       {Click(1)},
       1,
       false},
      {"state 5 stays 5 and is reported",
       kAuto,
       [](CheckBoxTable& t) { t.m_box.SetCheck(5), t.ClickAt(kBox, kBox); },
       {Click(5)},
       5,
       false},
      {"disabled: no press",
       kAuto,
       [](CheckBoxTable& t) { t.m_box.EnableWindow(false), t.ClickAt(kBox, kBox); },
       {},
       0,
       false},
      {"right click",
       kAuto,
       [](CheckBoxTable& t) {
         t.m_input.Button(1, true), t.FrameAt(kBox), t.m_input.Button(1, false), t.FrameAt(kBox);
       },
       {},
       0,
       false},
      {"another window holds the capture",
       kAuto,
       [](CheckBoxTable& t) { t.Ui().SetCapture(&t.m_owner), t.ClickAt(kBox, kBox); },
       {},
       0,
       false},
      {"capture lost during the press",
       kAuto | GWCHS_EX_3STATE,
       [](CheckBoxTable& t) {
         // Starts from 2, where a completed click would wrap to 0 and leave a note; still finding
         // 2 and no note shows that the press was dropped.
         t.m_box.SetCheck(2);
         t.Press(kBox);
         t.m_input.Step();
         t.Ui().ProcessInput(t.m_input.Mapper(), true, 0);  // blocked input releases the capture
         t.Release(kBox);
       },
       {},
       2,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    CheckBoxTable t;
    t.Make(row.exStyle);
    row.script(t);
    EXPECT_EQ(t.m_owner.m_notes, row.notes);
    EXPECT_EQ(t.m_box.GetCheck(), row.check);
    EXPECT_EQ(t.m_box.IsCaptured(), row.captured);
    EXPECT_EQ(t.Ui().GetCapture() == &t.m_box, row.captured);
    // Rows without notes have no sender to compare.
    if (!row.notes.empty()) {
      EXPECT_EQ(t.m_owner.m_lastSender, &t.m_box);
    }
  }
}

// A name of its own for the TEST_F tests, which supply their own TestBody.
class CheckBoxCtrlTest : public CheckBoxTable {};

TEST_F(CheckBoxCtrlTest, ClickAreaMeasuresTheFirst255CharactersOfTheCaption) {
  ASSERT_TRUE(m_owner.CreateOn(Ui()));
  const std::u16string caption(300, u'a');
  ASSERT_TRUE(m_box.Create(&Ui(), caption.c_str(), 0, 0, 3000, 20, GWS_VISIBLE, GWCHS_EX_AUTOCHECK, &m_owner,
                           nullptr, kCtrlID, 0, 0));
  // Measured to its end, the caption would make the area 24 + 300 * 8 = 2424 wide; with 255
  // characters it ends at 2064.
  const int right = 24 + 255 * uitest::kHalfCell;
  // Notes add up over the two passes: the release at 2063 clicks and makes 1, the release at 2064
  // misses, so the count stays 1. A second click would make it 2.
  for (const auto& [x, notes] : {std::pair{right - 1, 1u}, std::pair{right, 1u}}) {
    Press({100, 110});
    m_box.OnButtonUp(1, 0, x, 5);  // a point past the screen's edge
    EXPECT_EQ(Ui().GetCapture(), nullptr);
    EXPECT_EQ(m_owner.m_notes.size(), notes) << x;
  }
}

TEST_F(CheckBoxCtrlTest, NotificationToTheBoxSetsTheStateOnlyWithItsOwnID) {
  Make(0);
  EXPECT_EQ(m_box.GetControlType(), 3);
  // Here the box is the receiver: the second argument is the control id and the third the new
  // state. A foreign id is refused and the state stays 0; the own id sets 2, and the owner gets no
  // note back.
  EXPECT_EQ(m_box.OnCommand(4, kCtrlID + 1, 1, 0, &m_owner), GW_RESULT_FAIL);
  EXPECT_EQ(m_box.GetCheck(), 0);
  EXPECT_EQ(m_box.OnCommand(4, kCtrlID, 2, 0, &m_owner), 0);
  EXPECT_EQ(m_box.GetCheck(), 2);
  EXPECT_TRUE(m_owner.m_notes.empty());
}

TEST_F(CheckBoxCtrlTest, OwnerDrawnBoxHandsItsWholeContextPointerToItsOwner) {
  Make(0, GWS_VISIBLE | 0x2000000);
  const uintptr_t context = uintptr_t{0x7ff012345678};  // above 32 bits
  uintptr_t received = 0;
  // The comma stores the pointer and still answers 0.
  m_owner.m_answer = [&](uint32_t, uintptr_t a, uintptr_t, uintptr_t) { return received = a, 0; };
  EXPECT_EQ(m_box.OnDraw(reinterpret_cast<CGWDrawContext*>(context), 3), GW_RESULT_HANDLED);
  EXPECT_EQ(received, context);
  ASSERT_EQ(m_owner.m_notes.size(), 1u);
  // Only the code and the last two values are compared as text; the pointer between them is
  // checked through received.
  EXPECT_EQ(m_owner.m_notes[0].substr(0, 3), "86 ");
  EXPECT_EQ(m_owner.m_notes[0].substr(m_owner.m_notes[0].size() - 4), " 3 0");
}

}  // namespace
