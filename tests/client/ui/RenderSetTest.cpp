// Render-set primitives on the software device: every pixel of the frame is
// compared with a picture painted here from the listed bands, in their order.
#include "FramePicture.h"
#include "GraphicsFixture.h"

#include <CGWRenderSet.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

#include <functional>

namespace {

constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFFC4C4C4, kMid = 0xFF7F7F7F;

class RenderSet : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
  }
  void TearDown() override {
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }
  std::vector<uint32_t> Render(const std::function<void()>& draw) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    draw();
    device_->EndScene();
    return Frame();
  }
  void Paint(const RECT& r, uint32_t argb) { m_Expected.Paint(r, argb); }
  // Top, bottom, left, right 1-pixel lines, in that order.
  void PaintLines(const RECT& r, uint32_t topLeft, uint32_t bottomRight) {
    Paint({r.left, r.top, r.right, r.top + 1}, topLeft);
    Paint({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Paint({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    Paint({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  }
  void ExpectFrame(const std::vector<uint32_t>& frame) { m_Expected.Expect(frame); }

  CGWRenderSet m_Set{nullptr};
  FramePicture m_Expected{kBackground};
};

TEST_F(RenderSet, FillsRectanglesInTheirColour) {
  const RECT a{10, 20, 50, 35}, corner{0, 0, 1, 1};
  Paint(a, 0xFFFF8000);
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

}  // namespace
