// The icon button driven by scripted mouse through the UI system: what its
// owner is told, in order, the press flags and the drag image it lifts and
// drops; then what it draws from its draw record.
#include "CGWIconBtnCtrl.h"
#include "CGWIconBtnCtrlSt.h"
#include "CGWIconPainter.h"
#include "NoteOwner.h"
#include "RecordingIconSet.h"
#include "UiInputFixture.h"
#include "UiSceneFixture.h"

#include <functional>

namespace {

using uitest::NoteOwner;
using uitest::UiInputFixture;

// The owner's client area starts at (100, 100); the button's client area is (110, 110)-(150, 150).
constexpr POINT kIn{120, 125};
// A second point on the button, so that a drag can move and still be released inside.
constexpr POINT kIn2{140, 130};
// Outside the button's client area, for releases that must not count as a click.
constexpr POINT kOut{300, 250};
// The owner's refusal to 73, 75 and 82. Answers are ints, hence the casts where it is returned.
constexpr uint32_t kRefuse = 0x80000000u;

// Notes without the pointers they carry: the draw record of 82 and the point of 78 to 80.
std::vector<std::string> Plain(const std::vector<std::string>& notes) {
  std::vector<std::string> out;
  for (const std::string& n : notes) {
    // The code is the first number of a note; stoi stops at the space after it.
    const int code = std::stoi(n);
    // The record of 82 is an address that changes from run to run, so only the code is kept. For
    // 78 to 80 only the last number goes: "79 2 2 <address>" becomes "79 2 2".
    if (code == 82)
      out.push_back("82");
    else if (code >= 78 && code <= 80)
      out.push_back(n.substr(0, n.rfind(' ')));
    else
      out.push_back(n);
  }
  return out;
}

// The button type is a parameter so that the same set-up and drags can drive both CGWIconBtnCtrl
// and CGWIconBtnCtrlSt.
template <class Button>
class IconBtnTable : public UiInputFixture {
 public:
  // Lets the tests below make the fixture as a local object, one for each table row.
  void TestBody() override {}
  // The button shows icon 17 of set 3 with a count of 4, the values that the drag image is later
  // expected to carry. A failed ASSERT_TRUE leaves only this method.
  void Make(uint32_t exStyle) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_btn.Create(&Ui(), u"Potion", 10, 10, 40, 40, GWS_VISIBLE, exStyle, &m_owner, nullptr, 5, 0, 0));
    m_btn.SetIconInfo(3, 17, 0, u"Potion", 4, 0, 0);
  }
  // The UI system is ended here, before the button and then the owner are destroyed as members.
  ~IconBtnTable() override { Ui().Term(); }
  // Every frame with the button held reports a move: two here.
  void Drag(POINT down, POINT to, POINT up) { Press(down), FrameAt(to), Release(up); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  NoteOwner m_owner;
  Button m_btn;
};

// The owner's answers: to 73 and to 75.
std::function<int(uint32_t, uintptr_t, uintptr_t, uintptr_t)> Answers(uint32_t press, uint32_t drag) {
  // The two answers are captured by value because the function outlives this call. Codes other
  // than 73 and 75 get 0, so a drop (76) and a draw record (82) are accepted.
  return [press, drag](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
    if (code == 73) return int(press);
    return code == 75 ? int(drag) : 0;
  };
}

// The expected flags are compared as a whole word, so a flag left over from the drag fails the row
// just as a missing one does.
struct Row {
  const char* input;
  uint32_t exStyle;
  uint32_t flags;  // set before the script
  uint32_t answer73, answer75;
  std::function<void(IconBtnTable<CGWIconBtnCtrl>&)> script;
  std::vector<std::string> notes;
  uint32_t flagsAfter;
};

// Pressed, moved and released without leaving the button. What differs between the rows using it
// is the style, the flags and the owner's answers.
const auto kClick = [](IconBtnTable<CGWIconBtnCtrl>& t) { t.Drag(kIn, kIn2, kIn2); };

