// The three gauges drawn on the software device from the test UI pieces (each
// image its own colour): the rectangles and images the drawing rules give.
#include "CGWGaugeCircle.h"
#include "CGWGaugeCtrl.h"
#include "CGWStatusBarGauge.h"
#include "NoteOwner.h"
#include "SkinFileWriter.h"
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <cstdlib>
#include <functional>
#include <utility>

namespace {

using zorvtest::UiImageColour;

// Shared by the tests of the three gauges. Each draws a gauge, paints the expected picture from
// the same image colours and compares the two.
class Gauges : public uitest::UiSceneFixture {
 protected:
  std::vector<uint32_t> DrawBar(const CGWStatusBarGauge& gauge, RECT r) {
    return DrawWith([&] { gauge.Draw(&graphics_, Ui().GetImageSrc(), r.left, r.top, r.right, r.bottom); });
  }
  static void Paint(FramePicture& p, const RECT& r, uint32_t id) { p.Paint(r, UiImageColour(id)); }
  // Images painted in drawing order.
  using Pieces = std::vector<std::pair<RECT, uint32_t>>;
  // The order matters: a later piece covers an earlier one where they overlap, as in the drawing
  // itself.
  static void PaintAll(FramePicture& p, const Pieces& pieces) {
    for (const auto& [r, id] : pieces) Paint(p, r, id);
  }
};

// The status bar in (100, 100)-(204, 110): W = 100, frame kind 0 leaves a bar 5 high from (102, 102).
constexpr RECT kBar{100, 100, 204, 110};

// The right piece starts at 201, one pixel inside the middle piece's end at 202, so it must be
// painted last to own that column.
FramePicture FrameKind0() {
  FramePicture p(0xFF102030);
  p.Paint({100, 100, 102, 110}, UiImageColour(98));
  p.Paint({102, 100, 202, 110}, UiImageColour(99));
  p.Paint({201, 100, 204, 110}, UiImageColour(100));
  return p;
}

TEST_F(Gauges, StatusBarTable) {
  struct Row {
    const char* what;
    int frame, bar, value, max, pending;
    bool warn;
    Pieces paint;
  };
  // The filled width is value / max x 100 from 102 on: 50 of 100 ends at 152. In the first row
  // image 101 then covers up to the pending 30, at 132, and image 102 shows from 132 to 152.
  const Row rows[] = {
      {"lost stretch: B over the value, then A over the pending share",
       0,
       0,
       50,
       100,
       30,
       true,
       {{{102, 102, 152, 107}, 102}, {{102, 102, 132, 107}, 101}}},
      {"low value: the warning pair", 0, 0, 15, 100, 15, true, {{{102, 102, 117, 107}, 105}}},
      {"at the warning limit: the plain pair", 0, 0, 20, 100, 20, true, {{{102, 102, 122, 107}, 101}}},
      {"warning off", 0, 0, 15, 100, 15, false, {{{102, 102, 117, 107}, 101}}},
      {"bar kind 1", 0, 1, 60, 100, 60, true, {{{102, 102, 162, 107}, 103}}},
      {"bar kind 1, low", 0, 1, 10, 100, 10, true, {{{102, 102, 112, 107}, 105}}},
      {"bar kind 3 has no warning look", 0, 3, 10, 100, 10, true, {{{102, 102, 112, 107}, 107}}},
      {"bar kind 4 is always the warning pair", 0, 4, 90, 100, 90, true, {{{102, 102, 192, 107}, 105}}},
      {"above the maximum: the whole width", 0, 0, 300, 100, 300, true, {{{102, 102, 202, 107}, 101}}},
      {"maximum 0: the frame only", 0, 0, 50, 0, 50, true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGWStatusBarGauge gauge;
    // The 20 is the warning percentage. The warning pair needs a value below it: 15 of 100 gets
    // image 105, 20 does not.
    gauge.SetParams(row.frame, row.bar, row.warn, 20, row.value, row.max, row.pending);
    // The frame is expected in each row, even with maximum 0, where no bar is drawn and no
    // division by the maximum may take place.
    FramePicture expected = FrameKind0();
    PaintAll(expected, row.paint);
    expected.Expect(DrawBar(gauge, kBar));
  }
}

TEST_F(Gauges, StatusBarFrames) {
  CGWStatusBarGauge gauge;
  // Frame kind 1 has its own three images, and here the right one starts exactly where the middle
  // ends.
  gauge.SetParams(1, 0, true, 20, 50, 100, 50);
  FramePicture kind1(kBackground);
  Paint(kind1, {100, 100, 102, 110}, 109);
  Paint(kind1, {102, 100, 202, 110}, 110);
  Paint(kind1, {202, 100, 204, 110}, 111);
  Paint(kind1, {102, 102, 152, 108}, 101);  // 10 - 4 high
  kind1.Expect(DrawBar(gauge, kBar));
  // Kind 2 has no frame, yet the bar still starts two pixels in. With its full height of 10 it
  // reaches 112, two below the gauge's bottom.
  gauge.frameKind = 2;
  FramePicture none(kBackground);
  Paint(none, {102, 102, 152, 112}, 101);  // the whole height, from t + 2
  none.Expect(DrawBar(gauge, kBar));
  // Reset also has to undo the frame kind 2 and the maximum 100 set above.
  gauge.Reset();
  EXPECT_EQ(gauge.frameKind, 0);
  EXPECT_TRUE(gauge.warn);
  EXPECT_EQ(gauge.warnPercent, 20);
  EXPECT_EQ(gauge.max, 0);
}

TEST_F(Gauges, StatusBarGainedStretchIsFaintAndTheColourComesBack) {
  CGWStatusBarGauge gauge;
  // The pending 70 is more than the value 40, so the gained stretch runs from 142 to 172.
  gauge.SetParams(0, 0, true, 20, 40, 100, 70);
  FramePicture expected = FrameKind0();
  Paint(expected, {102, 102, 142, 107}, 101);
  // The blended stretch has no image colour to compare with, so it is left out here and checked by
  // channel below.
  expected.Ignore({142, 102, 172, 107});
  const std::vector<uint32_t> frame = DrawBar(gauge, kBar);
  expected.Expect(frame);
  // Alpha 0x64 of A over the frame's middle piece.
  const uint32_t a = UiImageColour(101), under = UiImageColour(99);
  // Counts the colour channels that are off, out of 30 x 5 pixels with three channels each.
  int wrong = 0;
  for (int y = 102; y < 107; ++y)
    for (int x = 142; x < 172; ++x)
      for (int shift = 0; shift < 24; shift += 8) {
        // The weights 0x64 and 0x9B add up to 0xFF. A channel of 200 over one of 50 gives (200 x
        // 100 + 50 x 155) / 255, cut to 108.
        const int want = int((((a >> shift) & 0xFF) * 0x64 + ((under >> shift) & 0xFF) * 0x9B) / 0xFF);
        // Two steps of difference are allowed, for the device's rounding.
        wrong += std::abs(int((frame[size_t(y) * 800 + size_t(x)] >> shift) & 0xFF) - want) > 2;
      }
  EXPECT_EQ(wrong, 0);
  // The faint colour is set on the image itself, so it must be put back to opaque white or later
  // drawings of image 101 would be faint too.
  EXPECT_EQ(Ui().GetImageSrc()->GetImageInfo(101)->m_dwColor, 0xFFFFFFFFu);
}

// The dial in (100, 100)-(164, 164): centre (132, 132), pie radius 0.6 x 32 = 19.2.
class Dial : public Gauges {
 protected:
  void SetUp() override {
    Gauges::SetUp();
    // Alpha 0 makes image 113 invisible. Drawn opaque it would hide the pie the tests look for.
    Ui().GetImageSrc()->SetImageColor(113, 0x00FFFFFF);  // the cover lets the pie show
  }
  void TearDown() override {
    // The colour is restored while the image source still exists, before the base class takes the
    // scene down.
    Ui().GetImageSrc()->SetImageColor(113, 0xFFFFFFFF);
    Gauges::TearDown();
  }
  // A new dial for each call, so no value is carried over between rows.
  std::vector<uint32_t> DrawDial(int value, int max) {
    CGWGaugeCircle dial;
    dial.SetValue(value, max);
    return DrawWith([&] { dial.Draw(&graphics_, Ui().GetImageSrc(), 100, 100, 164, 164); });
  }
  static constexpr uint32_t kGrey = 0xFF6B6B6B;
  // Points halfway out in each quarter, from 12 o'clock clockwise: 12-3, 3-6, 6-9, 9-12.
  static constexpr POINT kQuarters[4] = {{140, 124}, {140, 140}, {124, 140}, {124, 124}};
};

// The grey part is 64 segments less the filled ones. The value fills clockwise from 12 o'clock, so
// 16 of 64 leaves just the first quarter clear; 1 of 4 is the same share and must look the same. A
// value above the maximum counts as full.
TEST_F(Dial, GreyPieCoversWhatTheValueLacks) {
  const struct {
    int value, max;
    bool grey[4];
  } rows[] = {
      {16, 64, {false, true, true, true}},  // 48 segments from 12 anticlockwise to 3 o'clock
      {32, 64, {false, false, true, true}},
      {48, 64, {false, false, false, true}},
      {0, 64, {true, true, true, true}},
      {64, 64, {false, false, false, false}},
      {100, 64, {false, false, false, false}},
      {5, 0, {true, true, true, true}},  // no maximum: nothing filled
      {1, 4, {false, true, true, true}},
  };
  const uint32_t dial = UiImageColour(112) & 0xFFFFFF;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.value) + "/" + std::to_string(row.max));
    const std::vector<uint32_t> frame = DrawDial(row.value, row.max);
    for (int q = 0; q < 4; ++q) {
      const POINT pt = kQuarters[q];
      // The alpha byte is masked off, since only the colour is compared.
      const uint32_t c = frame[size_t(pt.y) * 800 + size_t(pt.x)] & 0xFFFFFF;
      EXPECT_EQ(c, row.grey[q] ? (kGrey & 0xFFFFFF) : dial) << "quarter " << q;
    }
    // Outside the pie's radius the dial shows everywhere.
    EXPECT_EQ(FramePicture::Count(frame, {100, 100, 112, 112}, dial), 144);
    // The dial's 64 x 64 square is the only part of the frame that may change.
    EXPECT_EQ(FramePicture::Count(frame, {0, 0, 800, 600}, kBackground), 800 * 600 - 64 * 64);
  }
}

