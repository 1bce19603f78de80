// The radio button driven by scripted mouse through the UI system: the clicks
// its owner is told of and the state after each script.
#include "CGWRadioButtonCtrl.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <functional>

namespace {

using uitest::NoteOwner;
using uitest::UiInputFixture;

// The button's client area is (110, 110)-(190, 126).
constexpr POINT kIn{150, 118};
// Right and bottom limits are exclusive, so x 189 and y 125 are the last inside and x 190 is the
// first outside.
constexpr POINT kLastIn{189, 125};
constexpr POINT kPastRight{190, 118};

// A fixture used as a plain local object, so each table row starts with a new UI, owner and
// button. The framework doesn't run it, which is why TestBody is empty and the set-up is the
// explicit call to Make.
class RadioTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(uint32_t exStyle) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_radio.Create(&Ui(), u"Left", 10, 10, 80, 16, GWS_VISIBLE, exStyle, &m_owner, nullptr, 9, 0, 0));
  }
  void ClickAt(POINT down, POINT up) { Press(down), Release(up); }
  // The destructor body runs before the members are destroyed, so the UI ends while the owner and
  // the button still exist.
  ~RadioTable() override { Ui().Term(); }
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  NoteOwner m_owner;
  CGWRadioButtonCtrl m_radio;
};

// A note such as "4 9 1 0" holds the notification code 4, the button's id 9 from Make, the state
// after the click, and 0.
struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<void(RadioTable&)> script;
  std::vector<std::string> notes;
  int check;
};

TEST(RadioButtonCtrl, MouseTable) {
  const uint32_t kAuto = GWRBS_EX_AUTOCHECK;
  // Without GWRBS_EX_AUTOCHECK a click is still reported but leaves the state to the owner. A
  // press counts as a click only if the button gets the capture, keeps it, and sees the release
  // inside its area.
  const Row rows[] = {
      {"auto: click turns on", kAuto, [](RadioTable& t) { t.ClickAt(kIn, kIn); }, {"4 9 1 0"}, 1},
      {"auto: two clicks return to off",
       kAuto,
       [](RadioTable& t) { t.ClickAt(kIn, kIn), t.ClickAt(kIn, kIn); },
       {"4 9 1 0", "4 9 0 0"},
       0},
      {"manual: the state the owner set is reported unchanged",
       0,
       [](RadioTable& t) { t.m_radio.SetCheck(1), t.ClickAt(kIn, kIn); },
       {"4 9 1 0"},
       1},
      {"manual: off stays off", 0, [](RadioTable& t) { t.ClickAt(kIn, kIn); }, {"4 9 0 0"}, 0},
      {"release at the last pixel inside",
       kAuto,
       [](RadioTable& t) { t.ClickAt(kIn, kLastIn); },
       {"4 9 1 0"},
       1},
      {"release one pixel right of the button",
       kAuto,
       [](RadioTable& t) { t.ClickAt(kIn, kPastRight); },
       {},
       0},
      {"another window holds the capture",
       kAuto,
       [](RadioTable& t) { t.Ui().SetCapture(&t.m_owner), t.ClickAt(kIn, kIn); },
       {},
       0},
      {"capture taken away while pressed turns it off",
       kAuto,
       [](RadioTable& t) {
         // Starts checked, since otherwise the switch to off could not be seen.
         t.m_radio.SetCheck(1);
         t.Press(kIn);
         t.Ui().ReleaseCapture();
         // The release lies inside the button, yet no click is reported, because the press ended
         // with the capture.
         t.Release(kIn);
       },
       {},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    RadioTable t;
    t.Make(row.exStyle);
    row.script(t);
    EXPECT_EQ(t.m_owner.m_notes, row.notes);
    EXPECT_EQ(t.m_radio.GetCheck(), row.check);
    // Holds for each row, including the one where the owner had the capture from the start.
    EXPECT_FALSE(t.m_radio.IsCaptured());
  }
}

}  // namespace
