// The push button driven by scripted mouse and keys through the UI system:
// the notifications its owner receives, in order, and its press state.
#include "CGWButtonCtrl.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <dinput.h>

#include <functional>

namespace {

using uitest::UiInputFixture;

// Writes every notification as "code a b c" and answers the wheel as told.
class NotifyOwner : public CGWBase {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    // The note is written before the callback runs, so a callback that destroys the sender still
    // leaves its note. The first value goes through int32_t so that a wheel step shows as -1 and
    // not as a large unsigned number.
    m_notes.push_back(std::to_string(code) + " " + std::to_string(static_cast<int32_t>(a)) + " " +
                      std::to_string(b) + " " + std::to_string(c));
    if (m_onNote) m_onNote(sender);
    return code == GWBN_WHEEL ? m_wheelAnswer : 0;
  }
  std::vector<std::string> m_notes;
  int m_wheelAnswer = 0;
  std::function<void(CGWBase*)> m_onNote;
};

// The expected notes spell this id out: a click reads "4 7 0 0", so changing it here means
// changing those strings.
constexpr uint32_t kCtrlID = 7;
// The owner's client area starts at (100, 100); the button covers (110, 110)-(190, 130).
constexpr POINT kIn{120, 120};
constexpr POINT kOut{300, 300};

class ButtonCtrlTest : public UiInputFixture {
 protected:
  void Make(uint32_t exStyle, uint32_t style = GWS_VISIBLE) {
    ASSERT_TRUE(
        m_owner.Create(&Ui(), nullptr, 100, 100, 300, 200, GWS_VISIBLE, 0, Desktop(), nullptr, 0, 0, 0));
    ASSERT_TRUE(
        m_button.Create(&Ui(), u"OK", 10, 10, 80, 20, style, exStyle, &m_owner, nullptr, kCtrlID, 0, 0));
  }
  // Press and release each get a frame of their own, so the UI sees both changes.
  void Enter() {
    m_input.Key(DIK_RETURN, true);
    Frame();
    m_input.Key(DIK_RETURN, false);
    Frame();
  }
  std::vector<std::string> Clicks(int n) { return std::vector<std::string>(n, "4 7 0 0"); }
  // Members are destroyed after this body runs, so the UI is ended while the owner and the button
  // still exist.
  ~ButtonCtrlTest() override { Ui().Term(); }

  NotifyOwner m_owner;
  CGWButtonCtrl m_button;
};

// Lets a table row build a fixture by hand. TestBody is pure virtual in gtest and needs a body
// here, and the using lines make protected members public for the lambdas. gtest runs no SetUp or
// TearDown on such an object, so Make and the destructor do the work.
class ButtonCtrlTable : public ButtonCtrlTest {
 public:
  void TestBody() override {}
  using ButtonCtrlTest::Enter;
  using ButtonCtrlTest::m_button;
  using ButtonCtrlTest::m_owner;
  using ButtonCtrlTest::Make;
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;
  CGWUISystem& UiSystem() { return Ui(); }
};

struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<void(ButtonCtrlTable&)> script;
  std::vector<std::string> notes;
  int state;
};

void RunRow(const Row& row) {
  SCOPED_TRACE(row.input);
  ButtonCtrlTable t;
  t.Make(row.exStyle);
  row.script(t);
  EXPECT_EQ(t.m_owner.m_notes, row.notes);
  EXPECT_EQ(t.m_button.GetState(), row.state);
  // Both pressed states hold the capture, even with the pointer outside, so a release out there
  // still ends the press. The button's own flag and the UI's capture must agree.
  EXPECT_EQ(t.m_button.IsCaptured(), row.state != CGWButtonCtrl::kUp);
  EXPECT_EQ(t.UiSystem().GetCapture() == &t.m_button, row.state != CGWButtonCtrl::kUp);
}

const std::vector<std::string> kNone;
const std::string kClick = "4 7 0 0";

