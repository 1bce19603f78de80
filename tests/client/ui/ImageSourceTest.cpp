// Image sources over the engine's image map: records, textures requested on
// first use and shared by file, and images drawn by sprites on the software
// device, checked against pixels worked out from the image's placement.
#include "UiImageFixture.h"

#include <AssertRecorder.h>
#include <CGWImageSrcManager.h>

#include <memory>

namespace {

using testsupport::ExpectAssert;

using zorvtest::QuadrantTexture;

constexpr uint32_t kBackground = 0xFF202020;
constexpr char kQuadrants[] = "UI/image/quadrants.tga";

class ImageSource : public UiImageFixture {
 protected:
  void SetUp() override {
    UiImageFixture::SetUp();
    m_Source = std::make_unique<CGWImageSrcManager>();
  }
  void TearDown() override {
    // The source is destroyed before the base teardown, the reverse of SetUp, so its destructor
    // runs while the fixture has not yet been taken down.
    m_Source.reset();
    UiImageFixture::TearDown();
  }
  // Fills in the settings these tests leave alone: white colour, colour key 0 and no smooth alpha.
  // Only the id, source rectangle and scale differ between callers.
  void AddQuadrants(uint32_t id, const RECT& src, float scale) {
    m_Source->AddImage(id, kQuadrants, &src, scale, 0xFFFFFFFF, 0, false);
  }
  // Draws the image once (after its texture is loaded); the frame.
  std::vector<uint32_t> Drawn(uint32_t id, const RECT& dst, const RECT* clip = nullptr) {
    // A record has no texture until something asks for it. The first DrawImage only requests it
    // and returns false, and FinishLoads then completes the load, so the draw below can be
    // expected to succeed.
    if (m_Source->GetTexture(m_Source->GetImageInfo(id)) == nullptr) {
      EXPECT_FALSE(m_Source->DrawImage(&graphics_, id, &dst, clip));
      FinishLoads();
    }
    // Clearing comes after the loading step, so the frame holds the background and this one draw
    // only.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    EXPECT_TRUE(m_Source->DrawImage(&graphics_, id, &dst, clip));
    device_->EndScene();
    return Frame();
  }
  // Every pixel around dst: inside `shown` the texel of `src` stretched over dst, else the background.
  // Pixels that straddle a quadrant seam are skipped: the placement is checked, not the filter.
  void ExpectStretched(const std::vector<uint32_t>& frame, const RECT& dst, const RECT& src,
                       const RECT& shown) {
    // Texels covered by one destination pixel on each axis. A source 6 wide stretched over 36
    // pixels gives 6 / 36 = 1/6.
    const double su = double(src.right - src.left) / (dst.right - dst.left);
    const double sv = double(src.bottom - src.top) / (dst.bottom - dst.top);
    // The margin of two pixels catches an image drawn too large or shifted. The frame index below
    // is not range checked, so dst must lie at least two pixels inside the frame on every side.
    for (int y = dst.top - 2; y < dst.bottom + 2; ++y) {
      for (int x = dst.left - 2; x < dst.right + 2; ++x) {
        const bool inside = x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom;
        // The 0.5 samples at the pixel's centre. With src.left 2, dst.left 40 and su 1/6, pixel 40
        // gives u = 2 + 0.5 / 6, about 2.08, which falls in texel 2.
        const double u = src.left + (x - dst.left + 0.5) * su, v = src.top + (y - dst.top + 0.5) * sv;
        if (inside && (Straddles(u, su / 2) || Straddles(v, sv / 2))) continue;
        const uint32_t want = inside ? QuadrantTexture::Texel(int(u), int(v)) : kBackground;
        // The frame is row by row, 800 pixels to a row. Alpha is masked off on both sides, so only
        // the colour is compared.
        EXPECT_EQ(frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
      }
    }
  }
  // True when the footprint from t - half to t + half has its ends on different sides of the seam.
  // For a seam at 4 and half 0.125, t = 3.875 ends exactly at 4 and counts as straddling, while t
  // = 4.125 starts at 4 and does not.
  static bool Straddles(double t, double half) {
    constexpr double kSeam = QuadrantTexture::kSize / 2;
    return (t - half < kSeam) != (t + half < kSeam);
  }

  std::unique_ptr<CGWImageSrcManager> m_Source;
};

TEST_F(ImageSource, RecordsKeepDrawSettingsWhenAddedAgain) {
  AddQuadrants(5, RECT{0, 0, 4, 4}, 1.0f);
  m_Source->SetImageColor2(5, 0x11223344);
  m_Source->SetImageFlag4(5, true);
  // Blend is written straight into the record, since GetImageInfo returns a pointer to the stored
  // one and not to a copy.
  m_Source->GetImageInfo(5)->m_nBlend = 3;
  const RECT other{4, 4, 8, 8};
  // Adding an existing id replaces the file, source rectangle, colour, colour key and smooth
  // alpha. The second colour, flag 4 and blend set above must survive.
  m_Source->AddImage(5, "other.tga", &other, 0.0f, 0xFF00FF00, 7, true);
  const CGWImageInfo* info = m_Source->GetImageInfo(5);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->m_szFile, "other.tga");
  EXPECT_EQ(info->m_rcSrc.left, 4);
  EXPECT_EQ(info->m_dwColor, 0xFF00FF00u);
  EXPECT_EQ(info->m_dwColorKey, 7u);
  EXPECT_TRUE(info->m_bSmoothAlpha);
  EXPECT_EQ(info->m_dwColor2, 0x11223344u);
  EXPECT_TRUE(info->m_bFlag4);
  EXPECT_EQ(info->m_nBlend, 3u);
  // A new record starts from the defaults.
  m_Source->AddImage(6, "", nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  EXPECT_EQ(m_Source->GetImageInfo(6)->m_dwColor2, 0u);
  EXPECT_FALSE(m_Source->GetImageInfo(6)->m_bFlag4);
  // Unknown ids: setters do nothing, nothing to draw.
  m_Source->SetImageColor(99, 1);
  // The setter above must not have created a record for the unknown id.
  EXPECT_FALSE(m_Source->HasImage(99));
  const RECT dst{0, 0, 8, 8};
  EXPECT_FALSE(m_Source->DrawImage(&graphics_, 99, &dst, nullptr));
}

TEST_F(ImageSource, ColoursOfARangeReachItsRecordsOnly) {
  // Ids 3 and 7 are the two ends of the range coloured below, 8 lies just past it, and 0 and 150
  // lie well outside. Both ends are included, unlike in LoadRange, which leaves out its last id.
  for (uint32_t id : {0u, 3u, 7u, 8u, 150u}) m_Source->AddImage(id, "", nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  m_Source->SetImageColors(3, 7, 0xFF123456);
  const std::pair<uint32_t, uint32_t> want[] = {
      {0, 0xFFFFFFFF}, {3, 0xFF123456}, {7, 0xFF123456}, {8, 0xFFFFFFFF}, {150, 0xFFFFFFFF}};
  for (const auto& [id, colour] : want) EXPECT_EQ(m_Source->GetImageInfo(id)->m_dwColor, colour) << id;
  // Ids inside the range that had no record must not gain one.
  for (uint32_t id : {4u, 5u, 6u}) EXPECT_FALSE(m_Source->HasImage(id)) << id;
}

TEST_F(ImageSource, CountsInstances) {
  // The fixture's own source is already counted, so the test compares against this starting value
  // and not against fixed numbers.
  const int before = CGWImageSrcManager::Instances();
  {
    CGWImageSrcManager second;
    EXPECT_EQ(CGWImageSrcManager::Instances(), before + 1);
    EXPECT_EQ(second.m_nInstance, before + 1);
  }
  EXPECT_EQ(CGWImageSrcManager::Instances(), before);
}

TEST_F(ImageSource, ScaleZeroStretchesTheWholeTexture) {
  // The source rectangle covers only a 4 by 4 corner, yet the whole 8 by 8 texture is expected
  // below: scale 0 makes the draw ignore the rectangle.
  AddQuadrants(1, RECT{4, 0, 8, 4}, 0.0f);
  const RECT dst{100, 50, 124, 66};
  ExpectStretched(Drawn(1, dst), dst, RECT{0, 0, 8, 8}, dst);
}

TEST_F(ImageSource, ScaleOneStretchesTheSourceRectangle) {
  // The rectangle is off centre, so a wrong origin shows. Both axes are enlarged six times, which
  // puts a seam at texel 4 at (4 - 2) * 6 = 12 pixels from the left and top edges of dst.
  AddQuadrants(1, RECT{2, 2, 8, 6}, 1.0f);
  const RECT dst{40, 30, 76, 54};
  ExpectStretched(Drawn(1, dst), dst, RECT{2, 2, 8, 6}, dst);
}

TEST_F(ImageSource, ClipRectangleCutsTheImage) {
  AddQuadrants(1, RECT{0, 0, 8, 8}, 1.0f);
  // The clip cuts the left and bottom edges, leaving x 20 to 42 and y 10 to 30. The stretch still
  // follows the full dst: pixel 20 shows u = 10.5 / 4 = 2.625, not the image's left edge.
  const RECT dst{10, 10, 42, 42}, clip{20, 0, 800, 30};
  ExpectStretched(Drawn(1, dst, &clip), dst, RECT{0, 0, 8, 8}, RECT{20, 10, 42, 30});
}

TEST_F(ImageSource, FirstDrawRequestsTextureSharedByFile) {
  AddQuadrants(1, RECT{0, 0, 4, 4}, 1.0f);
  AddQuadrants(2, RECT{4, 4, 8, 8}, 1.0f);
  const RECT dst{0, 0, 4, 4};
  EXPECT_FALSE(m_Source->DrawImage(&graphics_, 1, &dst, nullptr));
  EXPECT_TRUE(m_Source->DrawImage(&graphics_, 2, &dst, nullptr));  // the same file's texture
  EXPECT_EQ(m_Source->GetTexture(m_Source->GetImageInfo(1)), m_Source->GetTexture(m_Source->GetImageInfo(2)));
  EXPECT_EQ(m_Map.GetCount(), 1u);
  // The draw of image 2 returned true although the load is still pending: the result tells that a
  // texture was found, not that its pixels have arrived.
  EXPECT_EQ(m_Source->CountPending(), 1);
  EXPECT_FALSE(m_Source->AreAllLoaded());
  FinishLoads();
  EXPECT_TRUE(m_Source->AreAllLoaded());
  m_Source->ClearTextures();
  // Clearing drops the textures but keeps the records, so an image can be requested again by its
  // id.
  EXPECT_EQ(m_Source->GetTexture(m_Source->GetImageInfo(1)), nullptr);
  EXPECT_TRUE(m_Source->HasImage(1));
}

// A record added again with another file draws that file's texture, not the
// one its earlier draws found.
TEST_F(ImageSource, RecordAddedAgainWithAnotherFileTakesThatFilesTexture) {
  AddQuadrants(1, RECT{0, 0, 8, 8}, 1.0f);
  const RECT dst{0, 0, 4, 4};
  EXPECT_FALSE(m_Source->DrawImage(&graphics_, 1, &dst, nullptr));
  FinishLoads();
  EXPECT_TRUE(m_Source->DrawImage(&graphics_, 1, &dst, nullptr));
  const CGWTexture* quadrants = m_Source->GetTexture(m_Source->GetImageInfo(1));
  ASSERT_NE(quadrants, nullptr);
  m_Folder.Write("data/UI/image/other.tga", QuadrantTexture::Tga());
  m_Source->AddImage(1, "UI/image/other.tga", nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  // Adding the record again must forget the texture it had found, or the next draw would go on
  // showing the old file.
  EXPECT_EQ(m_Source->GetTexture(m_Source->GetImageInfo(1)), nullptr);
  EXPECT_FALSE(m_Source->DrawImage(&graphics_, 1, &dst, nullptr));  // requests the other file
  FinishLoads();
  const CGWTexture* other = m_Source->GetTexture(m_Source->GetImageInfo(1));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, quadrants);
  // The map keeps one entry for each file, so the first texture's entry is still there beside the
  // new one.
  EXPECT_EQ(m_Map.GetCount(), 2u);
}

TEST_F(ImageSource, LoadRangeSkipsEmptyFilesAndTheLastId) {
  m_Source->AddImage(1, kQuadrants, nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  m_Source->AddImage(2, "", nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  m_Source->AddImage(3, "UI/image/absent.tga", nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  // Covers ids 1 and 2 only. Id 2 has no file to load, and id 3 is the end of the range and is
  // left out.
  m_Source->LoadRange(1, 3);
  EXPECT_NE(m_Source->GetTexture(m_Source->GetImageInfo(1)), nullptr);
  EXPECT_EQ(m_Source->GetTexture(m_Source->GetImageInfo(3)), nullptr);
  // The missing file raises an assertion during loading, so the expected text and count have to be
  // set before LoadAll.
  ExpectAssert("ファイル UI/image/absent.tga", 1);
  m_Source->LoadAll();
  FinishLoads();
  // The missing file left a texture without an image: not pending, drawn as nothing.
  const CGWTexture* absent = m_Source->GetTexture(m_Source->GetImageInfo(3));
  ASSERT_NE(absent, nullptr);
  EXPECT_FALSE(absent->m_bLoaded);
  EXPECT_TRUE(m_Source->AreAllLoaded());
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  const RECT dst{0, 0, 16, 16};
  EXPECT_TRUE(m_Source->DrawImage(&graphics_, 3, &dst, nullptr));
  // Pixel (5, 5) lies inside dst, so an unchanged background shows that the successful draw put
  // nothing there.
  EXPECT_EQ(Frame()[5 * 800 + 5], kBackground);
}

TEST_F(ImageSource, TextureFormatFollowsSmoothAlpha) {
  m_Source->AddImage(1, kQuadrants, nullptr, 1.0f, 0xFFFFFFFF, 0, false);
  // Textures are shared by file, so the smooth record needs a file of its own to get a texture
  // with a different format.
  m_Folder.Write("data/UI/image/smooth.tga", QuadrantTexture::Tga());
  m_Source->AddImage(2, "UI/image/smooth.tga", nullptr, 1.0f, 0xFFFFFFFF, 0x123, true);
  m_Source->LoadAll();
  qvk::CNImage* plain = nullptr;
  qvk::CNImage* smooth = nullptr;
  // GetImage hands out a reference, which the Release calls at the end give back. The parameters
  // can be read while the loads are still pending.
  m_Source->GetTexture(m_Source->GetImageInfo(1))->GetImage(&plain);
  m_Source->GetTexture(m_Source->GetImageInfo(2))->GetImage(&smooth);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(smooth, nullptr);
  EXPECT_EQ(plain->m_Param.m_Format, uint32_t(D3DFMT_A1R5G5B5));
  // Format 0 is expected when 32-bit textures are supported, otherwise the 16-bit format with four
  // bits of alpha.
  EXPECT_EQ(smooth->m_Param.m_Format, graphics_.m_bTexture32Supported ? 0u : uint32_t(D3DFMT_A4R4G4B4));
  EXPECT_EQ(smooth->m_Param.m_ColorKey, 0x123u);
  plain->Release();
  smooth->Release();
  FinishLoads();
}

}  // namespace