TEST_F(Dial, PieReachesItsRadius) {
  // A full pie: 19 pixels above the centre is inside, 21 is outside.
  const std::vector<uint32_t> frame = DrawDial(0, 64);
  // 18 and 21 pixels lie on either side of the radius 19.2, tried straight up and to the right.
  // Value 0 makes the pie a full circle, so both directions are grey inside.
  EXPECT_EQ(frame[size_t(132 - 18) * 800 + 132] & 0xFFFFFF, kGrey & 0xFFFFFF);
  EXPECT_EQ(frame[size_t(132 - 21) * 800 + 132] & 0xFFFFFF, UiImageColour(112) & 0xFFFFFF);
  EXPECT_EQ(frame[size_t(132) * 800 + 132 + 18] & 0xFFFFFF, kGrey & 0xFFFFFF);
  EXPECT_EQ(frame[size_t(132) * 800 + 132 + 21] & 0xFFFFFF, UiImageColour(112) & 0xFFFFFF);
}

TEST_F(Gauges, DialWithoutItsImageDrawsNothing) {
  // A manager with no images added. Value 0 would ask for a full grey pie, but without the dial
  // image not even that is drawn.
  CGWImageSrcManager empty;
  CGWGaugeCircle dial;
  dial.SetValue(0, 64);
  FramePicture(kBackground).Expect(DrawWith([&] { dial.Draw(&graphics_, &empty, 100, 100, 164, 164); }));
}

