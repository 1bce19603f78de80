// The slider driven by scripted mouse and wheel through the UI system: what
// its owner is asked and told, in order, and the value after each script.
#include "CGWSliderCtrl.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <functional>
#include <optional>

namespace {

using uitest::UiInputFixture;

// The slider's client area is (110, 110)-(221, 130): track 5-105 in client x, one pixel a value
// for the range 0..100; a point maps to min + trunc((x - 5) * 100 / 100).
constexpr int kOriginX = 110;
// Turns a client x into a screen point. The y of 120 is halfway down the 20-pixel control, so a
// press there lands on it.
POINT At(int clientX) {
  return {kOriginX + clientX, 120};
}

// A fixture that can also be created as a plain object: the empty TestBody makes it concrete, and
// the using lines open the input helpers to the row scripts. The mouse table can then build a new
// UI system for each row.
class SliderTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(uint32_t style = GWS_VISIBLE) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_slider.Create(&Ui(), nullptr, 10, 10, 111, 20, style, 0, &m_owner, nullptr, 5, 0, 0));
    // Set before the answer function is installed, so nothing the setup might send can get into
    // m_log.
    m_slider.SetRange(0, 100);
    // "9 current proposed" and "8 new", each answered as the row says.
    m_owner.m_answer = [this](uint32_t code, uintptr_t a, uintptr_t b, uintptr_t) {
      // The value travels in an unsigned pointer-sized argument; the cast through 32 bits brings
      // negative values back.
      const int value = static_cast<int32_t>(a);
      if (code == GWSLN_CHANGING) {
        // The second argument is the address of the proposed value, so the owner can overwrite it
        // before the slider takes it. The log notes the proposal before m_replace changes it.
        int* proposed = reinterpret_cast<int*>(b);
        m_log.push_back("9 " + std::to_string(value) + " " + std::to_string(*proposed));
        if (m_replace) *proposed = *m_replace;
        return m_refuse ? GW_RESULT_FAIL : 0;
      }
      m_log.push_back("8 " + std::to_string(value));
      return 0;
    };
  }
  // The destructor body runs before the members are destroyed, so the UI system is shut down while
  // the slider and its owner still exist.
  ~SliderTable() override { Ui().Term(); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  uitest::NoteOwner m_owner;
  CGWSliderCtrl m_slider;
  std::vector<std::string> m_log;
  bool m_refuse = false;
  std::optional<int> m_replace;
};

struct Row {
  const char* input;
  std::function<void(SliderTable&)> script;
  std::vector<std::string> log;
  int value;
  bool dragging;
};

