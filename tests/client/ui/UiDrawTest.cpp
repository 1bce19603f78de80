// The UI drawn back to front on the software device: top-level windows in
// z-order, each popup right above its own top-level window, the drag image
// above everything; expected pixels are painted here in that order.
#include "FramePicture.h"
#include "UiImageFixture.h"
#include "UiTestWindows.h"

#include <CGWRenderSet.h>
#include <CGWUIDragImage.h>
#include <DX9_NDxDraw.h>

namespace {

constexpr uint32_t kBackground = 0xFF102030;

// A window that fills its window rectangle with its colour.
class PaintWindow : public CGWBase {
 public:
  explicit PaintWindow(uint32_t colour) : m_colour(colour) {}
  int OnDraw(CGWDrawContext* ctx, uint32_t) override {
    RECT rc;
    GetWindowRect(&rc);
    CGWRenderSet(nullptr).FillRect(ctx, &rc, m_colour);
    return 1;
  }

 private:
  uint32_t m_colour;
};

class SquareImage : public CGWUIDragImage {
 public:
  int Draw(CGWDrawContext* ctx) override {
    CGWRenderSet(nullptr).FillRect(ctx, &m_rc, 0xFFFFFFFF);
    return 1;
  }
  RECT m_rc{330, 330, 500, 380};
};

class UiDraw : public UiImageFixture, public uitest::UiFixture {
 protected:
  void TearDown() override {
    Ui().Term();
    Ui().ReleaseUIImages();
    UiImageFixture::TearDown();
  }
  PaintWindow* Make(uint32_t colour, CGWBase* parent, RECT rc, uint32_t style) {
    m_Windows.push_back(std::make_unique<PaintWindow>(colour));
    PaintWindow* w = m_Windows.back().get();
    w->Create(&Ui(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, style, 0, parent,
              nullptr, 0, 0, 0);
    return w;
  }
  void Paint(const CGWBase* w, uint32_t argb) {
    RECT r;
    w->GetWindowRect(&r);
    Paint(r, argb);
  }
  void Paint(const RECT& r, uint32_t argb) { m_Expected.Paint(r, argb); }
  void ExpectFrame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    Ui().Draw(&graphics_, 0);
    device_->EndScene();
    m_Expected.Expect(Frame());
  }

  std::vector<std::unique_ptr<PaintWindow>> m_Windows;
  FramePicture m_Expected{kBackground};
};

TEST_F(UiDraw, PopupsSitAboveTheirWindowAndBelowWindowsInFront) {
  const uint32_t top = GWS_OVERLAPPED | GWS_VISIBLE;
  PaintWindow* back = Make(0xFFFF0000, Desktop(), {100, 100, 300, 300}, top);
  PaintWindow* popup = Make(0xFF00FF00, back, {150, 150, 300, 300}, GWS_POPUP | GWS_VISIBLE);
  PaintWindow* front = Make(0xFF0000FF, Desktop(), {200, 200, 350, 350}, top);
  Ui().ActivateWindow(front);
  ASSERT_EQ(Desktop()->GetChildren().front(), front);
  Paint(back, 0xFFFF0000);
  Paint(popup, 0xFF00FF00);
  Paint(front, 0xFF0000FF);
  ExpectFrame();
}

TEST_F(UiDraw, DragImageIsDrawnAboveEverything) {
  const uint32_t top = GWS_OVERLAPPED | GWS_VISIBLE;
  PaintWindow* back = Make(0xFFFF0000, Desktop(), {100, 100, 300, 300}, top);
  PaintWindow* popup = Make(0xFF00FF00, back, {150, 150, 300, 300}, GWS_POPUP | GWS_VISIBLE);
  auto* image = new SquareImage;
  Ui().GetDragImageControl()->BeginDrag(qvk::TNref_ptr<CGWUIDragImage>(image));
  Paint(back, 0xFFFF0000);
  Paint(popup, 0xFF00FF00);
  Paint(image->m_rc, 0xFFFFFFFF);
  ExpectFrame();
  // Ending another image's drag keeps this one; ending its own removes it.
  SquareImage other;
  Ui().GetDragImageControl()->EndDrag(&other);
  EXPECT_EQ(Ui().GetDragImageControl()->GetImage(), image);
  Ui().GetDragImageControl()->EndDrag(image);
  EXPECT_EQ(Ui().GetDragImageControl()->GetImage(), nullptr);
}

TEST_F(UiDraw, HiddenWindowsAndTheirChildrenDrawNothing) {
  PaintWindow* hidden = Make(0xFFFF0000, Desktop(), {100, 100, 300, 300}, GWS_OVERLAPPED);
  Make(0xFF00FF00, hidden, {10, 10, 50, 50}, GWS_CHILD | GWS_VISIBLE);
  ExpectFrame();
}

TEST_F(UiDraw, FrameWindowDrawsCaptionBarAndCloseBoxOverItsClient) {
  // The UI samples linearly: source rectangles keep a texel clear of the quadrant seams.
  const RECT red{1, 1, 3, 3}, green{5, 1, 7, 3}, blue{1, 5, 3, 7}, white{5, 5, 7, 7};
  for (const auto& [id, src] : {std::pair{88u, red}, {89u, green}, {90u, blue}, {24u, white}})
    Ui().GetImageSrc()->AddImage(id, "UI/image/quadrants.tga", &src, 1.0f, 0xFFFFFFFF, 0, false);
  Ui().GetImageSrc()->LoadAll();
  FinishLoads();
  PaintWindow* w = Make(0xFF808000, Desktop(), {100, 100, 400, 300},
                        GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_CLOSEBOX);
  Ui().ActivateWindow(w);
  Paint(w, 0xFF808000);
  // The active bar is the caption height (23) plus one high: 16-pixel caps, the middle between.
  Paint({100, 100, 116, 124}, 0xFFFF0000);
  Paint({116, 100, 384, 124}, 0xFF00FF00);
  Paint({384, 100, 400, 124}, 0xFF0000FF);
  Paint({380, 104, 396, 120}, 0xFFFFFFFF);  // the close box, 20 from the right, 4 down
  ExpectFrame();
}

}  // namespace