// The control's client area is (110, 110)-(210, 126): 100 wide, with 16 x 16 pieces.
class GaugeCtrl : public Gauges {
 protected:
  void SetUp() override {
    Gauges::SetUp();
    // The owner comes first because the gauge is created in it; the offset 10, 10 puts the client
    // area at (110, 110).
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_gauge.Create(&Ui(), nullptr, 10, 10, 100, 16, GWS_VISIBLE, 0, &m_owner, nullptr, 3, 0, 0));
  }
  void TearDown() override {
    // The UI ends its windows while the gauge and the owner, members of this fixture, still exist.
    Ui().Term();
    Gauges::TearDown();
  }
  // The owner draws nothing of its own: the background and the control's back strip.
  FramePicture Back() {
    // Two caps of 16 leave 68 pixels for the centre, from 126 to 194.
    FramePicture p(kBackground);
    Paint(p, {110, 110, 126, 126}, 144);
    Paint(p, {126, 110, 194, 126}, 145);
    Paint(p, {194, 110, 210, 126}, 146);
    return p;
  }
  uitest::NoteOwner m_owner;
  CGWGaugeCtrl m_gauge;
};

TEST_F(GaugeCtrl, FilledStripGrowsWithTheValue) {
  zorvtest::AddTestPieces(m_gauge.GetImageSrc(), 144, 155);
  m_gauge.GetImageSrc()->LoadAll();
  // The loads have to be finished before the first drawing, or the pieces would be missing from
  // it.
  FinishLoads();
  // Each kind has three images, from 147 + 3 x kind on: left cap, centre, right cap. The strip is
  // value / max x 100 wide, so 50 of 100 ends at 160 and its right cap starts at 144. At 200 of
  // 100 the right cap would start at 294, outside the viewport.
  const struct {
    int kind, value, max;
    Pieces paint;
  } rows[] = {
      // 33 wide: left cap 16, right cap 16 ending at 143, one pixel of centre between.
      {0, 33, 100, {{{110, 110, 126, 126}, 147}, {{127, 110, 143, 126}, 149}, {{126, 110, 127, 126}, 148}}},
      {1, 50, 100, {{{110, 110, 126, 126}, 150}, {{144, 110, 160, 126}, 152}, {{126, 110, 144, 126}, 151}}},
      {2, 100, 100, {{{110, 110, 126, 126}, 153}, {{194, 110, 210, 126}, 155}, {{126, 110, 194, 126}, 154}}},
      {0, 1, 200, {}},   // 0.5 pixel: nothing
      {0, 50, 0, {}},    // no maximum
      {7, 50, 100, {}},  // an unknown kind asks for images 2 to 4, which the control lacks
      // Twice the maximum: the strip reaches to 310, cut by the viewport at 210; only caps and centre show.
      {0, 200, 100, {{{110, 110, 126, 126}, 147}, {{126, 110, 210, 126}, 148}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + ": " + std::to_string(row.value) + "/" + std::to_string(row.max));
    // One control serves all the rows, so kind, value and maximum are set again each time.
    m_gauge.m_nKind = row.kind;
    m_gauge.SetValue(row.value);
    m_gauge.SetMax(row.max);
    FramePicture p = Back();
    PaintAll(p, row.paint);
    p.Expect(DrawUi());
  }
}

TEST_F(GaugeCtrl, SkinFileNamesThePieces) {
  std::vector<zorvtest::SkinPartRow> rows;
  // The order counts: entry i stands for image 144 + i, the back strip first and then the three
  // front strips.
  const char* names[] = {"GW_IMG_HP_BK_L",     "GW_IMG_HP_BK_C",     "GW_IMG_HP_BK_R",
                         "GW_IMG_HP_FRONT_L",  "GW_IMG_HP_FRONT_C",  "GW_IMG_HP_FRONT_R",
                         "GW_IMG_TP_FRONT_L",  "GW_IMG_TP_FRONT_C",  "GW_IMG_TP_FRONT_R",
                         "GW_IMG_EXP_FRONT_L", "GW_IMG_EXP_FRONT_C", "GW_IMG_EXP_FRONT_R"};
  for (int i = 0; i < 12; ++i) {
    // Where the test pieces put image 144 + i.
    const int id = 144 + i;
    zorvtest::SkinPartRow row{names[i], "UI\\image\\test_pieces.tga"};
    // Sixteen cells of 24 pixels to a row, each piece 4 pixels in. Image 147 is in column 3, row
    // 9, so it starts at (76, 220).
    const int x = (id % 16) * 24 + 4, y = (id / 16) * 24 + 4;
    // The four numbers are left, top, width and height. The braced list lives until the end of
    // this statement, long enough for the copy.
    std::copy_n(std::begin({x, y, 16, 16}), 4, row.texture);
    rows.push_back(row);
  }
  m_Folder.Write("data/ui/gauge.bcv", zorvtest::BuildSkinFile(rows));
  // A missing file is reported by the return value, and the load after it must still work.
  EXPECT_FALSE(m_gauge.LoadGaugeSkin("ui/missing.bcv"));
  // No name is given, so the control uses its default, which the file written above provides.
  ASSERT_TRUE(m_gauge.LoadGaugeSkin(nullptr));
  m_gauge.SetValue(50);
  m_gauge.SetMax(100);
  m_gauge.GetImageSrc()->LoadAll();
  FinishLoads();
  FramePicture p = Back();
  // The kind was not set, so the HP front strip is expected: 50 pixels, with caps at 110 and 144
  // and the centre between them.
  Paint(p, {110, 110, 126, 126}, 147);
  Paint(p, {144, 110, 160, 126}, 149);
  Paint(p, {126, 110, 144, 126}, 148);
  p.Expect(DrawUi());
}

}  // namespace