TEST(IconBtnCtrl, MouseTable) {
  const uint32_t kClickDrag = GWIBS_EX_CLICKDRAG;
  const Row rows[] = {
      {"image drag dropped inside: drop, then click",
       0,
       0,
       0,
       0,
       kClick,
       {"73 0 0 0", "75 0 0 0", "82", "77 0 0 0", "77 0 0 0", "76 0 1 0", "81 0 0 0"},
       GWIBF_ACCEPTED},
      {"image drag dropped outside: no click",
       0,
       0,
       0,
       0,
       [](auto& t) { t.Drag(kIn, kOut, kOut); },
       {"73 0 0 0", "75 0 0 0", "82", "77 0 0 0", "77 0 0 0", "76 0 0 0"},
       GWIBF_ACCEPTED},
      {"owner answers the drop with 1: no click",
       0,
       0,
       0,
       0,
       [](auto& t) {
         // Takes the place of the answers the loop installed, so it must be set before the drag
         // begins. With 1 for the drop (76) the click (81) no longer follows.
         t.m_owner.m_answer = [](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
           return code == 76 ? 1 : 0;
         };
         t.Drag(kIn, kIn2, kIn2);
       },
       {"73 0 0 0", "75 0 0 0", "82", "77 0 0 0", "77 0 0 0", "76 0 1 0"},
       GWIBF_ACCEPTED},
      {"owner refuses the press: flag stays clear, the drag still starts",
       0,
       0,
       kRefuse,
       0,
       kClick,
       {"73 0 0 0", "75 0 0 0", "82", "77 0 0 0", "77 0 0 0", "76 0 1 0", "81 0 0 0"},
       0},
      {"drag refused with click capture: a click without image",
       kClickDrag,
       0,
       0,
       kRefuse,
       kClick,
       {"73 0 0 0", "75 0 0 0", "82", "77 0 0 0", "77 0 0 0", "81 0 0 0"},
       GWIBF_ACCEPTED},
      {"drag refused with click capture, released outside: nothing",
       kClickDrag,
       0,
       0,
       kRefuse,
       [](auto& t) { t.Drag(kIn, kOut, kOut); },
       {"73 0 0 0", "75 0 0 0", "82", "77 0 0 0", "77 0 0 0"},
       GWIBF_ACCEPTED},
      {"drag refused without click capture: no capture, no click",
       0,
       0,
       0,
       kRefuse,
       kClick,
       {"73 0 0 0", "75 0 0 0"},
       GWIBF_ACCEPTED},
      {"no drag query, click capture: press then click",
       GWIBS_EX_NODRAGQUERY | kClickDrag,
       0,
       0,
       0,
       kClick,
       {"73 0 0 0", "82", "77 0 0 0", "77 0 0 0", "81 0 0 0"},
       GWIBF_ACCEPTED},
      {"no drag query alone: the press only",
       GWIBS_EX_NODRAGQUERY,
       0,
       0,
       0,
       kClick,
       {"73 0 0 0"},
       GWIBF_ACCEPTED},
      {"flag 0x8 stops the query",
       kClickDrag,
       GWIBF_NODRAG,
       0,
       0,
       kClick,
       {"73 0 0 0", "82", "77 0 0 0", "77 0 0 0", "81 0 0 0"},
       GWIBF_NODRAG | GWIBF_ACCEPTED},
      {"right press and release",
       0,
       0,
       0,
       0,
       [](auto& t) {
         // One frame with the button down and one with it up. The right button sets no flag and
         // starts no drag.
         t.m_input.Button(1, true), t.FrameAt(kIn);
         t.m_input.Button(1, false), t.FrameAt(kIn);
       },
       {"79 2 2", "80 2 0"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    IconBtnTable<CGWIconBtnCtrl> t;
    t.Make(row.exStyle);
    // Set after Make and before the script, so that the press already meets these flags.
    t.m_btn.m_nFlags = row.flags;
    t.m_owner.m_answer = Answers(row.answer73, row.answer75);
    row.script(t);
    EXPECT_EQ(Plain(t.m_owner.m_notes), row.notes);
    // This also proves that GWIBF_IMAGEOUT is gone after each script, since no row expects it.
    EXPECT_EQ(t.m_btn.m_nFlags, row.flagsAfter);
    EXPECT_FALSE(t.m_btn.IsDragging());
    // Whatever way a script ends, the drag must be over: no capture held and no image left with
    // the UI system.
    EXPECT_EQ(t.Ui().GetCapture(), nullptr);
    EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
    for (const std::string& n : t.m_owner.m_notes) EXPECT_EQ(t.m_owner.m_lastSender, &t.m_btn) << n;
  }
}

TEST(IconBtnCtrl, ImageFollowsTheMouseFromWhereItWasPressed) {
  IconBtnTable<CGWIconBtnCtrl> t;
  t.Make(0);
  // This offset must not enter the image's own offset. Were it added, the values below would be -6
  // and -13 instead of -10 and -15.
  t.m_btn.m_ptIconOffset = {4, 2};
  t.m_btn.m_szIcon = {24, 24};
  t.m_btn.m_dwIconColor = 0xFF112233;
  t.Press(kIn);
  CGWDragIconImage* image = t.m_btn.GetDragImage();
  ASSERT_NE(image, nullptr);
  // The button and the UI system's drag control point to the same image, so both must let go of it
  // when the drag ends.
  EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), image) << "the UI system draws it";
  EXPECT_EQ(image->m_strKind, "DragIcon");
  EXPECT_EQ(t.m_btn.m_nFlags & GWIBF_IMAGEOUT, GWIBF_IMAGEOUT);
  EXPECT_EQ(t.Ui().GetCapture(), &t.m_btn);
  // Pressed at client (10, 15): the image keeps the client origin that far from the cursor.
  EXPECT_EQ(image->m_ptOffset.x, -10);
  EXPECT_EQ(image->m_ptOffset.y, -15);
  EXPECT_EQ(image->m_szIcon.cx, 24);
  EXPECT_EQ(image->m_dwIconSet, 3u);
  EXPECT_EQ(image->m_dwIconId, 17u);
  // The count of 4 comes from Make, by way of SetIconInfo.
  EXPECT_EQ(image->m_nCount, 4);
  EXPECT_EQ(image->m_dwColor, 0xFF112233u);
  EXPECT_EQ(image->m_dwBackColor, 0u);
  t.FrameAt({400, 300});
  t.FrameAt({420, 310});
  // The position is the cursor itself; the offset from the press is kept apart and does not change
  // as the mouse moves.
  EXPECT_EQ(image->m_ptPos.x, 420);
  EXPECT_EQ(image->m_ptPos.y, 310);
  t.Release({420, 310});
  // From here on the test asks the button and no longer uses the image pointer taken above.
  EXPECT_EQ(t.m_btn.GetDragImage(), nullptr);
  EXPECT_EQ(t.m_btn.m_nFlags & GWIBF_IMAGEOUT, 0u);
}

