// The two status displays drawn on the software device: the box's HP and TP
// gauges from the UI's gauge pieces and its experience strip from its skin,
// the bar's three strips and its fill, danger, gain and lost parts from its
// skin, and the texts of both (recorded by a cell font) where their rules
// place them, in their colours.
#include "../ui/CellFont.h"
#include "../ui/UiSceneFixture.h"
#include "CGWStatusInfo_TypeBar.h"
#include "CGWStatusInfo_TypeBox.h"
#include "SkinFileWriter.h"
#include "UiTextureSet.h"

#include <CGWImageSrcManager.h>

#include <string>
#include <vector>

namespace {

using zorvtest::UiImageColour;

// Skin image ids and the test piece each is drawn from.
constexpr struct {
  const char* name;
  uint32_t id;
  // Index into a sheet of 24-pixel cells, sixteen to a row. SetUp turns it into the 16 x 16 source
  // rectangle inside the cell, so piece 150 (column 6, row 9) starts at (148, 220).
  int piece;
} kSkin[] = {
    {"GW_IMG_EXP_BK", 10005, 150},    {"GW_IMG_HP_FRONT", 10002, 151},   {"GW_IMG_TP_FRONT", 10004, 152},
    {"GW_IMG_EXP_FRONT", 10006, 153}, {"GW_IMG_BAR_DANGER", 10007, 154}, {"GW_IMG_HP_UP", 10008, 155},
    {"GW_IMG_TP_UP", 10009, 156},     {"GW_IMG_DANGER_UP", 10010, 157},  {"GW_IMG_LEADER_MARK", 10011, 158},
};

// Gives the colour expected where the image with this id is painted. An id missing from kSkin
// yields 0, so an image used in an expectation needs a row in the table.
uint32_t SkinColour(uint32_t id) {
  for (const auto& part : kSkin)
    if (part.id == id) return UiImageColour(part.piece);
  return 0;
}

class StatusDisplayDraw : public uitest::UiSceneFixture {
 protected:
  // The skin file has to be written before a test calls Make, since the bar and the box load their
  // images from it there. The raw font pointers are kept beside the manager's references so that
  // the tests can read what each font recorded.
  void SetUp() override {
    UiSceneFixture::SetUp();
    std::vector<zorvtest::SkinPartRow> rows;
    for (const auto& part : kSkin)
      rows.push_back({part.name,
                      "UI\\image\\test_pieces.tga",
                      {(part.piece % 16) * 24 + 4, (part.piece / 16) * 24 + 4, 16, 16}});
    m_Folder.Write("data/ui/statusinfobox.bcv", zorvtest::BuildSkinFile(rows));
    for (uint32_t id : {23u, 24u, 25u, 26u, 27u, 29u}) {
      auto* font = new uitest::CellFont;
      fonts[id] = font;
      m_Fonts->AddFont(id, qvk::TNref_ptr<qvk::CNFont>(font));
    }
  }
  // Goes in three passes over the windows: all are destroyed, then their textures are cleared, and
  // only then are the objects deleted, because the second pass still calls into them. The base
  // fixture is torn down last, after the windows have let go of their textures.
  void TearDown() override {
    for (CGWBase* w : made) w->DestroyWindow();
    for (CGWBase* w : made) w->GetImageSrc()->ClearTextures();
    for (CGWBase* w : made) delete w;
    UiSceneFixture::TearDown();
  }
  template <typename T>
  T* Make(const char16_t* caption, int w, int h, uint32_t style, uint32_t id) {
    auto* window = new T;
    // Recorded before Create, so TearDown also reaches a window whose creation failed; the
    // expectation below does not stop the test.
    made.push_back(window);
    EXPECT_TRUE(window->Create(&Ui(), caption, 42, 0, w, h, style, 0, nullptr, nullptr, id, 0, 0));
    // The loads are requested and then finished here, so that the first Draw already has its
    // images.
    window->GetImageSrc()->LoadAll();
    FinishLoads();
    return window;
  }
  std::vector<uint32_t> Draw(CGWBase* w) {
    return DrawWith([&] { w->OnDraw(&graphics_, 0); });
  }
  // "x,y text" of each text drawn in a font, relative to the client's top left.
  std::vector<std::string> Texts(uint32_t font, POINT origin) {
    // Splits each record at its first comma and first space and moves it by the origin: "50,8 HP"
    // with origin (50, 10) becomes "0,-2 HP". The rest is copied from the space on, so a text that
    // itself begins with a space shows two.
    std::vector<std::string> out;
    for (const std::string& line : fonts[font]->m_drawn) {
      const size_t comma = line.find(','), space = line.find(' ');
      const int x = std::stoi(line.substr(0, comma)) - origin.x;
      const int y = std::stoi(line.substr(comma + 1, space - comma - 1)) - origin.y;
      out.push_back(std::to_string(x) + "," + std::to_string(y) + line.substr(space));
    }
    return out;
  }