TEST(ButtonCtrl, MouseAndKeysTable) {
  const Row rows[] = {
      {"press inside", 0, [](ButtonCtrlTable& t) { t.Press(kIn); }, kNone, CGWButtonCtrl::kPressedIn},
      {"press, release inside", 0, [](ButtonCtrlTable& t) { t.Press(kIn), t.Release(kIn); }, {kClick}, 0},
      {"press, move out", 0, [](ButtonCtrlTable& t) { t.Press(kIn), t.FrameAt(kOut); }, kNone,
       CGWButtonCtrl::kPressedOut},
      {"press, move out, release outside", 0,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.FrameAt(kOut), t.Release(kOut); }, kNone, 0},
      {"press, out, back in, release",
       0,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.FrameAt(kOut), t.FrameAt(kIn), t.Release(kIn); },
       {kClick},
       0},
      {"right click", 0,
       [](ButtonCtrlTable& t) {
         t.m_input.Button(1, true), t.FrameAt(kIn), t.m_input.Button(1, false), t.FrameAt(kIn);
       },
       kNone, 0},
      {"right button down during a left press", 0,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.m_input.Button(1, true), t.FrameAt(kIn); }, kNone,
       CGWButtonCtrl::kPressedIn},
      {"wheel +240", 0, [](ButtonCtrlTable& t) { t.m_input.Wheel(240), t.FrameAt(kIn); }, {"5 -1 10 10"}, 0},
      {"wheel -120",
       0,
       [](ButtonCtrlTable& t) {
         // The position is relative to the button: (150, 125) less its corner (110, 110) gives 40
         // 15. The step has the opposite sign to the wheel and does not grow with it: +240 gives
         // -1, -120 gives 1, and +60 gives 0.
         t.m_input.Wheel(-120), t.FrameAt({150, 125});
       },
       {"5 1 40 15"},
       0},
      {"wheel +60", 0, [](ButtonCtrlTable& t) { t.m_input.Wheel(60), t.FrameAt(kIn); }, {"5 0 10 10"}, 0},
      {"ENTER with the focus",
       0,
       [](ButtonCtrlTable& t) { t.UiSystem().SetFocus(&t.m_button), t.Enter(); },
       {kClick},
       0},
      {"ENTER while the owner has the focus", 0,
       [](ButtonCtrlTable& t) { t.UiSystem().SetFocus(&t.m_owner), t.Enter(); }, kNone, 0},
      {"disabled, then press and release", 0,
       [](ButtonCtrlTable& t) { t.m_button.EnableWindow(false), t.Press(kIn), t.Release(kIn); }, kNone, 0},
      {"disabled while pressed, then release", 0,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.m_button.EnableWindow(false), t.Release(kIn); }, kNone, 0},
      {"disabled with the focus, ENTER", 0,
       [](ButtonCtrlTable& t) {
         t.UiSystem().SetFocus(&t.m_button), t.m_button.EnableWindow(false), t.Enter();
       },
       kNone, 0},
      // Auto-repeat: delay 500 ms, interval 100 ms, counted from the press.
      {"repeat: held 400 ms", GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) {
         t.Press(kIn);
         for (int i = 0; i < 4; ++i) t.FrameAt(kIn, 100);
       },
       kNone, CGWButtonCtrl::kPressedIn},
      {"repeat: held 500 ms, then 3 x 100 ms, released", GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) {
         t.Press(kIn);
         // Eight frames of 100 ms: the delay is up at 500, then 600, 700 and 800 follow, which
         // makes four clicks, and the release inside adds a fifth. In the next two rows the click
         // at 500 ms is followed by one late frame: 1000 ms owes 10 more, 11 in total, while 20000
         // ms owes 200 but posts 100, 101 in total.
         for (int i = 0; i < 5 + 3; ++i) t.FrameAt(kIn, 100);
         t.Release(kIn);
       },
       std::vector<std::string>(5, kClick), 0},
      {"repeat: a frame 1000 ms late after the delay", GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.FrameAt(kIn, 500), t.FrameAt(kIn, 1000); },
       std::vector<std::string>(11, kClick), CGWButtonCtrl::kPressedIn},
      {"repeat: 200 due at once post 100", GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.FrameAt(kIn, 500), t.FrameAt(kIn, 20000); },
       std::vector<std::string>(101, kClick), CGWButtonCtrl::kPressedIn},
      {"repeat: held outside gathers nothing", GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) {
         t.Press(kIn), t.FrameAt(kOut, 100), t.FrameAt(kOut, 2000);
         t.FrameAt(kIn, 50), t.FrameAt(kIn, 400);  // 450 ms inside: below the delay
       },
       kNone, CGWButtonCtrl::kPressedIn},
      {"repeat: back inside counts the delay anew",
       GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) {
         // The 2000 ms outside count for nothing; 50 + 450 ms inside reach the delay of 500
         // exactly, which gives one click.
         t.Press(kIn), t.FrameAt(kOut, 2000), t.FrameAt(kIn, 50), t.FrameAt(kIn, 450);
       },
       {kClick},
       CGWButtonCtrl::kPressedIn},
      {"repeat: released outside",
       GWBS_EX_AUTOREPEAT,
       [](ButtonCtrlTable& t) { t.Press(kIn), t.FrameAt(kIn, 500), t.FrameAt(kOut, 100), t.Release(kOut); },
       {kClick},
       0},
  };
  for (const Row& row : rows) RunRow(row);
}