TEST(IconBtnCtrl, HiddenImageIsMadeButNotShown) {
  IconBtnTable<CGWIconBtnCtrl> t;
  t.Make(GWIBS_EX_HIDDENIMAGE);
  t.Press(kIn);
  // The style only keeps the image from the UI system; the button still makes it and holds it
  // during the drag.
  EXPECT_NE(t.m_btn.GetDragImage(), nullptr);
  EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
  t.Release(kIn);
}

TEST(IconBtnCtrl, LostCaptureCancelsTheDragSilently) {
  IconBtnTable<CGWIconBtnCtrl> t;
  t.Make(0);
  t.Press(kIn);
  ASSERT_TRUE(t.m_btn.IsDragging());
  // The notes of the press are dropped, so that the check at the end sees only what the cancelling
  // and the later release send.
  t.m_owner.m_notes.clear();
  t.Ui().ReleaseCapture();
  EXPECT_FALSE(t.m_btn.IsDragging());
  EXPECT_EQ(t.m_btn.GetDragImage(), nullptr);
  EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
  EXPECT_EQ(t.m_btn.m_nFlags & GWIBF_IMAGEOUT, 0u);
  // The real release comes after the drag was cancelled. It must bring neither a drop (76) nor a
  // click (81).
  t.Release(kIn);
  EXPECT_TRUE(t.m_owner.m_notes.empty());
}

