// The guide figure's animation layers: the eight animations of the poses
// from their package and bank, drawn at a point in a colour; id 0 draws
// nothing; setting the shown id again restarts nothing.
#include "Guide/CVimmickManager.h"
#include "PkdfWriter.h"
#include "SampleGuideFiles.h"
#include "SprAnimFixture.h"

#include <cstdio>

namespace {

// Pose n's colour: one 8 x 8 image per pose in the bank, its animation showing it.
uint32_t PoseColour(int pose) {
  // Red rises by 30 and green falls by 20 with the pose, so a pixel's colour tells which pose was
  // drawn: pose 1 is 0xFF1EEB40. Red reaches 240 at pose 8; a ninth pose would overflow its byte.
  return 0xFF000000u | uint32_t(pose * 30) << 16 | uint32_t(255 - pose * 20) << 8 | 0x40;
}

class VimmickLayer : public zorvtest::SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    std::vector<zorvtest::BnkdImage> images;
    std::vector<zorvtest::PkdfMember> anims;
    // Files and images count from 0 but poses from 1, so vimmick_00.amd shows image 0 in the
    // colour of pose 1.
    for (int n = 0; n < 8; ++n) {
      images.push_back(zorvtest::BnkdSolid("pose" + std::to_string(n), 8, 8, PoseColour(n + 1)));
      char name[32];
      std::snprintf(name, sizeof name, "vimmick_%02d.amd", n);
      anims.push_back({name, zorvtest::BuildAnmdImage({{0, 0, {zorvtest::AnmdImagePart(0, 0, 0, 0, 8, 8, uint16_t(n))}}},
                                                      {{60, {{60, {{0, 0}}}}}})});
    }
    folder.Write("data/resource/vimmick.bnd", zorvtest::BuildBnkd(images));
    folder.Write("data/resource/vimmick_amd.pkd", zorvtest::BuildPkdf(anims));
    // The bank and the package must be written, and Init called, before the animations are
    // registered.
    ASSERT_TRUE(m_Layer.Init(fileSys.get(), &pkdMap, &banks));
    ASSERT_TRUE(RegisterVimmickAnims(m_Layer));
  }
  void ReleaseUsers() override { m_Layer.Release(); }
  std::vector<uint32_t> Draw(uint32_t argb) {
    // Update returns false until the animation is loaded, so the pending reads are finished
    // between tries. The limit of 50 makes a failed load end in a wrong picture instead of an
    // endless loop.
    for (int n = 0; n < 50 && !m_Layer.Update(); ++n) fileSys->WaitAll(true);
    return Drawn([&] { m_Layer.Draw(&graphics_, {200, 150}, argb); });
  }

  CVimmickManager m_Layer;
};

TEST_F(VimmickLayer, EachPoseShowsItsAnimationAtThePoint) {
  // Registering alone already selects pose 1, without a call of SetAnim.
  EXPECT_EQ(m_Layer.GetCurrentId(), 1);
  for (int pose : {1, 3, 8}) {
    m_Layer.SetAnim(pose);
    const auto frame = Draw(0xFFFFFFFF);
    // The 8 x 8 image is centred on (200, 150), so it reaches 4 pixels to each side.
    EXPECT_EQ(Str(Box(frame, PoseColour(pose))), "196,146,204,154") << pose;
  }
}

TEST_F(VimmickLayer, TheColoursAlphaFadesTheFigure) {
  m_Layer.SetAnim(2);
  const auto frame = Draw(0x80FFFFFF);
  const uint32_t pixel = frame[150 * 800 + 200];
  const uint32_t green = pixel >> 8 & 0xFF;
  // Pose 2 has green 215; at alpha 128 over black that gives about 107.9, with 2 allowed for
  // rounding.
  EXPECT_NEAR(double(green), (255 - 2 * 20) * 128 / 255.0, 2.0);
}

TEST_F(VimmickLayer, IdZeroShowsNothing) {
  m_Layer.SetAnim(0);
  const auto frame = Draw(0xFFFFFFFF);
  for (int pose = 1; pose <= 8; ++pose) EXPECT_EQ(Str(Box(frame, PoseColour(pose))), "0,0,0,0");
}

TEST_F(VimmickLayer, ARegisteredTableIsNotAddedTwice) {
  EXPECT_FALSE(RegisterVimmickAnims(m_Layer));
  // Id 1 is taken, so new names do not replace it; the free id 9 is accepted even with null names.
  EXPECT_FALSE(m_Layer.AddAnim(1, "a", "b", "c", -1));
  EXPECT_TRUE(m_Layer.AddAnim(9, nullptr, nullptr, nullptr, 1));
}

}  // namespace

namespace {

// The sample data's figure: its feet on the point, its body above.
class SampleFigure : public zorvtest::SprAnimFixture {
 protected:
  void ReleaseUsers() override { m_Layer.Release(); }
  CVimmickManager m_Layer;
};

TEST_F(SampleFigure, StandsOnThePoint) {
  zorvtest::WriteGuideFigure(folder, "data");
  ASSERT_TRUE(m_Layer.Init(fileSys.get(), &pkdMap, &banks));
  ASSERT_TRUE(RegisterVimmickAnims(m_Layer));
  m_Layer.SetAnim(4);
  for (int n = 0; n < 50 && !m_Layer.Update(); ++n) fileSys->WaitAll(true);
  const auto frame = Drawn([&] { m_Layer.Draw(&graphics_, {200, 300}, 0xFFFFFFFF); });
  int drawn = 0, below = 0;
  for (int y = 150; y < 350; ++y)
    for (int x = 100; x < 300; ++x)
      if (frame[size_t(y) * 800 + size_t(x)] != zorvtest::kAnimBlack) (y < 300 ? drawn : below) += 1;
  // The lower limit keeps an empty picture from passing the check below.
  EXPECT_GT(drawn, 40 * 40);
  EXPECT_EQ(below, 0);
}

}  // namespace
