// A window's own image source and background: drawing held back while its
// textures load (at most eight frames), image 1 or the background colour over
// the client area, the frame look, caption text colours; one-to-one image
// draws that show the texels next to the source rectangle instead of
// stretching it.
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <CGWImageSrcManager.h>

#include <functional>

namespace {

using uitest::LogWindow;
using zorvtest::QuadrantTexture;

class WindowBackground : public uitest::UiSceneFixture {
 protected:
  std::vector<uint32_t> Draw(const std::function<void()>& draw) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    FrameStates();
    draw();
    device_->EndScene();
    return Frame();
  }
};

TEST_F(WindowBackground, DrawingWaitsUpToEightFramesForTheWindowsOwnTextures) {
  LogWindow* w = Make("w", nullptr, {100, 100, 200, 200}, GWS_VISIBLE | GWS_SKINBACK);
  const RECT red{1, 1, 3, 3};  // a texel clear of the quadrant's edges: linear sampling stays red
  w->GetImageSrc()->AddImage(1, "UI/image/quadrants.tga", &red, 1.0f, 0xFFFFFFFF, 0, false);
  w->ApplySkin();  // requests the texture; the load has not finished
  std::vector<int> answers;
  for (int frame = 0; frame < 9; ++frame) answers.push_back(w->PrepareDraw());
  const int fail = int(0x80000000);
  EXPECT_EQ(answers, (std::vector<int>{fail, fail, fail, fail, fail, fail, fail, fail, 1}));
  FinishLoads();
  EXPECT_EQ(w->PrepareDraw(), 1);
  // Image 1 covers the client area, stretched from its source rectangle, instead of the colour.
  w->SetBackColor(0xFF336699);
  FramePicture expected(kBackground);
  expected.Paint({100, 100, 200, 200}, QuadrantTexture::kTopLeft);
  expected.Expect(Draw([&] { w->DrawSkinBackground(&graphics_); }));
}

TEST_F(WindowBackground, ColourOnlyWithAlphaAndOnlyWithTheSkinBackgroundStyle) {
  struct Case {
    uint32_t style, colour;
    bool filled;
  };
  for (const Case& c : {Case{GWS_VISIBLE | GWS_SKINBACK, 0xFF336699, true}, Case{GWS_VISIBLE, 0xFF336699, false},
                        Case{GWS_VISIBLE | GWS_SKINBACK, 0x00336699, false},
                        Case{GWS_VISIBLE | GWS_SKINBACK | GWS_FRAMELOOK, 0xFF336699, false}}) {
    SCOPED_TRACE(c.style);
    LogWindow* w = Make("w", nullptr, {100, 100, 200, 200}, c.style);
    w->SetBackColor(c.colour);
    FramePicture expected(kBackground);
    if (c.filled) expected.Paint({100, 100, 200, 200}, c.colour);
    expected.Expect(Draw([&] { EXPECT_EQ(w->DrawSkinBackground(&graphics_), 1); }));
    w->DestroyWindow();
  }
}

TEST_F(WindowBackground, FrameLookOneDrawsTheFrameBackgroundOverTheClientArea) {
  class Framed : public CGWBase {
   public:
    using CGWBase::m_nFrameLook;
  } w;
  ASSERT_TRUE(w.Create(&Ui(), nullptr, 100, 100, 200, 100, GWS_VISIBLE | GWS_SKINBACK | GWS_FRAMELOOK, 0, nullptr,
                       nullptr, 0, 0, 0));
  w.m_nFrameLook = 1;
  // The client area narrowed by one on three sides, grown by the border: the fill covers it all.
  FramePicture expected(kBackground);
  expected.Paint({93, 93, 307, 208}, zorvtest::UiImageColour(87));
  expected.Expect(Draw([&] { w.DrawSkinBackground(&graphics_); }));
  w.DestroyWindow();
}

TEST_F(WindowBackground, CaptionTextInTheActiveOrInactiveColourAndNoneForAVerticalCaption) {
  LogWindow* a = Make("a", nullptr, {100, 100, 400, 300}, GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION);
  a->SetText(u"窓");
  a->SetCaptionColors(0xFFFF8000, 0xFF0080FF);
  const RECT text{106, 106, 106 + kGlyph, 106 + kGlyph};
  FramePicture nothing(kBackground);
  nothing.Ignore(text);
  Ui().ActivateWindow(a);
  std::vector<uint32_t> frame = Draw([&] { a->DrawCaptionText(&graphics_, nullptr); });
  nothing.Expect(frame);
  ExpectText(frame, nothing, text, 0xFFFF8000, 1);
  Ui().ActivateWindow(Desktop());
  frame = Draw([&] { a->DrawCaptionText(&graphics_, nullptr); });
  ExpectText(frame, nothing, text, 0xFF0080FF, 1);
  a->SetExStyle(GWS_EX_VCAPTION);
  FramePicture(kBackground).Expect(Draw([&] { a->DrawCaptionText(&graphics_, nullptr); }));
}

TEST_F(WindowBackground, OneToOneDrawsShowTheTexelsBesideTheSourceRectangle) {
  CGWImageSrcManager src;
  const RECT topLeft{0, 0, 4, 4};
  src.AddImage(5, "UI/image/quadrants.tga", &topLeft, 1.0f, 0xFFFFFFFF, 0, false);
  src.LoadAll();
  FinishLoads();
  // Stretched, the red quadrant fills the 8 x 8 destination; one-to-one, all four quadrants show.
  const RECT dst{100, 100, 108, 108};
  std::vector<uint32_t> frame = Draw([&] { src.DrawImage(&graphics_, 5, &dst, nullptr); });
  EXPECT_EQ(FramePicture::Count(frame, {101, 101, 107, 107}, QuadrantTexture::kTopLeft), 36);
  FramePicture unscaled(kBackground);
  unscaled.Paint({100, 100, 104, 104}, QuadrantTexture::kTopLeft);
  unscaled.Paint({104, 100, 108, 104}, QuadrantTexture::kTopRight);
  unscaled.Paint({100, 104, 104, 108}, QuadrantTexture::kBottomLeft);
  unscaled.Paint({104, 104, 108, 108}, QuadrantTexture::kBottomRight);
  unscaled.Expect(Draw([&] { EXPECT_TRUE(src.DrawImageRect(&graphics_, 5, &dst, 0, 0)); }));
  // From the bottom-right quadrant's corner the same 4 x 4 shows only that quadrant.
  const RECT bottomRight{4, 4, 8, 8};
  src.AddImage(5, "UI/image/quadrants.tga", &bottomRight, 1.0f, 0xFFFFFFFF, 0, false);
  const RECT small{100, 100, 104, 104};
  FramePicture corner(kBackground);
  corner.Paint(small, QuadrantTexture::kBottomRight);
  corner.Expect(Draw([&] { src.DrawImageRect(&graphics_, 5, &small, 0, 0); }));
  EXPECT_FALSE(src.DrawImageRect(&graphics_, 6, &small, 0, 0));
  src.ClearTextures();
}

}  // namespace
