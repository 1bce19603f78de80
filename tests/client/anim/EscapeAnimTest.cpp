#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CEscapeAnim.h"
#include "SprAnimFixture.h"

namespace {

using namespace zorvtest;

// One colour an image; the figure of the left variant is transparent so
// that the bar under it shows.
constexpr uint32_t kColours[CEscapeAnim::kImages] = {0x00FFFFFF, 0xFF800000, 0xFF008000, 0xFF000080,
                                                     0xFF808000, 0xFF008080, 0xFF800080, 0};
// The stepping image: four bands of eight rows.
constexpr uint32_t kBands[4] = {0xFFFF8000, 0xFF80FF00, 0xFF0080FF, 0xFFFF0080};

BnkdImage Bands() {
  BnkdImage image = BnkdSolid("escape_07.tga", 32, 32, 0);
  for (int row = 0; row < 32; ++row)
    for (int col = 0; col < 32; ++col)
      for (int b = 0; b < 4; ++b) image.pixels[(row * 32 + col) * 4 + b] = char(kBands[row / 8] >> (8 * b));
  return image;
}

std::string EscapeBank(int leaveOut = -1) {
  const uint16_t size[CEscapeAnim::kImages][2] = {{64, 64}, {32, 8},  {32, 8}, {8, 8},
                                                  {8, 16},  {16, 16}, {64, 64}};
  std::vector<BnkdImage> images;
  for (int i = 0; i < 7; ++i)
    if (i != leaveOut)
      images.push_back(
          BnkdSolid("escape_0" + std::to_string(i) + ".tga", size[i][0], size[i][1], kColours[i]));
  images.push_back(Bands());
  return BuildBnkd(images);
}

class EscapeAnimTest : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    folder.Write("data/resource/escape.bnd", EscapeBank());
  }
  void ReleaseUsers() override { gauge = {}; }
  // Drawn until bound (each draw asks for the textures up to the first not
  // made yet), then once on a black frame.
  std::vector<uint32_t> At(float progress, float x, float y) {
    const float pos[2] = {x, y};
    for (int i = 0; i < 20 && !gauge->IsBound(); ++i) {
      gauge->Draw(device_, progress, pos);
      fileSys->WaitAll(true);
    }
    return Drawn([&] { gauge->Draw(device_, progress, pos); });
  }

  std::unique_ptr<CEscapeAnim> gauge = std::make_unique<CEscapeAnim>();
};

TEST_F(EscapeAnimTest, LoadNeedsTheBankAndAllEightImages) {
  EXPECT_FALSE(gauge->Load(nullptr));
  folder.Write("data/resource/escape.bnd", EscapeBank(3));
  EXPECT_FALSE(gauge->Load(&banks));
  EXPECT_FALSE(gauge->IsLoaded());
  const float pos[2] = {200, 300};
  EXPECT_EQ(Str(Box(Drawn([&] { gauge->Draw(device_, 0.5f, pos); }), kAnimBlack)), "0,0,800,600");
  gauge = {};  // lets go of the shared bank, which is read again below
  CEscapeAnim fresh;
  folder.Write("data/resource/escape.bnd", EscapeBank());
  ASSERT_TRUE(fresh.Load(&banks));
  EXPECT_TRUE(fresh.Load(nullptr)) << "loaded once: true at once";
  EXPECT_EQ(fresh.GetSprites().size(), 14u);
}

TEST_F(EscapeAnimTest, TheGaugeAtTheStartAndTheEnd) {
  ASSERT_TRUE(gauge->Load(&banks));
  // Progress 0 at (200, 300): the bar is empty; the spinning mark's pivot
  // (4, 8) on (200, 272); the runner (9 x 9, pivot 4, 0) at (218, 250); the
  // stepping band (24 x 8, pivot 12, 0) at (200, 250) shows rows 0-7.
  std::vector<uint32_t> frame = At(0.0f, 200, 300);
  EXPECT_EQ(Str(Box(frame, kColours[1])), "0,0,0,0");
  EXPECT_EQ(Str(Box(frame, kColours[4])), Str({196, 264, 204, 280}));
  EXPECT_EQ(Str(Box(frame, kColours[5])), Str({214, 250, 223, 259}));
  EXPECT_EQ(Str(Box(frame, kBands[0])), Str({188, 250, 212, 258}));
  EXPECT_EQ(Str(Box(frame, kColours[6])), "0,0,0,0") << "the right variant's figure";

  // Progress 1 is time 179: the bar 32 x 179 / 180 = 31.82 wide (31 texels)
  // from x 16 - 31.82 = -15.82, 8 x 1.2 high from y -57; the runner at -17.8
  // (pixel centres are whole numbers, the quads moved by -0.5).
  frame = At(1.0f, 200, 300);
  EXPECT_EQ(Str(Box(frame, kColours[1])), Str({184, 243, 215, 253}));
  EXPECT_EQ(Box(frame, kColours[5]).left, std::ceil(200 + 18 - 36.0 * 179 / 180 - 4 - 0.5));
  EXPECT_NEAR(gauge->GetSprites()[4].fRotation, 6.2831855f * 179 / 180, 1e-5);
}

TEST_F(EscapeAnimTest, TheRightHalfShowsTheMirroredVariant) {
  ASSERT_TRUE(gauge->Load(&banks));
  std::vector<uint32_t> frame = At(0.0f, 399.9f, 300);
  EXPECT_EQ(Str(Box(frame, kColours[6])), "0,0,0,0");
  EXPECT_EQ(Box(frame, kColours[5]).left, 414) << "399.9 + 18 - 4, from its pixel centres";
  frame = At(0.0f, 400.0f, 300);
  EXPECT_EQ(Str(Box(frame, kColours[6])), Str({380, 236, 420, 300})) << "the second figure";
  EXPECT_EQ(Box(frame, kColours[5]).left, 400 - 18 - 4) << "its runner starts on the left";
}

TEST_F(EscapeAnimTest, TheSteppingPartHoldsEachBandForTwoFrames) {
  ASSERT_TRUE(gauge->Load(&banks));
  // Left variant: rows 0, 8, 16, 24 in turn; right variant the other way round.
  const std::pair<float, int> left[] = {{1, 0}, {3, 1}, {5, 2},
                                        {7, 3}, {9, 0}, {11, 1}};  // the runner passes by later
  for (auto [time, band] : left)
    EXPECT_EQ(Str(Box(At(time / 179, 200, 300), kBands[band])), Str({188, 250, 212, 258})) << time;
  const std::pair<float, int> right[] = {{1, 0}, {3, 3}, {5, 2}, {7, 1}};
  for (auto [time, band] : right)
    EXPECT_EQ(Str(Box(At(time / 179, 500, 300), kBands[band])), Str({488, 250, 512, 258})) << time;
}

}  // namespace
