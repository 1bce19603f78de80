// Render-set primitives on the software device: every pixel of the frame is
// compared with a picture painted here from the listed bands, in their order.
#include "FramePicture.h"
#include "UiImageFixture.h"

#include <CGWBase.h>
#include <CGWRenderSet.h>
#include <CGWUIObject.h>
#include <CGWUISystem.h>

#include <functional>

namespace {

// Each test paints the picture it expects into m_Expected, draws the same shapes through
// CGWRenderSet inside Render and compares the two; the shading test samples single pixels instead.
// Both sides start from kBackground, so a stray pixel fails just as a missing one does. Tests that
// draw images call Register first: it cuts the ids out of one four-coloured texture, so the colour
// on screen tells which image was used.
constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFFC4C4C4, kMid = 0xFF7F7F7F;

// Quadrant source rectangles and the colour each one shows.
constexpr RECT kRed{0, 0, 4, 4}, kGreen{4, 0, 8, 4}, kBlue{0, 4, 4, 8}, kWhiteSquare{4, 4, 8, 8};
constexpr uint32_t kBorder = 0xFF403080;

class RenderSet : public UiImageFixture {
 protected:
  void TearDown() override {
    // m_Ui is a member and outlives TearDown, so its images are released by hand before the base
    // fixture shuts down.
    m_Ui.ReleaseUIImages();
    UiImageFixture::TearDown();
  }
  // Registers the images in the UI image list and loads their textures.
  void Register(std::initializer_list<std::pair<uint32_t, RECT>> images) {
    for (const auto& [id, src] : images)
      m_Ui.GetImageSrc()->AddImage(id, "UI/image/quadrants.tga", &src, 1.0f, 0xFFFFFFFF, 0, false);
    m_Ui.GetImageSrc()->LoadAll();
    FinishLoads();
  }
  std::vector<uint32_t> Render(const std::function<void()>& draw) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    draw();
    device_->EndScene();
    return Frame();
  }
  void Paint(const RECT& r, uint32_t argb) { m_Expected.Paint(r, argb); }
  // Bands of the thickness along the four edges, all in one colour.
  void PaintBands(const RECT& r, int t, uint32_t argb) {
    // Right and bottom are exclusive: with top 60 and t = 8 this band is rows 60 to 67. The bands
    // overlap in the corners, which a single colour hides.
    Paint({r.left, r.top, r.right, r.top + t}, argb);
    Paint({r.left, r.bottom - t, r.right, r.bottom}, argb);
    Paint({r.left, r.top, r.left + t, r.bottom}, argb);
    Paint({r.right - t, r.top, r.right, r.bottom}, argb);
  }
  // Top, bottom, left, right 1-pixel lines, in that order.
  void PaintLines(const RECT& r, uint32_t topLeft, uint32_t bottomRight) {
    // The order decides the corners: the left line repaints the bottom-left pixel and the right
    // line, painted last, takes the top-right one. For {11, 11, 59, 29} in white and grey, (11,
    // 28) is white and (58, 11) is grey.
    Paint({r.left, r.top, r.right, r.top + 1}, topLeft);
    Paint({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Paint({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    Paint({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  }
  void ExpectFrame(const std::vector<uint32_t>& frame) { m_Expected.Expect(frame); }

  CGWUISystem m_Ui{800, 600};
  CGWRenderSet m_Set{&m_Ui};
  FramePicture m_Expected{kBackground};
};

TEST_F(RenderSet, FillsRectanglesInTheirColour) {
  const RECT a{10, 20, 50, 35}, corner{0, 0, 1, 1};
  Paint(a, 0xFFFF8000);
  // Width 7 and height 9 from (40, 30). It overlaps the first rectangle in rows 30 to 34, so it
  // must be painted second, as it is drawn.
  Paint({40, 30, 47, 39}, 0xFF00FF00);
  Paint(corner, 0xFF0000FF);
  ExpectFrame(Render([&] {
    m_Set.FillRect(&graphics_, &a, 0xFFFF8000);
    m_Set.FillRectXYWH(&graphics_, 40, 30, 7, 9, 0xFF00FF00);
    m_Set.FillRectNoTexture(&graphics_, &corner, 0xFF0000FF);
  }));
}

TEST_F(RenderSet, FrameRectIsFourInnerLines) {
  const RECT r{100, 100, 140, 120}, one{5, 5, 6, 6};
  PaintLines(r, 0xFFFFFF00, 0xFFFFFF00);
  // In a one-pixel rectangle all four lines fall on the same pixel, and nothing may spill around
  // it.
  Paint(one, 0xFFFF00FF);
  ExpectFrame(Render([&] {
    m_Set.DrawFrameRect(&graphics_, &r, 0xFFFFFF00);
    m_Set.DrawFrameRect(&graphics_, &one, 0xFFFF00FF);
  }));
}

TEST_F(RenderSet, BoxesAreRaisedOrPressed) {
  const RECT raised{10, 10, 60, 30}, pressed{100, 10, 150, 30};
  PaintLines(raised, kBlack, kBlack);
  PaintLines({11, 11, 59, 29}, kWhite, kGrey);
  PaintLines(pressed, kBlack, kBlack);
  PaintLines({101, 11, 149, 29}, kMid, kMid);
  ExpectFrame(Render([&] {
    m_Set.Draw3DBox(&graphics_, &raised, false);
    m_Set.Draw3DBox(&graphics_, &pressed, true);
  }));
}

TEST_F(RenderSet, BordersNeedTheBorderStyle) {
  const RECT r{50, 60, 250, 200};
  const int b = 8;  // border width
  PaintBands(r, b, kBorder);
  const RECT plain{300, 300, 400, 350};
  const int m = 3;  // inner margin
  PaintBands(plain, m, kBorder);
  // Drawn without GWS_BORDER and never painted, so this area must stay background.
  const RECT none{500, 60, 600, 200};
  ExpectFrame(Render([&] {
    m_Set.Draw3DBorder(&graphics_, &r, GWS_BORDER, true);
    m_Set.Draw3DBorder(&graphics_, &none, 0, false);
    m_Set.DrawPlainBorder(&graphics_, &plain);
  }));
}

TEST_F(RenderSet, BorderShadesFromOuterToInnerColour) {
  m_Ui.SetMetric(42, int(0xFF000000));
  m_Ui.SetMetric(43, int(0xFFFFFFFF));
  const RECT r{100, 100, 300, 300};
  const std::vector<uint32_t> frame = Render([&] { m_Set.Draw3DBorder(&graphics_, &r, GWS_BORDER, true); });
  // Top band: the first row is near black, the eighth near white; the left band runs left to right.
  auto level = [&](int x, int y) { return int(frame[size_t(y) * 800 + size_t(x)] & 0xFF); };
  // The samples sit halfway along each band, clear of the corners where bands overlap. The bounds
  // leave the exact blend open: below 48 at the outer edge, above 207 at the inner one.
  EXPECT_LT(level(200, 100), 0x30);
  EXPECT_GT(level(200, 107), 0xCF);
  EXPECT_LT(level(100, 200), 0x30);
  EXPECT_GT(level(107, 200), 0xCF);
}

TEST_F(RenderSet, CaptionBarCapsAndStretchedMiddle) {
  // Image 4 is loaded although neither bar should show it: a green right cap on the inactive bar
  // would mean the close box was ignored.
  Register({{88, kRed}, {89, kGreen}, {90, kBlue}, {2, kBlue}, {3, kWhiteSquare}, {4, kGreen}, {5, kRed}});
  CGWUIObject obj;
  const RECT active{100, 100, 300, 250}, inactive{100, 300, 300, 450};
  const int caption = 23;  // caption-height metric
  // The active bar is one row taller than the metric, rows 100 to 123 against 300 to 322 below.
  // The 16-pixel caps leave 168 columns for the middle.
  Paint({100, 100, 116, 100 + caption + 1}, 0xFFFF0000);
  Paint({116, 100, 284, 100 + caption + 1}, 0xFF00FF00);
  Paint({284, 100, 300, 100 + caption + 1}, 0xFF0000FF);
  // Inactive with a close box: the right cap is image 5.
  Paint({100, 300, 116, 300 + caption}, 0xFF0000FF);
  Paint({116, 300, 284, 300 + caption}, 0xFFFFFFFF);
  Paint({284, 300, 300, 300 + caption}, 0xFFFF0000);
  ExpectFrame(Render([&] {
    m_Set.DrawCaptionBar(&graphics_, &active, &obj, m_Ui.GetImageSrc(), GWS_CAPTION, true);
    m_Set.DrawCaptionBar(&graphics_, &inactive, &obj, m_Ui.GetImageSrc(), GWS_CAPTION | GWS_CLOSEBOX, false);
  }));
}

TEST_F(RenderSet, CaptionBoxesOverTheirParts) {
  Register({{24, kRed}, {25, kGreen}, {27, kBlue}, {30, kWhiteSquare}, {34, kGreen}});
  CGWUIObject obj;
  // Part positions are relative to the window: x 170, y 4 in the window at (100, 100) gives the
  // screen rectangle {270, 104, 286, 118} expected below.
  obj.SetPart(GW_PART_CLOSE, 170, 4, 16, 14, true, true, true);
  obj.SetPart(GW_PART_MINIMIZE, 130, 4, 16, 14, true, true, true);
  obj.SetPart(GW_PART_NORMALIZE, 150, 4, 16, 14, true, true, true);
  const RECT a{100, 100, 300, 250}, b{100, 300, 300, 450};
  Paint({270, 104, 286, 118}, 0xFFFF0000);  // close
  Paint({230, 104, 246, 118}, 0xFF0000FF);  // minimise
  Paint({270, 304, 286, 318}, 0xFF00FF00);  // close, pressed
  Paint({230, 304, 246, 318}, 0xFFFFFFFF);  // minimise of a minimised window
  Paint({250, 304, 266, 318}, 0xFF00FF00);  // normalise of a maximised window, pressed
  ExpectFrame(Render([&] {
    m_Set.DrawCloseBox(&graphics_, &a, &obj, false);
    m_Set.DrawMinimizeBox(&graphics_, &a, &obj, GWS_MINBOX, false, false);
    m_Set.DrawCloseBox(&graphics_, &b, &obj, true);
    m_Set.DrawMinimizeBox(&graphics_, &b, &obj, GWS_MINBOX, true, false);
    m_Set.DrawNormalizeBox(&graphics_, &b, &obj, GWS_NORMALBOX | GWS_MAXIMIZED, false, true);
  }));
}

}  // namespace
