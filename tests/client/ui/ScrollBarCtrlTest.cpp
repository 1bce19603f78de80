// The scroll bar driven by scripted mouse and wheel through the UI system:
// the position notifications its owner receives, the part held, the layout.
#include "CGWImageSrcManager.h"
#include "CGWScrollBarCtrl.h"
#include "UiInputFixture.h"

#include <functional>

namespace {

using uitest::UiInputFixture;

// Scripted input reaches a scroll bar through the UI system, and the bar reports to its parent,
// which writes each command down as a line of text. The table test plays one script per row on a
// fresh owner and bar, then compares the whole list of notes, the position and the part still
// held. The remaining tests call the bar directly to check its rectangles, its behaviour without a
// range and the images it registers.
class NoteOwner : public CGWBase {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase*) override {
    m_notes.push_back(std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                      std::to_string(c));
    return 0;
  }
  std::vector<std::string> m_notes;
};

// The owner's client area starts at (100, 100); the vertical bar covers (110, 110)-(126, 226):
// arrows 0-16 and 100-116, track 16-100 (client y). Range 0..100, page 10, position 50:
// thumb length 84 - 84 * 100 / 110 = 8, offset 50 * 76 / 100 = 38, so the thumb is 54-62.
constexpr POINT kArrowUp{118, 118};
constexpr POINT kArrowDown{118, 215};
constexpr POINT kTrackAbove{118, 140};
constexpr POINT kTrackBelow{118, 190};
constexpr POINT kThumb{118, 168};
constexpr POINT kAway{300, 300};

// The empty TestBody makes the class concrete, so a test can create one as a plain local, as often
// as it likes. Google Test calls neither SetUp nor TearDown on such an object; Make and the
// destructor do that work.
class ScrollBarTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(uint32_t style = GWS_VISIBLE | GWS_VSCROLL, int w = 16, int h = 116) {
    ASSERT_TRUE(
        m_owner.Create(&Ui(), nullptr, 100, 100, 300, 200, GWS_VISIBLE, 0, Desktop(), nullptr, 0, 0, 0));
    ASSERT_TRUE(m_bar.Create(&Ui(), nullptr, 10, 10, w, h, style, 0, &m_owner, nullptr, 0x1000, 0, 0));
    // The range goes first because SetPos clamps to it; the 50 set last has to fall inside 0..100.
    m_bar.SetRange(0, 100);
    m_bar.SetPage(10);
    m_bar.SetPos(50);
  }
  // The destructor body runs before the members are destroyed, so the UI system is shut down while
  // the bar and its owner still exist.
  ~ScrollBarTable() override { Ui().Term(); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  NoteOwner m_owner;
  CGWScrollBarCtrl m_bar;
};