TEST(SliderCtrl, MouseAndWheelTable) {
  // A press at client x 55 proposes 0 + (55 - 5) * 100 / 100 = 50, which is why so many logs begin
  // with "9 0 50". Wheel deltas count in notches of 120, and up lowers the value: 120 takes 50 to
  // 49, and 60 is no whole notch. The proposal is already within the range when the owner sees it,
  // as the wheel at the maximum shows.
  const Row rows[] = {
      {"press on the track", [](SliderTable& t) { t.Press(At(55)); }, {"9 0 50", "8 50"}, 50, true},
      {"click without moving sends the value again",
       [](SliderTable& t) { t.Press(At(55)), t.Release(At(55)); },
       {"9 0 50", "8 50", "9 50 50", "8 50"},
       50,
       false},
      {"drag 20 to the right: the thumb's centre rounds to 70",
       [](SliderTable& t) { t.Press(At(55)), t.FrameAt(At(75)), t.Release(At(75)); },
       {"9 0 50", "8 50", "9 50 70", "8 70"},
       70,
       false},
      {"drag past the left end gives the minimum",
       [](SliderTable& t) { t.Press(At(55)), t.FrameAt(At(-10)); },
       {"9 0 50", "8 50", "9 50 0", "8 0"},
       0,
       true},
      {"drag past the right end gives the maximum",
       [](SliderTable& t) { t.Press(At(55)), t.FrameAt(At(300)); },
       {"9 0 50", "8 50", "9 50 100", "8 100"},
       100,
       true},
      {"a move back to the press's x asks nothing",
       [](SliderTable& t) {
         // Only y differs from the press, 125 instead of 120, and a horizontal slider's value does
         // not depend on y.
         t.Press(At(55)), t.FrameAt({At(55).x, 125});
       },
       {"9 0 50", "8 50"},
       50,
       true},
      {"refused at the press: no change, no drag",
       [](SliderTable& t) { t.m_refuse = true, t.Press(At(55)), t.FrameAt(At(80)); },
       {"9 0 50"},
       0,
       false},
      {"the owner changes the proposed value",
       [](SliderTable& t) { t.m_replace = 30, t.Press(At(55)); },
       {"9 0 50", "8 30"},
       30,
       true},
      {"the owner proposes beyond the range: clamped",
       [](SliderTable& t) { t.m_replace = 500, t.Press(At(55)); },
       {"9 0 50", "8 100"},
       100,
       true},
      {"wheel up one notch",
       [](SliderTable& t) { t.m_slider.SetValue(50), t.m_input.Wheel(120), t.FrameAt(At(55)); },
       {"9 50 49", "8 49"},
       49,
       false},
      {"wheel down two notches at the maximum",
       [](SliderTable& t) { t.m_slider.SetValue(100), t.m_input.Wheel(-240), t.FrameAt(At(55)); },
       {"9 100 100", "8 100"},
       100,
       false},
      {"wheel below a notch proposes the same value",
       [](SliderTable& t) { t.m_slider.SetValue(50), t.m_input.Wheel(60), t.FrameAt(At(55)); },
       {"9 50 50", "8 50"},
       50,
       false},
      {"right button", [](SliderTable& t) { t.m_input.Button(1, true), t.FrameAt(At(55)); }, {}, 0, false},
      {"another window holds the capture",
       [](SliderTable& t) { t.Ui().SetCapture(&t.m_owner), t.Press(At(55)); },
       {},
       0,
       false},
      {"no owner: nothing changes",
       [](SliderTable& t) {
         // Without an owner there is nobody to ask, so neither the press nor the wheel may change
         // the value, and no drag begins.
         t.m_slider.SetOwner(nullptr), t.Press(At(55)), t.m_input.Wheel(120), t.FrameAt(At(60));
       },
       {},
       0,
       false},
      {"capture lost ends the drag",
       [](SliderTable& t) { t.Press(At(55)), t.Ui().ReleaseCapture(), t.FrameAt(At(80)); },
       {"9 0 50", "8 50"},
       50,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    SliderTable t;
    t.Make();
    row.script(t);
    EXPECT_EQ(t.m_log, row.log);
    EXPECT_EQ(t.m_slider.GetValue(), row.value);
    EXPECT_EQ(t.m_slider.IsDragging(), row.dragging);
    // The slider holds the mouse capture exactly as long as it is dragging; each row checks that
    // the two agree.
    EXPECT_EQ(t.Ui().GetCapture() == &t.m_slider, row.dragging);
  }
}

class SliderCtrlTest : public SliderTable {};

TEST_F(SliderCtrlTest, HorizontalWithItsTrackAndThumbLaidOutFromTheRange) {
  Make(GWS_VISIBLE | GWS_VSCROLL);
  EXPECT_EQ(m_slider.GetControlType(), 8);
  // Make passed a scroll style on purpose: the slider drops both scroll bits, whatever it is
  // created with.
  EXPECT_FALSE(m_slider.GetStyle() & (GWS_VSCROLL | GWS_HSCROLL));
  const struct {
    int min, max, set, value, thumbLeft;
  } rows[] = {
      {0, 100, 50, 50, 50},     // one pixel a value
      {0, 100, 130, 100, 100},  // clamped
      {0, 200, 25, 25, 12},     // half a pixel a value, truncated
      {10, 20, 15, 15, 50},     // ten pixels a value from the minimum
      {-50, 50, -60, -50, 0},
  };
  for (const auto& row : rows) {
    // The range has to come before the value, since SetValue clamps to the range in force. The
    // thumb's left is then (value - min) * 100 / (max - min): 25 in 0..200 gives 12.5, cut to 12.
    m_slider.SetRange(row.min, row.max);
    m_slider.SetValue(row.set);
    EXPECT_EQ(m_slider.GetValue(), row.value) << row.set;
    EXPECT_EQ(m_slider.ThumbRect().left, row.thumbLeft) << row.set;
    // The thumb is 11 pixels wide, so its centre is 5 right of its left edge. That matches the
    // track's start at 5: at the minimum the centre sits on the track's first pixel.
    EXPECT_EQ(m_slider.ThumbRect().right - m_slider.ThumbRect().left, 11);
  }
  // With min equal to max, nothing happens.
  m_slider.SetRange(7, 7);
  m_slider.SetValue(3);
  // -50 is left from the last row. Under that row's range 3 would have been accepted, so the empty
  // range 7..7 is in force and SetValue leaves the value alone, without clamping it to 7.
  EXPECT_EQ(m_slider.GetValue(), -50);
  // The track follows the width: 5 pixels in from the left, 6 from the right.
  EXPECT_EQ(m_slider.TrackRect().left, 5);
  EXPECT_EQ(m_slider.TrackRect().right, 105);
  m_slider.SetSize(211, 20);
  // 211 - 6 = 205: the track is laid out again by SetSize itself, with no further call.
  EXPECT_EQ(m_slider.TrackRect().right, 205);
  EXPECT_EQ(m_slider.TrackRect().bottom, 20);
}

}  // namespace
