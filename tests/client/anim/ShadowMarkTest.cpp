/*
 * Renders shadows and marks into an 800 x 600 frame and compares the bounding box of the pixels
 * they light with rectangles worked out by hand. The fixture writes small solid-colour image banks
 * and sets up a field view. A test then loads a shadow or sets a mark from those banks and draws
 * it alone, so whatever is lit belongs to it. The last test needs no device and follows a pool of
 * draw lists from creation to release.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CCharaShadow.h"
#include "CImageMark.h"
#include "SprAnimFixture.h"
#include "ZSortDrawListPool.h"
#include "t_BtlScreenMap.h"
#include "t_FieldView.h"

namespace {

using namespace zorvtest;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Non-black pixels' bounding box.
RECT Lit(const std::vector<uint32_t>& frame) {
  // Starts inside out, so the first lit pixel sets all four edges. Right and bottom lie one past
  // the last pixel: a single one at (3, 4) gives {3, 4, 4, 5}.
  RECT box{800, 600, 0, 0};
  for (LONG y = 0; y < 600; ++y)
    for (LONG x = 0; x < 800; ++x)
      if (frame[y * 800 + x] != kAnimBlack)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
  return box.right ? box : RECT{0, 0, 0, 0};
}

class ShadowMarkTest : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    folder.Write(
        "data/resource/shadow.bnd",
        BuildBnkd({BnkdSolid("chr_shadow.tga", 64, 32, kWhite), BnkdSolid("shadow_L.tga", 256, 128, kWhite),
                   BnkdSolid("shadow_M.tga", 128, 64, kWhite), BnkdSolid("shadow_S.tga", 64, 64, kWhite)}));
    folder.Write("data/resource/half.bnd", BuildBnkd({BnkdSolid("chr_shadow.tga", 64, 32, kWhite)}));
    folder.Write("data/resource/icom.bnd", BuildBnkd({BnkdSolid("mark", 64, 256, kAnimRed)}));
    // Cells of 16 and a limit of 100 keep the positions used below inside the visible range: x 200
    // is column 12, y 80 is row 5. Only the screen test can then reject them.
    view.m_nCellWidth = view.m_nCellHeight = 16;
    view.m_nVisibleRight = view.m_nVisibleBottom = 100;
    view.m_fScrollX = 100;
    view.m_fScrollY = 50;
    view.m_fZoom = 2.0f;
    view.m_nOriginX = 10;
    view.m_nOriginY = 20;
    view.m_fDepthSlope = 0.0005f;
    view.m_fDepthBase = 0.5f;
  }
  // Destroys both here; as plain members they would live on until the test object itself goes,
  // after TearDown.
  void ReleaseUsers() override {
    shadow = {};
    mark = {};
  }
  std::vector<uint32_t> Shadow(float x, float y, float alpha, int kind) {
    const float pos[2] = {x, y};
    return Drawn([&] { shadow->Draw(device_, view, pos, alpha, kind); });
  }

  t_FieldView view;
  std::unique_ptr<CCharaShadow> shadow = std::make_unique<CCharaShadow>();
  std::unique_ptr<CImageMark> mark = std::make_unique<CImageMark>();
};

TEST_F(ShadowMarkTest, ShadowsByKindAtTheirFieldPlace) {
  EXPECT_FALSE(shadow->Load(nullptr));
  ASSERT_TRUE(shadow->Load(&banks));
  // Screen (200 - 100) x 2 + 10, (80 - 50) x 2 + 20 = (210, 80); pivot and size doubled.
  struct Case {
    int kind;
    RECT box;
  };
  // No box is simply an image's size doubled: undoing the zoom gives 48 x 32, 160 x 80 and 64 x
  // 48. Kind 1 also hangs off centre, with its pivot at (20, 10).
  const Case cases[] = {
      {1, {210 - 40, 80 - 20, 210 - 40 + 96, 80 - 20 + 64}},
      {2, {210 - 160, 80 - 80, 210 - 160 + 320, 80 - 80 + 160}},
      {4, {210 - 64, 80 - 48, 210 - 64 + 128, 80 - 48 + 96}},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(Lit(Shadow(200, 80, 1.0f, c.kind))), Str(c.box)) << c.kind;
  // 0x40 alpha of white over black; the factor scales it below 1 only.
  EXPECT_NEAR(Shadow(200, 80, 1.0f, 1)[100 * 800 + 210] & 0xFF, 0x40, 1);
  // The sampled pixel (210, 100) lies inside kind 1's box, 170 to 266 by 60 to 124. White over
  // black makes its low byte equal to the blend alpha.
  EXPECT_NEAR(Shadow(200, 80, 4.0f, 1)[100 * 800 + 210] & 0xFF, 0x40, 1);
  EXPECT_NEAR(Shadow(200, 80, 0.5f, 1)[100 * 800 + 210] & 0xFF, 0x20, 1);
  // Kind 5 has the bits of 1 and 4 and still draws nothing, so kinds are not bit flags.
  for (auto [alpha, kind] : {std::pair{0.0f, 1}, {1.0f, 0}, {1.0f, 5}})
    EXPECT_EQ(Str(Lit(Shadow(200, 80, alpha, kind))), "0,0,0,0") << alpha << " " << kind;
  // The anchor decides, not the box: this one would reach from -22 to 42 and still show on screen.
  EXPECT_EQ(Str(Lit(Shadow(200, 39, 1.0f, 1))), "0,0,0,0") << "screen y (39 - 50) x 2 + 20 is -2";
  EXPECT_EQ(Lit(Shadow(200, 40, 1.0f, 1)).right, 210 - 40 + 96) << "screen y 0 is drawn";

  ASSERT_TRUE(shadow->Load(&banks));
  EXPECT_EQ(Str(Lit(Shadow(200, 80, 1.0f, 1))), Str(cases[0].box)) << "loaded again";
}

TEST_F(ShadowMarkTest, ShadowLoadFailsWithoutTheBankOrAnImage) {
  std::filesystem::remove(folder.Path() / "data/resource/shadow.bnd");
  EXPECT_FALSE(shadow->Load(&banks));
  EXPECT_EQ(Str(Lit(Shadow(200, 80, 1.0f, 1))), "0,0,0,0");
  // One image is not enough: after a partial load even kind 1 stays blank.
  folder.Write("data/resource/shadow.bnd", BuildBnkd({BnkdSolid("chr_shadow.tga", 64, 32, kWhite)}));
  EXPECT_FALSE(shadow->Load(&banks)) << "three images missing";
  EXPECT_EQ(Str(Lit(Shadow(200, 80, 1.0f, 1))), "0,0,0,0");
}

TEST_F(ShadowMarkTest, GroundShadowLiesFlatUnderTheActor) {
  ASSERT_TRUE(shadow->Load(&banks));
  ViewGroundFromAbove();
  // Only x shows in the result. The view puts z at 300 - 3 x z, so a centre at z 9 would give 183
  // to 363, not 210 to 390.
  const float pos[3] = {50, 7, 9};
  // Side 1.5 x 40: x in 50 ± 30, z in ± 30; the screen maps clip [-1, 1] onto 800 x 600, y upwards.
  const std::vector<uint32_t> frame = Drawn([&] { shadow->DrawOnGround(device_, pos, 1.5f); });
  EXPECT_EQ(Str(Lit(frame)), Str({400 + 20 * 4, 300 - 90, 400 + 80 * 4, 300 + 90}));
}

TEST_F(ShadowMarkTest, MarkStandsOnItsBottomCentre) {
  t_BtlScreenMap map;
  map.m_fScale = 2.0f;
  map.m_nOriginX = 100;
  map.m_nOriginY = 40;
  map.m_fOffsetX = 0.5f;
  map.m_fOffsetY = 0.5f;
  map.m_fDepth = 0.5f;
  const float pos[2] = {50, 60};
  EXPECT_FALSE(mark->Set(nullptr, "resource/icom.bnd", 0, nullptr));
  ASSERT_TRUE(mark->Set(&banks, "resource/icom.bnd", 0, nullptr));
  EXPECT_EQ(Str(mark->GetRect()), "0,0,32,32");
  // x = 50 x 2 + 100 + 0.5 - 16 = 184.5, y = (4 + 60) x 2 + 40 + 0.5 - 32 = 136.5, unscaled: the
  // pixels whose centres lie from there on.
  EXPECT_EQ(Str(Box(Drawn([&] { mark->Draw(device_, map, pos, 4); }), kAnimRed)),
            Str({184, 136, 184 + 32, 136 + 32}));
  // The cut sets the drawn size, 24 x 30: half its width and its full height come off the anchor
  // (200.5, 160.5). The map's scale moves the anchor only.
  const RECT cut{12, 112, 36, 142};
  ASSERT_TRUE(mark->Set(&banks, "resource/icom.bnd", 0, &cut));
  EXPECT_EQ(Str(Box(Drawn([&] { mark->Draw(device_, map, pos, 0); }), kAnimRed)),
            Str({188, 130, 188 + 24, 130 + 30}));  // from (188.5, 130.5)
  EXPECT_TRUE(mark->Set(&banks, "resource/none.bnd", 0, nullptr)) << "a bank that does not open still sets";
  EXPECT_EQ(Str(Lit(Drawn([&] { mark->Draw(device_, map, pos, 0); }))), "0,0,0,0");
}

TEST(ZSortDrawListPool, CreatedClearedAndReleased) {
  ZSortDrawListPool pool;
  EXPECT_TRUE(CreateZSortDrawLists(pool, 0));
  EXPECT_TRUE(pool.empty());
  ASSERT_TRUE(CreateZSortDrawLists(pool, 13));
  ASSERT_EQ(pool.size(), 13u);
  int data = 0;
  for (auto& list : pool)
    list->Add(
        1.0f, [](uintptr_t, void*) { return 0; }, &data);
  EXPECT_EQ(pool[12]->GetCount(), 1);
  // Clearing empties the lists; releasing empties the pool that holds them.
  ClearZSortDrawLists(pool);
  for (auto& list : pool) EXPECT_EQ(list->GetCount(), 0);
  ReleaseZSortDrawLists(pool);
  EXPECT_TRUE(pool.empty());
}

}  // namespace