std::string Str(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// Must match the text NoteOwner writes: Moved(49, 1) is "7 49 0 1". The part is 1 or 2 for the
// arrows, 3 or 4 for the track, and 0 for thumb drags and the wheel.
std::string Moved(int pos, int part) {
  return "7 " + std::to_string(pos) + " 0 " + std::to_string(part);
}

struct Row {
  const char* input;
  std::function<void(ScrollBarTable&)> script;
  // Compared as a whole, so an extra, missing or reordered note fails the row.
  std::vector<std::string> notes;
  int pos;
  int part;
};

TEST(ScrollBarCtrl, MouseAndWheelTable) {
  using P = CGWScrollBarCtrl;
  const Row rows[] = {
      {"press up arrow", [](ScrollBarTable& t) { t.Press(kArrowUp); }, {Moved(49, 1)}, 49, P::kArrowFirst},
      {"click up arrow",
       [](ScrollBarTable& t) { t.Press(kArrowUp), t.Release(kArrowUp); },
       {Moved(49, 1)},
       49,
       P::kNone},
      {"press down arrow", [](ScrollBarTable& t) { t.Press(kArrowDown); }, {Moved(51, 2)}, 51, P::kArrowLast},
      {"press track above the thumb",
       [](ScrollBarTable& t) { t.Press(kTrackAbove); },
       {Moved(40, 3)},
       40,
       P::kTrackBefore},
      {"press track below the thumb",
       [](ScrollBarTable& t) { t.Press(kTrackBelow); },
       {Moved(60, 4)},
       60,
       P::kTrackAfter},
      {"press beside the thumb of a wider bar",
       [](ScrollBarTable& t) {
         // Client point (20, 58) is level with the thumb at 54-62 but right of its 16 columns, so
         // nothing is held.
         t.m_bar.SetSize(24, 116), t.Press({130, 168});
       },
       {},
       50,
       P::kNone},
      {"press the thumb", [](ScrollBarTable& t) { t.Press(kThumb); }, {}, 50, P::kThumb},
      {"drag the thumb past the end",
       [](ScrollBarTable& t) {
         // 92 pixels down, where only 76 - 38 = 38 remain: the position stops at 100, and the
         // thumb stays held with the mouse below the bar.
         t.Press(kThumb), t.FrameAt({118, 260});
       },
       {Moved(100, 0)},
       100,
       P::kThumb},
      {"drag the thumb up 19 of 76",
       [](ScrollBarTable& t) {
         // The offset drops from 38 to 19, and 19 * 100 / 76 = 25 exactly.
         t.Press(kThumb), t.FrameAt({118, 149});
       },
       {Moved(25, 0)},
       25,
       P::kThumb},
      {"drag the thumb up 20: 18 * 100 / 76 rounds to 24",
       [](ScrollBarTable& t) {
         t.Press(kThumb), t.FrameAt({118, 148});
       },
       {Moved(24, 0)},
       24,
       P::kThumb},
      {"arrow held 400 ms",
       [](ScrollBarTable& t) {
         t.Press(kArrowUp);
         for (int i = 0; i < 4; ++i) t.FrameAt(kArrowUp, 100);
       },
       {Moved(49, 1)},
       49,
       P::kArrowFirst},
      {"arrow held 500 ms, then 100 ms",
       [](ScrollBarTable& t) {
         t.Press(kArrowUp);
         // The first repeat comes at 500 ms and the next 100 ms later, so six frames add two steps
         // to that of the press.
         for (int i = 0; i < 6; ++i) t.FrameAt(kArrowUp, 100);
       },
       {Moved(49, 1), Moved(48, 1), Moved(47, 1)},
       47,
       P::kArrowFirst},
      {"arrow left and re-entered keeps the phase",
       [](ScrollBarTable& t) {
         // The 2000 ms away add no steps, and on return the next step needs only 100 ms, not a new
         // 500 ms wait.
         t.Press(kArrowUp), t.FrameAt(kArrowUp, 500), t.FrameAt(kAway, 2000), t.FrameAt(kArrowUp, 100);
       },
       {Moved(49, 1), Moved(48, 1), Moved(47, 1)},
       47,
       P::kArrowFirst},
      {"arrow held outside",
       [](ScrollBarTable& t) { t.Press(kArrowUp), t.FrameAt(kAway, 2000); },
       {Moved(49, 1)},
       49,
       P::kArrowFirstOut},
      {"frame 1000 ms late",
       [](ScrollBarTable& t) {
         // One long frame makes up all its repeats: 1000 / 100 = 10 separate notes, 53 to 62.
         t.Press(kArrowDown), t.FrameAt(kArrowDown, 500), t.FrameAt(kArrowDown, 1000);
       },
       {Moved(51, 2), Moved(52, 2), Moved(53, 2), Moved(54, 2), Moved(55, 2), Moved(56, 2), Moved(57, 2),
        Moved(58, 2), Moved(59, 2), Moved(60, 2), Moved(61, 2), Moved(62, 2)},
       62,
       P::kArrowLast},
      {"wheel +120",
       [](ScrollBarTable& t) { t.m_input.Wheel(120), t.FrameAt(kTrackAbove); },
       {Moved(49, 0)},
       49,
       P::kNone},
      {"wheel -240",
       [](ScrollBarTable& t) { t.m_input.Wheel(-240), t.FrameAt(kTrackAbove); },
       {Moved(51, 0)},
       51,
       P::kNone},
      {"wheel +60", [](ScrollBarTable& t) { t.m_input.Wheel(60), t.FrameAt(kTrackAbove); }, {}, 50, P::kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // A new fixture per row keeps a button left down by one script from reaching the next.
    ScrollBarTable t;
    t.Make();
    row.script(t);
    EXPECT_EQ(t.m_owner.m_notes, row.notes);
    EXPECT_EQ(t.m_bar.GetPos(), row.pos);
    EXPECT_EQ(t.m_bar.GetPart(), row.part);
  }
}

TEST(ScrollBarCtrl, LayoutFollowsRangePageAndPosition) {
  ScrollBarTable t;
  t.Make();
  EXPECT_EQ(Str(t.m_bar.ArrowFirstRect()), "0,0,16,16");
  EXPECT_EQ(Str(t.m_bar.ArrowLastRect()), "0,100,16,116");
  EXPECT_EQ(Str(t.m_bar.ThumbRect()), "0,54,16,62");
  t.m_bar.SetRange(0, 10);  // not clamped by the range
  EXPECT_EQ(t.m_bar.GetPos(), 50);
  // Setting the same value again is what applies the new limit, giving 10.
  t.m_bar.SetPos(50);
  EXPECT_EQ(t.m_bar.GetPos(), 10);
  // Two 16-pixel arrows need 32, so a height of 20 is split into 10 and 10.
  t.m_bar.SetSize(16, 20);  // short bar: arrows of half the height
  EXPECT_EQ(Str(t.m_bar.ArrowFirstRect()), "0,0,16,10");
  EXPECT_EQ(Str(t.m_bar.ArrowLastRect()), "0,10,16,20");
}

TEST(ScrollBarCtrl, HorizontalArrowsAreSquaresOfTheHeight) {
  ScrollBarTable t;
  t.Make(GWS_VISIBLE | GWS_HSCROLL, 116, 16);
  EXPECT_EQ(Str(t.m_bar.ArrowFirstRect()), "0,0,16,16");
  EXPECT_EQ(Str(t.m_bar.ArrowLastRect()), "100,0,116,16");
  EXPECT_EQ(t.m_bar.ThumbRect().left, 16 + 38);
  EXPECT_EQ(t.m_bar.ThumbRect().right, 16 + 38 + 8);
}

TEST(ScrollBarCtrl, WithoutRangeClicksAreTakenAndTheWheelPasses) {
  ScrollBarTable t;
  t.Make();
  // Unlike the change to 0..10 in the layout test, an empty range resets the position at once.
  t.m_bar.SetRange(0, 0);
  EXPECT_EQ(t.m_bar.GetPos(), 0);
  t.Press(kArrowUp);
  EXPECT_EQ(t.m_bar.GetPart(), CGWScrollBarCtrl::kNone);
  // Called directly because the return value matters here: unhandled, the turn can go to another
  // window.
  EXPECT_EQ(t.m_bar.OnMouseWheel(0, 0, 0, 120), GW_RESULT_UNHANDLED);
  EXPECT_TRUE(t.m_owner.m_notes.empty());
}

TEST(ScrollBarImages, EveryBarRegistersItsPiecesOfTheUiTexture) {
  // {id, left, top, right, bottom} of "ui\\image\\ui_003.tga"; no image 47.
  const int pieces[][5] = {
      {37, 16, 272, 32, 288}, {38, 32, 272, 48, 288}, {39, 16, 288, 32, 304}, {40, 32, 288, 48, 304},
      {41, 40, 336, 56, 344}, {42, 40, 344, 56, 352}, {43, 40, 352, 56, 360}, {44, 16, 336, 32, 344},
      {45, 16, 344, 32, 352}, {46, 16, 352, 32, 360}, {48, 48, 272, 64, 288}, {49, 64, 272, 80, 288},
      {50, 48, 288, 64, 304}, {51, 64, 288, 80, 304}, {52, 64, 312, 72, 328}, {53, 56, 312, 64, 328},
      {54, 48, 312, 56, 328}, {55, 64, 312, 80, 328},
  };
  ScrollBarTable t;
  t.Make();
  CGWImageSrcManager* src = t.m_bar.GetImageSrc();
  for (const auto& p : pieces) {
    SCOPED_TRACE(p[0]);
    const CGWImageInfo* info = src->GetImageInfo(uint32_t(p[0]));
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->m_szFile, "ui\\image\\ui_003.tga");
    EXPECT_EQ(Str(info->m_rcSrc), Str({p[1], p[2], p[3], p[4]}));
    EXPECT_EQ(info->m_fScale, 1.0f);
    EXPECT_EQ(info->m_dwColor, 0xFFFFFFFFu);
    EXPECT_EQ(info->m_dwColorKey, 0u);
    EXPECT_TRUE(info->m_bSmoothAlpha);
  }
  // 47 is the gap within the ids, 36 and 56 the neighbours on either side, so the bar must
  // register none of them.
  EXPECT_FALSE(src->HasImage(47));
  EXPECT_FALSE(src->HasImage(36));
  EXPECT_FALSE(src->HasImage(56));
}

}  // namespace
