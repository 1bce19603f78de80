// The sample title scene's animations: read through the scene's own sprite
// animations from the sample's package and bank, they move over a loop that
// comes back to its start, cover the scene where they are opaque and let it
// show through elsewhere.
#include "../title/TitleFixture.h"
#include "CTtlBgData.h"
#include "SampleTitleAnims.h"
#include "SampleTitleArt.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace titletest {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

enum class Cover { kClear, kFaint, kOpaque };

class TitleAnimsTest : public TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    WriteTitleArt(folder, "data");
    WriteTitleAnims(folder, "data");
  }
  // A scene of the one animation with its anchor at the origin.
  void BuildAlone(CTtlBgData& scene, const std::string& name) {
    folder.Write("data/title/ttlbgdata.csv",
                 BuildSceneCsv({{.objType = "LAYER", .name = "ONE"},
                                {.objType = "SPRANIM", .amdPkd = "ttlamd.pkd", .amd = name, .bnd = "taki.bnd"}}));
    scene.SetFolder("resource");
    ASSERT_TRUE(scene.LoadCsv());
    scene.StartAll(0, 1);
    ASSERT_TRUE(scene.IsLoaded());
    ASSERT_EQ(scene.GetLayers().size(), 1u);
  }
  // The scene at the time through a camera, over a ground of one colour.
  std::vector<uint32_t> Shot(CTtlBgData& scene, int time, float x = 0, float y = 0, uint32_t ground = kAnimBlack) {
    const float camera[3] = {x, y, 1.0f};
    const RECT clip{0, 0, 800, 600};
    auto draw = [&] {
      device_->BeginScene();
      scene.Update(time);
      scene.Draw(device_, camera, clip, 1.0f);
      device_->EndScene();
    };
    draw();
    fileSys->WaitAll(true);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, ground, 1.0f, 0);
    draw();
    return Frame();
  }
  // How each pixel covers the ground: the same over black and white, untouched, or in between.
  std::vector<Cover> Covers(CTtlBgData& scene, int time) {
    const auto black = Shot(scene, time), white = Shot(scene, time, 0, 0, kWhite);
    std::vector<Cover> covers(black.size());
    for (size_t i = 0; i < black.size(); ++i)
      covers[i] = black[i] == white[i]                           ? Cover::kOpaque
                  : black[i] == kAnimBlack && white[i] == kWhite ? Cover::kClear
                                                                 : Cover::kFaint;
    return covers;
  }
  static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
  }
};

TEST_F(TitleAnimsTest, EachAnimationMovesAndComesBackAfterItsLoop) {
  const struct {
    const char* name;
    int loop;
  } cases[] = {{"taki.amd", kTakiLoop},
               {"rainbow.amd", kRainbowLoop},
               {"mon.amd", kMonLoop},
               {"se024.amd", kBirdsLoop},
               {"incidence.amd", kIncidenceLoop}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTtlBgData scene;
    BuildAlone(scene, c.name);
    const auto start = Shot(scene, 0);
    EXPECT_GT(Differing(start, std::vector<uint32_t>(start.size(), kAnimBlack)), 100u) << "nothing drawn";
    EXPECT_GT(Differing(start, Shot(scene, c.loop / 2)), 20u) << "no movement within the loop";
    EXPECT_EQ(Differing(start, Shot(scene, 3 * c.loop)), 0u) << "the loop does not come back";
  }
}

TEST_F(TitleAnimsTest, OpaqueArtCoversTheSceneAndTheRestLetsItThrough) {
  auto at = [](const std::vector<Cover>& covers, int x, int y) { return covers[size_t(y) * 800 + size_t(x)]; };
  auto centre = [](const TitleAnimBox& b) { return std::pair{(b.left + b.right) / 2, (b.top + b.bottom) / 2}; };
  {
    CTtlBgData scene;
    BuildAlone(scene, "taki.amd");
    const auto covers = Covers(scene, 0);
    for (const TitleAnimBox& box : {kTakiStream, kTakiRock})
      EXPECT_EQ(at(covers, centre(box).first, centre(box).second), Cover::kOpaque);
    // Beside the crag's brow, and far to its right: the sky behind.
    for (auto [x, y] : {std::pair{10, 10}, {380, 100}, {700, 300}}) EXPECT_EQ(at(covers, x, y), Cover::kClear) << x << "," << y;
  }
  {
    CTtlBgData scene;
    BuildAlone(scene, "mon.amd");
    const auto covers = Covers(scene, 0);
    EXPECT_EQ(at(covers, centre(kMonLintel).first, centre(kMonLintel).second), Cover::kOpaque);
    // The path shows between the gate's posts.
    EXPECT_EQ(at(covers, 128, 200), Cover::kClear);
  }
  // The rainbow and the light rays only tint what lies behind them.
  for (const char* name : {"rainbow.amd", "incidence.amd"}) {
    SCOPED_TRACE(name);
    CTtlBgData scene;
    BuildAlone(scene, name);
    const auto covers = Covers(scene, 0);
    EXPECT_EQ(std::count(covers.begin(), covers.end(), Cover::kOpaque), 0);
    EXPECT_GT(std::count(covers.begin(), covers.end(), Cover::kFaint), 1000);
  }
  {
    CTtlBgData scene;
    BuildAlone(scene, "rainbow.amd");
    EXPECT_EQ(at(Covers(scene, 0), centre(kRainbowTop).first, centre(kRainbowTop).second), Cover::kFaint);
  }
  // A few small birds in an open sky.
  {
    CTtlBgData scene;
    BuildAlone(scene, "se024.amd");
    const auto covers = Covers(scene, 0);
    const auto opaque = std::count(covers.begin(), covers.end(), Cover::kOpaque);
    EXPECT_GT(opaque, 20);
    EXPECT_LT(opaque, 256 * 256 / 50);
  }
}

TEST_F(TitleAnimsTest, TheBuiltInSceneShowsTheWaterFallingAtTheFirstStop) {
  CTtlBgData scene;
  scene.SetFolder("resource");
  ASSERT_TRUE(scene.BuildBuiltIn());
  scene.StartAll(0, 1);
  ASSERT_TRUE(scene.IsLoaded());
  // Camera (-3200, 0): the waterfall's layer puts its anchor (3506, 222) at (306, 222).
  constexpr int kX = 3506 - 3200, kY = 222;
  const auto start = Shot(scene, 0, -3200.0f, 0.0f);
  const auto later = Shot(scene, kTakiLoop / 2, -3200.0f, 0.0f);
  size_t inStream = 0, outside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (start[size_t(y) * 800 + size_t(x)] == later[size_t(y) * 800 + size_t(x)]) continue;
      const bool stream = x >= kX + kTakiStream.left && x < kX + kTakiStream.right && y >= kY + kTakiStream.top;
      ++(stream ? inStream : outside);
    }
  // The water moves; the rest of the view waits for its own, slower loops (the foam lies below the view).
  const size_t area = size_t(kTakiStream.right - kTakiStream.left) * size_t(600 - kY - kTakiStream.top);
  EXPECT_GT(inStream, area / 10);
  EXPECT_EQ(outside, 0u);
  EXPECT_EQ(Differing(start, Shot(scene, kIncidenceLoop, -3200.0f, 0.0f)), 0u);
}

}  // namespace
}  // namespace titletest