TEST(IconBtnCtrl, DoubleClickIsTold) {
  IconBtnTable<CGWIconBtnCtrl> t;
  // This style alone makes the button tell presses only, so no drag or click notes mix with the
  // double click.
  t.Make(GWIBS_EX_NODRAGQUERY);
  t.Press(kIn), t.Release(kIn);
  t.m_input.Button(0, true);
  t.FrameAt(kIn, 16);
  t.Release(kIn);
  // The second press arrives as a press and as a double click.
  const std::vector<std::string> notes = Plain(t.m_owner.m_notes);
  EXPECT_EQ(notes, (std::vector<std::string>{"73 0 0 0", "73 0 0 0", "78 1 0"}));
}

TEST(IconBtnCtrl, StatusIconNeitherTellsPressesNorLifts) {
  IconBtnTable<CGWIconBtnCtrlSt> t;
  t.Make(GWIBS_EX_CLICKDRAG);
  t.Drag(kIn, kIn2, kIn2);
  t.m_input.Button(1, true), t.FrameAt(kIn);
  t.m_input.Button(1, false), t.FrameAt(kIn);
  // The left button says nothing at all, in spite of the click capture style, and of the right
  // button only the release is told.
  EXPECT_EQ(Plain(t.m_owner.m_notes), (std::vector<std::string>{"80 2 0"}));
  EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
  EXPECT_EQ(t.m_btn.m_nFlags, 0u);
}

// ---- drawing ----

class IconBtnDraw : public uitest::UiSceneFixture {
 protected:
  // The base comes first because the icon set is made with its graphics. The button is 64 x 64 so
  // that the 32 x 32 icon leaves room for offsets and labels.
  void SetUp() override {
    UiSceneFixture::SetUp();
    m_icons = std::make_unique<IconSetScope>(&graphics_, kSet);
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_btn.Create(&Ui(), u"Potion", 10, 10, 64, 64, GWS_VISIBLE, 0, &m_owner, nullptr, 5, 0, 0));
    m_btn.SetIconInfo(kSet, 17, 0, u"Potion", 0, 0, 0);
  }
  void TearDown() override {
    // Goes before the base's TearDown, since it was made from the graphics that the base set up.
    m_icons.reset();
    UiSceneFixture::TearDown();
  }
  static constexpr int kSet = 3;
  uitest::NoteOwner m_owner;
  CGWIconBtnCtrl m_btn;
  std::unique_ptr<IconSetScope> m_icons;
};

TEST_F(IconBtnDraw, IconOverlayAndHalfBrightColour) {
  m_btn.m_ptIconOffset = {8, 6};
  m_btn.m_dwIconColor = 0xFF808081;
  m_btn.m_dwOverlayId = 2;
  m_btn.m_nFlags = GWIBF_HALFBRIGHT;
  DrawUi();
  // Client (110, 110) + offset (8, 6); each channel halved with halves rounded up, alpha kept.
  EXPECT_EQ(m_icons->Draws(), (std::vector<std::string>{"icon 17 at 118,116 32x32 FF404041",
                                                        "icon 2 at 118,116 32x32 FF404041"}));
  // The recorder adds to its list, so it is emptied before each drawing that is compared.
  m_icons->Draws().clear();
  m_btn.m_nFlags = 0;
  m_btn.m_dwIconColor = 0x80FF0101;
  // Overlay 0 draws no second icon, just as icon 0 draws nothing at all further down.
  m_btn.m_dwOverlayId = 0;
  m_btn.m_szIcon = {40, 20};
  DrawUi();
  EXPECT_EQ(m_icons->Draws(), (std::vector<std::string>{"icon 17 at 118,116 40x20 80FF0101"}));
  m_icons->Draws().clear();
  m_btn.m_dwIconId = 0;
  DrawUi();
  EXPECT_TRUE(m_icons->Draws().empty()) << "icon 0 is no icon";
}

