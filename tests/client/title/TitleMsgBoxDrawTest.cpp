// The title screens' skinned windows as drawn: the message box draws its own
// skin ("ui/ttlfrm0.bcv": border, caption bar and filter, the button's face
// from "ui/btn02.bcv") with its text and caption over it, an inner window
// and the terms list theirs; the client's plain box shows the toolkit's
// stock face unless it was made with a check box of its own caption.
#include "../ui/UiSceneFixture.h"

#include "CGWModelessMsgBox.h"
#include "CGWTitleAllFrame.h"
#include "UiSkinSet.h"
#include "UiTextureSet.h"

#include <memory>

namespace {

using zorvtest::TitleSkinCell;
using zorvtest::UiImageColour;

class TitleMsgBoxDraw : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    zorvtest::WriteTitleSkins(m_Folder, "data");
    owner = Make("owner", nullptr, {0, 0, 800, 600}, GWS_OVERLAPPED | GWS_VISIBLE);
  }
  // The one box the owner holds.
  CGWModelessMsgBox* Box() {
    for (CGWBase* child : owner->GetChildren())
      if (auto* box = dynamic_cast<CGWModelessMsgBox*>(child)) return box;
    return nullptr;
  }
  static void Part(FramePicture* p, uint32_t id, const RECT& rc) { p->Paint(rc, UiImageColour(TitleSkinCell(id))); }
  // The skin's border (4 x 4 parts) under the caption bar, the bar's ends (4 x 16) and middle, the filter.
  static void TitleSkinFrame(FramePicture* p, const RECT& w, uint32_t filter) {
    const LONG l = w.left, t = w.top + 24, r = w.right, b = w.bottom;
    Part(p, 7, {l, t, l + 4, t + 4});
    Part(p, 9, {r - 4, t, r, t + 4});
    Part(p, 12, {l, b - 4, l + 4, b});
    Part(p, 15, {r - 4, b - 4, r, b});
    Part(p, 8, {l + 4, t, r - 4, t + 4});
    Part(p, 10, {l, t + 4, l + 4, b - 4});
    Part(p, 11, {r - 4, t + 4, r, b - 4});
    Part(p, 13, {l + 4, b - 4, r - 4, b});
    Part(p, 16, {l + 4, t + 4, r - 4, b - 4});
    Part(p, 2, {l, w.top, l + 4, w.top + 16});
    Part(p, 4, {r - 4, w.top, r, w.top + 16});
    Part(p, 3, {l + 4, w.top, r - 4, w.top + 16});
    Part(p, filter, {l + 5, w.top + 20, r - 5, b - 5});
  }

  uitest::LogWindow* owner = nullptr;
};

TEST_F(TitleMsgBoxDraw, TheTitleBoxDrawsItsSkinItsTextAndItsCaption) {
  ASSERT_TRUE(ShowTtlMsgBox(owner, u"文字", u"Error", 1));
  CGWModelessMsgBox* box = Box();
  ASSERT_NE(box, nullptr);
  DrawUi();  // asks for the skin's textures
  FinishLoads();
  RECT w, client, button;
  box->GetWindowRect(&w);
  box->GetClientRect(&client);
  box->ClientToScreenRect(&client);
  box->GetButton(0)->GetWindowRect(&button);
  FramePicture expected(kBackground);
  TitleSkinFrame(&expected, w, 190);
  expected.Paint(button, UiImageColour(144));  // the face of a button that is up
  // The text above the button and the caption at (8, 9) of the box, each checked by its colour.
  const RECT text{client.left, client.top, client.right, button.top};
  const RECT caption{w.left + 8, w.top + 9, w.left + 8 + 5 * kGlyph, w.top + 9 + kGlyph};
  expected.Ignore(text);
  expected.Ignore(caption);
  const std::vector<uint32_t> frame = DrawUi();
  expected.Expect(frame);
  EXPECT_GT(FramePicture::Count(frame, text, kTtlTextColor), 20) << "the text's glyphs";
  EXPECT_GT(FramePicture::Count(frame, caption, 0xFFFFFFFF) + FramePicture::Count(frame, caption, 0xFFC4C4C4), 20)
      << "the caption in the active or inactive colour";
  Ui().Term();
}

// The inner windows of the title screens ("ui/ttlfrm3.bcv"): the border
// below the 24-pixel caption band, the caption bar and filter 189 inset by
// 5 pixels (20 at the top); their background is the frame's own.
TEST_F(TitleMsgBoxDraw, AnInnerWindowDrawsItsBorderCaptionBarAndFilter) {
  const auto inner = std::make_unique<CGWSkinTtlBaseWnd>();
  ASSERT_TRUE(inner->Create(&Ui(), u"", 150, 100, 320, 240, GWS_VISIBLE, 0, owner, nullptr, 70, 0, 0));
  inner->LoadFrameSkin("ui/ttlfrm3.bcv");
  DrawUi();
  FinishLoads();
  RECT w;
  inner->GetWindowRect(&w);
  FramePicture expected(kBackground);
  TitleSkinFrame(&expected, w, 189);
  expected.Expect(DrawUi());
  inner->DestroyWindow();
  Ui().DestroyPendingWindows();
  Ui().Term();
}

// The terms list ("ui/ttlfrm4.bcv"): its frame, then filter 200 stretched
// over the whole window rectangle, which the sample skin's opaque filter
// covers to the last pixel.
TEST_F(TitleMsgBoxDraw, TheTermsListsFilterCoversItsWholeWindow) {
  const auto list = std::make_unique<CGWSkinTtlMsgTextListCtrl>();
  ASSERT_TRUE(list->Create(&Ui(), u"", 150, 100, 320, 240, GWS_VISIBLE, 0, owner, nullptr, 71, 0, 0));
  list->LoadListSkin("ui/ttlfrm4.bcv");
  list->SetBkColor(kTtlFrameBack);  // as the terms window sets it
  DrawUi();
  FinishLoads();
  RECT w;
  list->GetWindowRect(&w);
  FramePicture expected(kBackground);
  Part(&expected, 200, w);
  expected.Expect(DrawUi());
  list->DestroyWindow();
  Ui().DestroyPendingWindows();
  Ui().Term();
}

TEST_F(TitleMsgBoxDraw, APlainBoxShowsTheStockFaceUnlessItHasACheckBoxCaptionOfItsOwn) {
  const struct {
    const char16_t* checkCaption;
    bool face;
  } cases[] = {{nullptr, true}, {u"また", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    auto* box = new CGWModelessMsgBox;
    ASSERT_TRUE(box->CreateEx(&Ui(), 44, u"caption", u"text", 1, c.checkCaption, owner, nullptr, 0));
    RECT client;
    box->GetClientRect(&client);
    box->ClientToScreenRect(&client);
    // The client area's left edge, clear of the text and the buttons.
    const RECT edge{client.left + 1, client.top + 1, client.left + 4, client.bottom - 1};
    const std::vector<uint32_t> frame = DrawUi();
    const int face = FramePicture::Count(frame, edge, UiImageColour(87));
    const int bare = FramePicture::Count(frame, edge, kBackground);
    const int all = int((edge.right - edge.left) * (edge.bottom - edge.top));
    EXPECT_EQ(face, c.face ? all : 0);
    EXPECT_EQ(bare, c.face ? 0 : all);
    box->DestroyWindow();
  }
  Ui().Term();
}

}  // namespace
