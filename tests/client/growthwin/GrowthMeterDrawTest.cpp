// The growth meter drawn on the software device from the sample meter
// picture: the bar, then three cells of 60 x 6 pixels 61 apart, full at
// their range's end and filled from the left by the points inside it.
#include "../ui/UiSceneFixture.h"
#include "CGWGrowthMeter.h"
#include "SampleGrowthFiles.h"

namespace {

using zorvtest::kGrowthBarColour;
using zorvtest::kGrowthFullColour;
using zorvtest::kGrowthPartColour;

class GrowthMeterDraw : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    zorvtest::WriteGrowthMeterImage(m_Folder, "data");
    ASSERT_TRUE(meter.Create(&Ui(), nullptr, 100, 200, 200, 24, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
    meter.GetImageSrc()->LoadAll();
    FinishLoads();
  }
  void TearDown() override {
    meter.DestroyWindow();
    meter.GetImageSrc()->ClearTextures();
    UiSceneFixture::TearDown();
  }
  std::vector<uint32_t> Draw(int points) {
    meter.SetPoints(points);
    return DrawWith([&] { EXPECT_EQ(meter.DrawSkinBackground(&graphics_), 1); });
  }
  // The bar over the client area's top left (100, 200), 200 x 21.
  static FramePicture Bar() {
    FramePicture p(kBackground);
    p.Paint({100, 200, 300, 221}, kGrowthBarColour);
    return p;
  }
  CGWGrowthMeter meter;
};

TEST_F(GrowthMeterDraw, CellsFillByTheirRanges) {
  struct Case {
    int points;
    int fills[3];  // pixels of each cell, 60 a full one
  };
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{99, {59, 0, 0}}, Case{250, {60, 60, 30}},
                        Case{300, {60, 60, 60}}, Case{-5, {0, 0, 0}}}) {
    SCOPED_TRACE(c.points);
    FramePicture expected = Bar();
    for (int cell = 0; cell < 3; ++cell) {
      const LONG left = 109 + 61 * cell;
      if (c.fills[cell] > 0)
        expected.Paint({left, 209, left + c.fills[cell], 215},
                       c.fills[cell] == 60 ? kGrowthFullColour : kGrowthPartColour);
    }
    expected.Expect(Draw(c.points));
  }
}

}  // namespace