TEST(IconPainter, HalfBrightTable) {
  const struct {
    uint32_t in, out;
  } rows[] = {{0xFF808081, 0xFF404041}, {0xFFFFFFFF, 0xFF808080}, {0x80010203, 0xC0010102}, {0, 0}};
  // In 0x80010203 the channels 1, 2, 3 become 1, 1, 2, halves rounded up. Alpha is not halved with
  // them: 0xFF and 0 stay as they are, and 0x80 becomes 0xC0.
  for (const auto& row : rows) EXPECT_EQ(CGWIconPainter::HalfBright(row.in), row.out) << std::hex << row.in;
}

TEST_F(IconBtnDraw, CountBoxAtTheLowerRightCorner) {
  m_btn.m_dwCountBackColor = 0xFF00FF00;
  m_btn.m_dwCountColor = 0xFFFF00FF;
  // A count of 0 shows only with the style, and -1 does not show even with it.
  const struct {
    int count;
    uint32_t exStyle;
    bool drawn;
  } rows[] = {{0, 0, false}, {0, GWIBS_EX_ZEROCOUNT, true}, {7, 0, true}, {-1, GWIBS_EX_ZEROCOUNT, false}};
  // The icon rectangle is (110, 110)-(142, 142); one digit is a half-width cell, 8 x 16.
  const RECT box{142 - 8 - 4, 142 - 16 - 4, 142, 142};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    m_btn.m_nCount = row.count;
    m_btn.SetExStyle(row.exStyle);
    const std::vector<uint32_t> frame = DrawUi();
    // 12 x 20 = 240 pixels. Green and text colour together must fill it exactly, so nothing else
    // shows through.
    const int area = (box.right - box.left) * (box.bottom - box.top);
    const int green = FramePicture::Count(frame, box, 0xFF00FF00);
    const int text = FramePicture::Count(frame, box, 0xFFFF00FF);
    if (!row.drawn) {
      EXPECT_EQ(green + text, 0);
      // The checks below need a box that was drawn.
      continue;
    }
    EXPECT_EQ(green + text, area) << "the box is filled and the digit drawn in it";
    EXPECT_GT(text, 8);
    // A strip one pixel wide just left of the box, x 129 and y 121 to 142, which catches a box
    // drawn too large.
    const RECT outside{box.left - 1, box.top - 1, box.left, box.bottom};
    EXPECT_EQ(FramePicture::Count(frame, outside, 0xFF00FF00), 0);
  }
}

TEST_F(IconBtnDraw, LabelAboveOrBelowTheIcon) {
  m_btn.m_ptIconOffset = {0, 20};
  m_btn.m_dwLabelColor = 0xFFFF00FF;
  m_btn.SetLabel(u"Ab");
  // The icon spans y 130 to 162. Two letters of 8 pixels make the label 16 wide, from x 110 to
  // 126.
  const RECT above{110, 130 - kGlyph, 126, 130}, below{110, 164, 126, 164 + 10};
  m_btn.SetExStyle(GWIBS_EX_LABEL);
  std::vector<uint32_t> frame = DrawUi();
  EXPECT_GT(FramePicture::Count(frame, above, 0xFFFF00FF), 8);
  EXPECT_EQ(FramePicture::Count(frame, below, 0xFFFF00FF), 0);
  m_btn.SetExStyle(GWIBS_EX_LABEL | GWIBS_EX_LABELBELOW);
  frame = DrawUi();
  EXPECT_EQ(FramePicture::Count(frame, above, 0xFFFF00FF), 0);
  // Below the icon (bottom 162) from 164 on, cut at the client rectangle's bottom (174).
  EXPECT_GT(FramePicture::Count(frame, below, 0xFFFF00FF), 4);
  EXPECT_EQ(FramePicture::Count(frame, {110, 174, 200, 200}, 0xFFFF00FF), 0);
  // The label text is still set here; only the style decides whether it is drawn.
  m_btn.SetExStyle(0);
  frame = DrawUi();
  EXPECT_EQ(FramePicture::Count(frame, {100, 100, 200, 200}, 0xFFFF00FF), 0) << "no label without the style";
}