  // Indexed directly by font id, hence 30 slots for ids up to 29; ids that SetUp does not register
  // stay null.
  uitest::CellFont* fonts[30] = {};
  std::vector<CGWBase*> made;
};

// Two columns of left cap, the middle, then three columns of right cap. The middle runs to r - 2
// and the cap starts at r - 3, so they share one column and the cap must be painted last to win
// it.
void PaintGaugeFrame(FramePicture& p, int l, int t, int r, int b) {
  p.Paint({l, t, l + 2, b}, UiImageColour(98));
  p.Paint({l + 2, t, r - 2, b}, UiImageColour(99));
  p.Paint({r - 3, t, r, b}, UiImageColour(100));
}

TEST_F(StatusDisplayDraw, TheBoxDrawsItsGaugesExperienceAndTexts) {
  auto* box = Make<CGWStatusInfo_TypeBox>(u"Box", 150, 128, 0x104182, 4);
  box->SetHp(50, 100);
  // The shown value is written to match the real one, so the gauge is steady and has neither a
  // gain nor a lost part.
  box->m_nDispHp = 50;
  box->SetTp(30, 100);
  box->m_nDispTp = 30;
  box->SetExp(25, 100);
  const RECT c = box->ClientRectScreen();
  const int l = c.left, t = c.top;
  FramePicture expected(kBackground);
  // HP: W = 129, fill trunc(64.5) = 64, bar rows t + 12 .. t + 18.
  PaintGaugeFrame(expected, l, t + 10, l + 133, t + 21);
  expected.Paint({l + 2, t + 12, l + 66, t + 18}, UiImageColour(101));
  // TP: colour kind 1, fill trunc(38.7) = 38.
  PaintGaugeFrame(expected, l, t + 36, l + 133, t + 47);
  expected.Paint({l + 2, t + 38, l + 40, t + 44}, UiImageColour(103));
  // Experience: w = trunc(0.25 x 128) = 32.
  expected.Paint({l, t + 62, l + 133, t + 70}, SkinColour(10005));
  expected.Paint({l + 2, t + 64, l + 34, t + 67}, SkinColour(10006));
  expected.Expect(Draw(box));

  // The order counts as well as the places. The rows are 26 pixels apart, and each label lies 12
  // above the top of its gauge: -2 and 10, 24 and 36, 50 and 62.
  EXPECT_EQ(Texts(24, {l, t}), (std::vector<std::string>{"0,-2 HP", "0,24 TP", "0,50 EXP"}));
  EXPECT_EQ(fonts[24]->m_colors, std::vector<uint32_t>(3, 0xFF50463C));
  // Right ends at 132, widths by the number font: 8 per digit.
  EXPECT_EQ(Texts(26, {l, t}), std::vector<std::string>{"116,-6 50"});
  EXPECT_EQ(Texts(27, {l, t}), std::vector<std::string>{"116,20 30"});
  EXPECT_EQ(Texts(29, {l, t}), std::vector<std::string>{"108,46 25%"});
  EXPECT_EQ(fonts[26]->m_colors.front(), 0xFFE1E1E1u);
}

TEST_F(StatusDisplayDraw, TheBarsGaugesShowFillDangerGainAndLoss) {
  auto* bar = Make<CGWStatusInfo_TypeBar>(u"Bar", 396, 34, 0x2, 5);
  const RECT c = bar->ClientRectScreen();
  const int l = c.left, t = c.top;
  // Three strips of 124 pixels start 132 apart, which leaves gaps of 8 between them. They all use
  // the experience background image.
  auto strips = [&](FramePicture& p) {
    for (int x : {0, 132, 264}) p.Paint({l + x, t + 24, l + x + 124, t + 32}, SkinColour(10005));
  };
  // The values are percentages, since every maximum is set to 100. The paint list is in drawing
  // order, later parts covering earlier ones, and an all-zero ignore rectangle means that nothing
  // is left out of the comparison.
  struct Case {
    const char* what;
    int hp, shownHp, tp, shownTp, exp;
    std::vector<std::pair<RECT, uint32_t>> paint;
    RECT ignore;
  };
  // A full fill is 120 pixels, the strip less 2 at each end, so 60 % is 72 pixels and ends at l +
  // 74. The TP and experience fills start at l + 134 and l + 266. An experience of 0 paints no
  // fill at all.
  const Case cases[] = {
      {"steady: the fills; TP below 20 % in the danger image",
       60,
       60,
       10,
       10,
       50,
       {{{l + 2, t + 26, l + 74, t + 30}, 10002},
        {{l + 134, t + 26, l + 146, t + 30}, 10007},
        {{l + 266, t + 26, l + 326, t + 30}, 10006}},
       {0, 0, 0, 0}},
      {"exactly 20 %: the normal fill",
       20,
       20,
       100,
       100,
       0,
       {{{l + 2, t + 26, l + 26, t + 30}, 10002}, {{l + 134, t + 26, l + 254, t + 30}, 10004}},
       {0, 0, 0, 0}},
      {"rising: the gain image to the value, the fill to the shown value",
       50,
       25,
       40,
       30,
       0,
       {{{l + 2, t + 26, l + 62, t + 30}, 10008},
        {{l + 2, t + 26, l + 32, t + 30}, 10002},
        {{l + 134, t + 26, l + 182, t + 30}, 10009},
        {{l + 134, t + 26, l + 170, t + 30}, 10004}},
       {0, 0, 0, 0}},
      {"rising below 20 %: the danger pair",
       15,
       5,
       100,
       100,
       0,
       {{{l + 2, t + 26, l + 20, t + 30}, 10010},
        {{l + 2, t + 26, l + 8, t + 30}, 10007},
        {{l + 134, t + 26, l + 254, t + 30}, 10004}},
       {0, 0, 0, 0}},
      {"falling: the fill, then the lost part translucent",
       30,
       50,
       100,
       100,
       0,
       {{{l + 2, t + 26, l + 38, t + 30}, 10002}, {{l + 134, t + 26, l + 254, t + 30}, 10004}},
       {l + 38, t + 26, l + 62, t + 30}},
  };
  // One bar serves all cases, so each case sets every value again and nothing carries over from
  // the one before.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    bar->SetHp(k.hp, 100);
    bar->m_nDispHp = k.shownHp;
    bar->SetTp(k.tp, 100);
    bar->m_nDispTp = k.shownTp;
    bar->SetExp(k.exp, 100);
    FramePicture expected(kBackground);
    // The strips go first because the parts lie on top of them.
    strips(expected);
    for (const auto& [r, id] : k.paint) expected.Paint(r, SkinColour(id));
    expected.Ignore(k.ignore);
    const std::vector<uint32_t> frame = Draw(bar);
    expected.Expect(frame);
    if (k.ignore.right > k.ignore.left) {
      // Between the strip and the fill: neither of them.
      const uint32_t lost = frame[size_t(t + 27) * 800 + size_t(l + 50)] & 0xFFFFFF;
      EXPECT_NE(lost, SkinColour(10005) & 0xFFFFFF);
      EXPECT_NE(lost, SkinColour(10002) & 0xFFFFFF);
    }
  }
}