TEST_F(ButtonCtrlTest, ReleaseWithoutAnOwnerPostsNothingAndEndsThePress) {
  ASSERT_TRUE(
      m_button.Create(&Ui(), u"OK", 110, 110, 80, 20, GWS_VISIBLE, 0, Desktop(), nullptr, kCtrlID, 0, 0));
  // The button was created on the desktop at the same screen place as in Make, so kIn still hits
  // it without the owner.
  m_button.SetOwner(nullptr);
  Press(kIn);
  Release(kIn);
  EXPECT_EQ(m_button.GetState(), CGWButtonCtrl::kUp);
  EXPECT_EQ(Ui().GetCapture(), nullptr);
}

TEST_F(ButtonCtrlTest, PressWhileAnotherWindowHoldsTheCaptureLeavesTheButtonUp) {
  Make(0);
  Ui().SetCapture(&m_owner);
  Press(kIn);
  EXPECT_EQ(m_button.GetState(), CGWButtonCtrl::kUp);
  EXPECT_EQ(Ui().GetCapture(), &m_owner);
}

TEST_F(ButtonCtrlTest, CaptureLostDropsThePressWithoutAClick) {
  Make(0);
  Press(kIn);
  m_input.Step();
  Ui().ProcessInput(m_input.Mapper(), true, 0);  // blocked input releases the capture
  EXPECT_EQ(m_button.GetState(), CGWButtonCtrl::kUp);
  EXPECT_FALSE(m_button.IsCaptured());
  // The press was dropped with the capture, so this release inside the button must not count as a
  // click.
  Release(kIn);
  EXPECT_TRUE(m_owner.m_notes.empty());
}

TEST_F(ButtonCtrlTest, WheelTakenByTheOwnerIsHandledOtherwiseTheBaseRuns) {
  Make(0);
  // The owner is told in both calls. Its answer 0 leaves the wheel unhandled, while GW_RESULT_FAIL
  // counts as taken.
  EXPECT_EQ(m_button.OnMouseWheel(0, 1, 2, 120), GW_RESULT_UNHANDLED);
  m_owner.m_wheelAnswer = GW_RESULT_FAIL;
  EXPECT_EQ(m_button.OnMouseWheel(0, 1, 2, 120), GW_RESULT_HANDLED);
  EXPECT_EQ(m_owner.m_notes, (std::vector<std::string>{"5 -1 1 2", "5 -1 1 2"}));
}

TEST_F(ButtonCtrlTest, RepeatBurstStopsWhenTheOwnerDestroysTheButton) {
  Make(GWBS_EX_AUTOREPEAT);
  // The first click already marks the button for destruction, so the repeats still due in the same
  // frame must be dropped: one note instead of a burst.
  m_owner.m_onNote = [this](CGWBase* sender) { Ui().DestroyWindowLater(sender); };
  Press(kIn);
  FrameAt(kIn, 1500);  // three delays due at once
  EXPECT_EQ(m_owner.m_notes, Clicks(1));
}

TEST_F(ButtonCtrlTest, IsAButtonAndKeysOtherThanEnterPassOn) {
  Make(0);
  EXPECT_EQ(m_button.GetControlType(), 1);
  Ui().SetFocus(&m_button);
  EXPECT_EQ(m_button.OnKeyDown(4, 0), 0);  // Esc
  EXPECT_TRUE(m_owner.m_notes.empty());
}

TEST_F(ButtonCtrlTest, OwnerDrawnButtonPassesItsContextAndItselfWhole) {
  uitest::NoteOwner owner;
  ASSERT_TRUE(owner.CreateOn(Ui()));
  ASSERT_TRUE(m_button.Create(&Ui(), u"OK", 10, 10, 80, 20, GWS_VISIBLE | 0x2000000, 0, &owner, nullptr,
                              kCtrlID, 0, 0));
  // Not a real address: the test compares the value and does not read through it. Cut to 32 bits
  // it would be 0xdeadbeef and the comparison would fail.
  const uintptr_t context = uintptr_t{0x7ff0deadbeef};  // above 32 bits
  std::vector<uintptr_t> values;
  owner.m_answer = [&](uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
    values = {code, a, b, c};
    return 0;
  };
  EXPECT_EQ(m_button.OnDraw(reinterpret_cast<CGWDrawContext*>(context), 6), GW_RESULT_HANDLED);
  EXPECT_EQ(values,
            (std::vector<uintptr_t>{GWBN_OWNERDRAW, context, 6, reinterpret_cast<uintptr_t>(&m_button)}));
  // The owner is a local and dies before the fixture's destructor runs, so the UI has to end here
  // first.
  Ui().Term();
}

}  // namespace
