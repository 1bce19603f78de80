// The chat window's frame from its skin: corners in their own size at the
// window's corners, edges stretched between them, the ground inside, the
// corner with the resize grip unless the windows are locked; without the
// frame parts the window keeps the base background.
#include "../ui/UiSceneFixture.h"

#include "CGWChat.h"
#include "CGWImageSrcManager.h"
#include "UiTextureSet.h"

namespace {

using zorvtest::QuadrantTexture;

constexpr RECT kRed{1, 1, 3, 3}, kGreen{5, 1, 7, 3}, kBlue{1, 5, 3, 7}, kWhite{5, 5, 7, 7};

class ChatFrameTest : public uitest::UiSceneFixture {
 protected:
  void Make(uint32_t style) {
    ASSERT_TRUE(chat.Create(&Ui(), u"全体", 100, 100, 200, 100, GWS_VISIBLE | style, 0, nullptr, nullptr, 46, 0, 0));
  }
  // Corners red, the grip corner white, edges green, the ground blue; every piece 2 x 2.
  void AddFrameParts() {
    const RECT* parts[] = {&kRed, &kGreen, &kRed, &kGreen, &kGreen, &kRed, &kGreen, &kWhite, &kRed, &kBlue};
    for (uint32_t i = 0; i < 10; ++i)
      chat.GetImageSrc()->AddImage(CGWChat::kImgFrameFirst + i, "UI/image/quadrants.tga", parts[i], 1.0f,
                                   0xFFFFFFFF, 0, false);
    chat.ApplySkin();
    FinishLoads();
    ASSERT_EQ(chat.PrepareDraw(), 1);
  }
  FramePicture Framed(bool grip) {
    RECT w;
    chat.GetWindowRect(&w);
    FramePicture expected(kBackground);
    expected.Paint(w, QuadrantTexture::kBottomLeft);
    expected.Paint({w.left + 2, w.top, w.right - 2, w.top + 2}, QuadrantTexture::kTopRight);
    expected.Paint({w.left + 2, w.bottom - 2, w.right - 2, w.bottom}, QuadrantTexture::kTopRight);
    expected.Paint({w.left, w.top + 2, w.left + 2, w.bottom - 2}, QuadrantTexture::kTopRight);
    expected.Paint({w.right - 2, w.top + 2, w.right, w.bottom - 2}, QuadrantTexture::kTopRight);
    expected.Paint({w.left, w.top, w.left + 2, w.top + 2}, QuadrantTexture::kTopLeft);
    expected.Paint({w.right - 2, w.top, w.right, w.top + 2}, QuadrantTexture::kTopLeft);
    expected.Paint({w.left, w.bottom - 2, w.left + 2, w.bottom}, QuadrantTexture::kTopLeft);
    expected.Paint({w.right - 2, w.bottom - 2, w.right, w.bottom},
                   grip ? QuadrantTexture::kBottomRight : QuadrantTexture::kTopLeft);
    return expected;
  }
  void TearDown() override {
    chat.DestroyWindow();
    UiSceneFixture::TearDown();
  }

  CGWChat chat;
};

TEST_F(ChatFrameTest, TheSkinFrameCoversTheWindowWithTheGrip) {
  Make(GWS_OVERLAPPED | GWS_SIZEEDGE);
  AddFrameParts();
  Framed(true).Expect(DrawWith([&] { EXPECT_EQ(chat.DrawSkinBackground(&graphics_), 1); }));
}

TEST_F(ChatFrameTest, LockedWindowsShowTheCornerWithoutTheGrip) {
  Make(GWS_OVERLAPPED | GWS_SIZEEDGE | GWS_MOVELOCK);
  AddFrameParts();
  Framed(false).Expect(DrawWith([&] { chat.DrawSkinBackground(&graphics_); }));
}

TEST_F(ChatFrameTest, WithoutTheFramePartsTheBaseBackgroundStays) {
  Make(GWS_OVERLAPPED | GWS_SKINBACK);
  chat.SetBackColor(0xFF336699);
  RECT client = chat.ClientRectScreen();
  FramePicture expected(kBackground);
  expected.Paint(client, 0xFF336699);
  expected.Expect(DrawWith([&] { EXPECT_EQ(chat.DrawSkinBackground(&graphics_), 1); }));
}

}  // namespace