// Values end at the right edge of their strip at 8 pixels a character: "0/80" takes 32 and starts
// at 92, ending at 124; "12/60" takes 40 and ends at 256. One third of the experience shows as
// 33%.
TEST_F(StatusDisplayDraw, TheBarsTextsAndTheirColours) {
  auto* bar = Make<CGWStatusInfo_TypeBar>(u"Bar", 396, 34, 0x2, 5);
  const RECT c = bar->ClientRectScreen();
  bar->m_nLevel = 7;
  bar->SetHp(0, 80);
  bar->SetTp(12, 60);
  bar->SetExp(1, 3);
  Draw(bar);
  // No own character: the name line is only " Lv." and the level, red while HP is 0.
  EXPECT_EQ(Texts(23, {c.left, c.top}),
            (std::vector<std::string>{"0,0  Lv.7", "0,12 HP", "92,12 0/80", "132,12 TP", "216,12 12/60",
                                      "264,12 EXP", "364,12 33%"}));
  // One colour per text, in the same order. The HP value is grey at 0, and 12 of 60 is exactly 20
  // %, so the TP value is yellow.
  EXPECT_EQ(fonts[23]->m_colors, (std::vector<uint32_t>{0xFFC40000, 0xFFFFFFFF, 0xFFC0C0C0, 0xFFFFFFFF,
                                                        0xFFFFFA78, 0xFFFFFFFF, 0xFFFFFFFF}));
}