TEST_F(IconBtnDraw, OwnerChangesRefusesOrDrawsItself) {
  m_btn.SetExStyle(GWIBS_EX_POSTDRAW);
  m_owner.m_answer = [](uint32_t code, uintptr_t, uintptr_t b, uintptr_t) {
    // The owner writes into the record itself, and the button then draws from it: icon 9 in place
    // of 17.
    if (code == 82) reinterpret_cast<CGWIconBtnDrawInfo*>(b)->iconId = 9;
    return 0;
  };
  DrawUi();
  EXPECT_EQ(m_icons->Draws(), (std::vector<std::string>{"icon 9 at 110,110 32x32 FFFFFFFF"}));
  std::vector<std::string> codes;
  // The first two characters are the code; the addresses behind it are left out.
  for (const std::string& n : m_owner.m_notes) codes.push_back(n.substr(0, 2));
  EXPECT_EQ(codes, (std::vector<std::string>{"82", "83", "84"}));
  for (uint32_t refusing : {82u, 83u}) {
    SCOPED_TRACE(refusing);
    m_icons->Draws().clear();
    m_owner.m_notes.clear();
    m_owner.m_answer = [refusing](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
      // The two notes are refused by different answers: 82 by kRefuse, 83 by 1.
      return code != refusing ? 0 : (code == 82 ? int(kRefuse) : 1);
    };
    DrawUi();
    EXPECT_TRUE(m_icons->Draws().empty());
    // Refusing 82 leaves that note alone; refusing 83 leaves 82 and 83. The closing 84 does not
    // come in either case, though the style is still set.
    EXPECT_EQ(m_owner.m_notes.size(), refusing == 82 ? 1u : 2u) << "nothing after the refusal";
  }
}

TEST_F(IconBtnDraw, ToolTipIsTheWindowTextAndAlwaysClaimed) {
  CGWToolTipCtrl* tip = Ui().GetToolTipCtrl();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(m_btn.OnToolTip(CGWUISystem::kToolTipQuery, 0, &m_btn), 1);
  EXPECT_EQ(m_btn.OnToolTip(CGWUISystem::kToolTipShow, 0, &m_btn), 1);
  EXPECT_EQ(tip->GetInfo().m_strText, u"Potion");
  EXPECT_NE(tip->GetInfo().m_dwStartTime, 0u);
  // Hiding sets the start time back to 0, so a 0 afterwards proves that no new tip was shown.
  tip->Hide();
  m_btn.SetText(u"");
  EXPECT_EQ(m_btn.OnToolTip(CGWUISystem::kToolTipShow, 0, &m_btn), 1);
  EXPECT_EQ(tip->GetInfo().m_dwStartTime, 0u) << "an empty text shows nothing";
  m_btn.SetText(u"Potion");
  // The tip also asks the owner with 82, as drawing does. A refusal keeps the tip away, but the
  // event is still answered with 1.
  m_owner.m_answer = [](uint32_t code, uintptr_t, uintptr_t, uintptr_t) {
    return code == 82 ? int(kRefuse) : 0;
  };
  EXPECT_EQ(m_btn.OnToolTip(CGWUISystem::kToolTipShow, 0, &m_btn), 1);
  EXPECT_EQ(tip->GetInfo().m_dwStartTime, 0u) << "the owner refused the record";
}

}  // namespace