// The limit differs from the gauge's: exactly 20 % already colours the number, while the gauge
// still draws its normal fill there and changes only below it.
TEST(StatusBarColours, ValueColourRule) {
  EXPECT_EQ(CGWStatusInfo_TypeBar::ValueColor(100, 100), 0xFFC8FFD7u);
  EXPECT_EQ(CGWStatusInfo_TypeBar::ValueColor(0, 100), 0xFFC0C0C0u);
  EXPECT_EQ(CGWStatusInfo_TypeBar::ValueColor(20, 100), 0xFFFFFA78u) << "at most 20 %";
  EXPECT_EQ(CGWStatusInfo_TypeBar::ValueColor(21, 100), 0xFFFFFFFFu);
}

}  // namespace

namespace {

// Both windows are made at the same place, which does not matter because HitTest is called on each
// directly.
TEST_F(StatusDisplayDraw, TheBoxDragsEverywhereAndTheBarOnlyByItsGaugeStrips) {
  auto* box = Make<CGWStatusInfo_TypeBox>(u"Box", 150, 128, 0x104182, 4);
  const RECT w = box->WindowRect();
  EXPECT_EQ(box->HitTest({(w.left + w.right) / 2, (w.top + w.bottom) / 2}), GW_HT_CAPTION);
  EXPECT_EQ(box->HitTest({w.right + 3, w.top}), GW_HT_NONE);
  auto* bar = Make<CGWStatusInfo_TypeBar>(u"Bar", 396, 34, 0x2, 5);
  const RECT c = bar->ClientRectScreen();
  // The edges are half open: a strip covers x 0 to 123 and rows 24 to 31, so 124, 23 and 32 are
  // just outside. The last strip ends at 264 + 124 = 388. The point at row 5 lies on the name
  // line, which does not drag.
  const struct {
    int x, y, hit;
  } points[] = {{0, 24, GW_HT_CAPTION},   {123, 31, GW_HT_CAPTION}, {124, 28, GW_HT_NONE},
                {132, 24, GW_HT_CAPTION}, {264, 28, GW_HT_CAPTION}, {387, 31, GW_HT_CAPTION},
                {388, 28, GW_HT_NONE},    {50, 23, GW_HT_NONE},     {50, 32, GW_HT_NONE},
                {50, 5, GW_HT_NONE}};
  for (const auto& p : points)
    EXPECT_EQ(bar->HitTest({c.left + p.x, c.top + p.y}), p.hit) << p.x << "," << p.y;
}

}  // namespace
