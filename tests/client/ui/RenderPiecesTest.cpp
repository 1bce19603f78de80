// The render set's image pieces on the software device, each case drawn alone
// over the background and compared pixel by pixel with the pieces it should
// place, in the test set's colour of each id; the UI image list's table.
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <CGWImageSrcManager.h>
#include <CGWRenderSet.h>
#include <CGWWhiteFrame.h>

#include <functional>

namespace {

using zorvtest::UiImageColour;

// The lines of a 3D box: black outline, white and grey for the raised look, the middle grey for
// the pressed one.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFFC4C4C4, kMid = 0xFF7F7F7F;

// What a case should show: pieces of ids, or plain colours (id 0), painted in order.
struct Piece {
  // A nonzero id takes its colour from the test set and ignores the colour field.
  uint32_t id;
  RECT rc;
  uint32_t colour = 0;
};

class RenderPieces : public uitest::UiSceneFixture {
 protected:
  // Ids 37 to 55 serve the scroll bars and 144 to 159 the button faces. The loads must be finished
  // before a case draws.
  void SetUp() override {
    UiSceneFixture::SetUp();
    zorvtest::AddTestPieces(&m_Own, 37, 55);
    zorvtest::AddTestPieces(&m_Own, 144, 159);
    m_Own.LoadAll();
    FinishLoads();
  }
  void TearDown() override {
    // The textures are let go before the base fixture is torn down.
    m_Own.ClearTextures();
    UiSceneFixture::TearDown();
  }
  CGWRenderSet& Set() { return *Ui().GetRenderSet(); }
  // Expected pieces are painted in list order, so where two overlap the later one counts, and the
  // lists must follow the drawing order. An empty list demands that the background stays
  // untouched.
  void Expect(const std::function<void()>& draw, const std::vector<Piece>& pieces) {
    FramePicture expected(kBackground);
    for (const Piece& p : pieces) expected.Paint(p.rc, p.id != 0 ? UiImageColour(p.id) : p.colour);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    FrameStates();
    draw();
    device_->EndScene();
    expected.Expect(Frame());
  }
  // A raised or pressed 3D box over r: outline, then the inner lines top, bottom, left, right.
  static std::vector<Piece> Box(const RECT& r, uint32_t fill, bool pressed) {
    // The inner lines run one pixel inside the outline. Their order settles the corners: in a
    // raised box the left line covers the bottom one, so the lower left is white, and the right
    // line covers the top one, so the upper right is grey.
    const RECT i{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    const uint32_t tl = pressed ? kMid : kWhite, br = pressed ? kMid : kGrey;
    return {{0, r, fill},
            {0, {r.left, r.top, r.right, r.top + 1}, kBlack},
            {0, {r.left, r.bottom - 1, r.right, r.bottom}, kBlack},
            {0, {r.left, r.top, r.left + 1, r.bottom}, kBlack},
            {0, {r.right - 1, r.top, r.right, r.bottom}, kBlack},
            {0, {i.left, i.top, i.right, i.top + 1}, tl},
            {0, {i.left, i.bottom - 1, i.right, i.bottom}, br},
            {0, {i.left, i.top, i.left + 1, i.bottom}, tl},
            {0, {i.right - 1, i.top, i.right, i.bottom}, br}};
  }

  CGWImageSrcManager m_Own;  // a control's own image source with scroll-bar pieces and button faces
};

TEST_F(RenderPieces, ScrollBarsTrackThumbAndArrowsByOrientationAndPress) {
  // The track fills the gap between the arrows, 116 to 284, with 8-pixel ends and the middle
  // stretched over 124 to 276.
  const RECT up{100, 100, 116, 116}, down{100, 284, 116, 300};
  RECT thumb{100, 150, 116, 190};
  // The thumb is built the same way: ends at 150..158 and 182..190, the middle between them.
  // Swapping the two flags changes both arrow images: 38 and 39 here, 40 and 37 in the next case.
  Expect([&] { Set().DrawScrollBar(&graphics_, nullptr, &up, &down, &thumb, nullptr, GWS_VSCROLL, 0, false, true, &m_Own); },
         {{41, {100, 116, 116, 124}}, {43, {100, 276, 116, 284}}, {42, {100, 124, 116, 276}},
          {44, {100, 150, 116, 158}}, {46, {100, 182, 116, 190}}, {45, {100, 158, 116, 182}},
          {38, down}, {39, up}});
  // A thumb under 16 high is left out.
  RECT flat{100, 150, 116, 165};
  // At 15 high the thumb has no room for its two 8-pixel ends.
  Expect([&] { Set().DrawScrollBar(&graphics_, nullptr, &up, &down, &flat, nullptr, GWS_VSCROLL, 0, true, false, &m_Own); },
         {{41, {100, 116, 116, 124}}, {43, {100, 276, 116, 284}}, {42, {100, 124, 116, 276}},
          {40, down}, {37, up}});
  const RECT left{100, 100, 116, 116}, right{284, 100, 300, 116};
  // Not const, because the call writes the rectangle back. In a horizontal bar the thumb is inset
  // by 3 on each side: 150..190 becomes 153..187 and 100..116 becomes 103..113.
  RECT bar{150, 100, 190, 116};
  Expect([&] { Set().DrawScrollBar(&graphics_, nullptr, &left, &right, &bar, nullptr, GWS_HSCROLL, 0, true, false, &m_Own); },
         {{54, {114, 101, 128, 115}}, {52, {270, 101, 284, 115}}, {53, {116, 101, 270, 115}},
          {55, {153, 103, 187, 113}}, {51, right}, {48, left}});
  EXPECT_EQ(bar.left, 153);  // the thumb handed back is the inset one
  EXPECT_EQ(bar.bottom, 113);
  // Without an image source the UI image list is used, which holds no scroll-bar pieces.
  Expect([&] { Set().DrawScrollBar(&graphics_, nullptr, &up, &down, &thumb, nullptr, GWS_VSCROLL, 0, false, false, nullptr); },
         {});
}

TEST_F(RenderPieces, ButtonFacesPlainOneImageOrThreePiecesByState) {
  const RECT r{100, 100, 200, 130};
  // Three clearly different colours, so the comparison tells which one a state chose.
  const uint32_t normal = 0xFF3040A0, pressed = 0xFF40A030, other = 0xFFA03040;
  // The source and the state are captured by value, because the drawing runs after this lambda has
  // returned and its parameters are gone.
  const auto face = [&](CGWImageSrcManager* src, int state) {
    return [&, src, state] { Set().DrawButtonFace(&graphics_, &r, nullptr, src, normal, pressed, other, state); };
  };
  // Without images the state picks colour and box: 0 normal and raised, 1 pressed colour and
  // sunken, 2 pressed colour but still raised, 3 the other colour with no lines.
  Expect(face(nullptr, 0), Box(r, normal, false));
  Expect(face(nullptr, 1), Box(r, pressed, true));
  Expect(face(nullptr, 2), Box(r, pressed, false));
  Expect(face(nullptr, 3), {{0, r, other}});
  // Image 144 present: one image per state.
  Expect(face(&m_Own, 2), {{146, r}});
  // Only the three-piece faces: caps at their own 16 x 16 size, the middle stretched in width only.
  CGWImageSrcManager pieces;
  // Image 144 is left out on purpose, since its presence selects the one-image face.
  zorvtest::AddTestPieces(&pieces, 148, 159);
  pieces.LoadAll();
  FinishLoads();
  // Each state owns three ids from 148 on: state 1 starts at 148 + 3 = 151. The pieces are 16 high
  // in a rectangle of 30, so the lower 14 rows keep the background.
  Expect(face(&pieces, 1),
         {{151, {100, 100, 116, 116}}, {153, {184, 100, 200, 116}}, {152, {116, 100, 184, 116}}});
  // One piece missing: nothing at all.
  CGWImageSrcManager broken;
  // State 0 needs 148 to 150, and this source ends at 149.
  zorvtest::AddTestPieces(&broken, 148, 149);
  Expect(face(&broken, 0), {});
  // This source is local to the test, so the fixture's TearDown doesn't reach its textures.
  pieces.ClearTextures();
}

TEST_F(RenderPieces, ButtonsDrawTheirFaceAndTheTextFromTheSkippedCharacterClipped) {
  const RECT r{100, 100, 200, 130};
  const RECT clip{100, 100, 140, 130};  // cuts the second character in half
  const POINT at{110, 107};
  FramePicture expected(kBackground);
  // The face covers all of r, up to x 200, although the clip ends at 140: the clip applies to the
  // text alone.
  expected.Paint(r, UiImageColour(144));
  const RECT text{110, 107, 140, 107 + kGlyph};
  // Glyph pixels can't be predicted as flat rectangles, so the area is left out of the picture
  // comparison and checked separately below.
  expected.Ignore(text);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  device_->BeginScene();
  FrameStates();
  // The 1 after the position skips the leading "x", so the second character of the string is the
  // one drawn at x 110.
  Set().DrawButton(&graphics_, u"xボタ", &r, &clip, &at, 1, &m_Own, 0xFF000000, 0, 0, 0, 0,
                   uint32_t(Ui().GetMetric(GWM_DEFAULT_FONT)));
  device_->EndScene();
  const std::vector<uint32_t> frame = Frame();
  expected.Expect(frame);
  ExpectText(frame, expected, {110, 107, 126, 107 + kGlyph}, 0xFF000000, 1);
  // The clipped character is checked by a count of text-coloured pixels between 126 and the clip
  // edge, not by its shape.
  EXPECT_GT(FramePicture::Count(frame, {126, 107, 140, 107 + kGlyph}, 0xFF000000), 4);
  // Without an image source a button draws nothing at all.
  Expect([&] { Set().DrawButton(&graphics_, u"ボタ", &r, &clip, &at, 0, nullptr, 0xFF000000, 0, 0, 0, 0, 7); }, {});
}

TEST_F(RenderPieces, WindowEdgesFrameBackgroundAndWhiteFrames) {
  CGWBase* w = Make("w", nullptr, {100, 100, 300, 250}, GWS_OVERLAPPED | GWS_BORDER);
  const RECT wr{100, 100, 300, 250};
  // Eight pieces, 7 to 14, run row by row around the window, 8 pixels thick and inside its
  // rectangle.
  Expect([&] { Set().DrawWindowEdges(&graphics_, &wr, w->GetUIObject(), Ui().GetImageSrc(), true, false, false, GWS_BORDER); },
         {{7, {100, 100, 108, 108}}, {8, {108, 100, 292, 108}}, {9, {292, 100, 300, 108}},
          {10, {100, 108, 108, 242}}, {11, {292, 108, 300, 242}}, {12, {100, 242, 108, 250}},
          {13, {108, 242, 292, 250}}, {14, {292, 242, 300, 250}}});
  // The one change is the second flag, and with it set no edges are drawn.
  Expect([&] { Set().DrawWindowEdges(&graphics_, &wr, w->GetUIObject(), Ui().GetImageSrc(), true, true, false, GWS_BORDER); },
         {});
  // The frame background: r narrowed, eight pieces around it, the centre, then the fill one-to-one
  // over all of it (made transparent here so the pieces show).
  Ui().GetImageSrc()->SetImageColor(87, 0x00FFFFFF);
  RECT r{100, 100, 300, 200};
  // Narrowing moves the sides to 101 and 299 and the top to 101. The pieces lie 8 pixels outside
  // that: 101 - 8 = 93, 299 + 8 = 307 and 200 + 8 = 208.
  Expect([&] { Set().DrawFrameBackground(&graphics_, &r, true, false); },
         {{78, {93, 93, 101, 101}}, {79, {101, 93, 299, 101}}, {80, {299, 93, 307, 101}},
          {81, {93, 101, 101, 200}}, {82, {299, 101, 307, 200}}, {83, {93, 200, 101, 208}},
          {84, {101, 200, 299, 208}}, {85, {299, 200, 307, 208}}, {86, {101, 101, 299, 200}}});
  EXPECT_EQ(r.left, 101);
  EXPECT_EQ(r.right, 299);
  RECT withCaption{100, 100, 300, 200};
  // Back to opaque, for this case and for the white frame below that uses image 87 as its fill.
  Ui().GetImageSrc()->SetImageColor(87, 0xFFFFFFFF);
  // The opaque fill is drawn last and hides the pieces under it, so it is the whole expected
  // picture.
  Expect([&] { Set().DrawFrameBackground(&graphics_, &withCaption, true, true); }, {{87, {93, 92, 308, 207}}});
  RECT untouched{100, 100, 300, 200};
  Expect([&] { Set().DrawFrameBackground(&graphics_, &untouched, false, true); }, {});
  // When nothing is drawn, the caller's rectangle must not be narrowed either.
  EXPECT_EQ(untouched.left, 100);

  // White frames: 8-pixel corners and edges around the centre, by look.
  CGWWhiteFrame frame;
  ASSERT_TRUE(frame.Create(&Ui(), nullptr, 400, 300, 100, 60, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  // Nine ids in a row: corners and edges row by row, then the centre. For the 100 x 60 frame the
  // centre is 84 x 44 once 8 pixels go on each side.
  const auto nine = [](uint32_t first) {
    return std::vector<Piece>{{first, {400, 300, 408, 308}},     {first + 1, {408, 300, 492, 308}},
                              {first + 2, {492, 300, 500, 308}}, {first + 3, {400, 308, 408, 352}},
                              {first + 4, {492, 308, 500, 352}}, {first + 5, {400, 352, 408, 360}},
                              {first + 6, {408, 352, 492, 360}}, {first + 7, {492, 352, 500, 360}},
                              {first + 8, {408, 308, 492, 352}}};
  };
  Expect([&] { frame.DrawSkinBackground(&graphics_); }, nine(65));
  frame.m_nLook = 0;
  Expect([&] { frame.DrawSkinBackground(&graphics_); }, nine(56));
  frame.m_nLook = 2;
  std::vector<Piece> filled = nine(65);
  // Look 2 uses the same nine pieces as the starting look and lays image 87 over the entire frame.
  filled.push_back({87, {400, 300, 500, 360}});
  Expect([&] { frame.DrawSkinBackground(&graphics_); }, filled);
  frame.m_nLook = 3;
  // Look 3 draws nothing and answers 1; the answer is checked inside the lambda because the call
  // has to run within the scene.
  Expect([&] { EXPECT_EQ(frame.DrawSkinBackground(&graphics_), 1); }, {});
  frame.m_nLook = 1;
  // A width of 15 can't hold two 8-pixel corners, so the frame draws nothing and returns its error
  // value.
  frame.SetWindowPos(400, 300, 15, 60, 0);
  Expect([&] { EXPECT_EQ(frame.DrawSkinBackground(&graphics_), int(0x80000000)); }, {});
  // The frame is a local object, so it leaves the UI before it goes out of scope.
  frame.DestroyWindow();
}

TEST_F(RenderPieces, GradientFrameBandsTakeTheirColourPairs) {
  const RECT r{100, 100, 200, 180};
  // Each pair gets one colour twice, which makes every band flat and comparable. The bands are 5
  // thick, and the left one is painted after the bottom one, so the lower left corner ends in the
  // first colour.
  const uint32_t a = 0xFF2040C0, b = 0xFFC04020;
  // Top and left in c1/c2, bottom and right (drawn later, over the corners) in c3/c4.
  Expect([&] { Set().DrawGradientFrame(&graphics_, &r, 5, a, a, b, b); },
         {{0, {100, 100, 200, 105}, a}, {0, {100, 175, 200, 180}, b}, {0, {100, 100, 105, 180}, a},
          {0, {195, 100, 200, 180}, b}});
}

TEST_F(RenderPieces, TheUIImageListHoldsItsIdsAndTheFixedRectangles) {
  CGWImageSrcManager* list = Ui().GetImageSrc();
  int count = 0;
  // The scan goes past the last listed id, so an unexpected entry fails too. Ids 37 to 55 and 144
  // upwards are absent, which is why scroll bars and button faces need a source of their own.
  for (uint32_t id = 0; id < 256; ++id) {
    const bool listed = (id >= 2 && id <= 5) || (id >= 7 && id <= 36) || (id >= 56 && id <= 73) ||
                        (id >= 75 && id <= 143);
    EXPECT_EQ(list->HasImage(id), listed) << id;
    count += list->HasImage(id);
  }
  // 4 + 30 + 18 + 69 ids from the four ranges.
  EXPECT_EQ(count, 121);
  struct Fixed {
    uint32_t id;
    const char* file;
    RECT rc;
  };
  // Rectangles are left, top, right, bottom in the source image. Ids 4 and 5 share one rectangle,
  // so equal entries here are intended.
  const Fixed fixed[] = {
      {2, "UI\\image\\ui_003.tga", {16, 8, 32, 31}},      {3, "UI\\image\\ui_003.tga", {64, 8, 80, 31}},
      {4, "UI\\image\\ui_003.tga", {112, 8, 128, 31}},    {5, "UI\\image\\ui_003.tga", {112, 8, 128, 31}},
      {88, "UI\\image\\ui_003.tga", {136, 8, 152, 32}},   {89, "UI\\image\\ui_003.tga", {184, 8, 200, 32}},
      {90, "UI\\image\\ui_003.tga", {232, 8, 248, 32}},   {91, "UI\\image\\ui_003.tga", {312, 264, 320, 278}},
      {92, "UI\\image\\ui_003.tga", {320, 264, 328, 278}}, {93, "UI\\image\\ui_003.tga", {328, 264, 336, 278}},
      {98, "UI\\image\\statusbar.tga", {8, 8, 10, 19}},   {99, "UI\\image\\statusbar.tga", {28, 8, 32, 19}},
      {100, "UI\\image\\statusbar.tga", {106, 8, 109, 19}},
  };
  for (const Fixed& f : fixed) {
    const CGWImageInfo* info = list->GetImageInfo(f.id);
    // Stops the test before the pointer is used below.
    ASSERT_NE(info, nullptr) << f.id;
    EXPECT_STREQ(info->m_szFile, f.file) << f.id;
    EXPECT_EQ(info->m_rcSrc.left, f.rc.left) << f.id;
    EXPECT_EQ(info->m_rcSrc.top, f.rc.top) << f.id;
    EXPECT_EQ(info->m_rcSrc.right, f.rc.right) << f.id;
    EXPECT_EQ(info->m_rcSrc.bottom, f.rc.bottom) << f.id;
  }
  // Named files and the common record values.
  const std::pair<uint32_t, const char*> files[] = {
      {56, "UI\\image\\statusbar.tga"},  {75, "UI\\image\\m_icon_13.tga"}, {87, "UI\\image\\ui_000.tga"},
      {94, "UI\\image\\ui_007.tga"},     {101, "UI\\image\\statusbar.tga"}, {108, "UI\\image\\statusbar.tga"},
      {109, "UI\\image\\statusbar4.tga"}, {112, "UI\\image\\eisyou_00.tga"}, {114, "UI\\image\\ui_005.tga"},
      {117, "UI\\image\\short_01.tga"},  {128, "UI\\image\\short_12.tga"},  {129, "UI\\image\\short_00.tga"},
      {130, "UI\\image\\kanban02.tga"},  {131, "UI\\image\\con_00.tga"},    {135, "UI\\image\\con_04.tga"},
      {136, "UI\\image\\other_03.tga"},  {137, "UI\\image\\name_waku.tga"}, {140, "UI\\image\\facebase.tga"},
      {141, "UI\\image\\ptbg.tga"},      {143, "UI\\image\\chat_win.tga"}};
  for (const auto& [id, file] : files) EXPECT_STREQ(list->GetImageInfo(id)->m_szFile, file) << id;
  // The first, a middle and the last id of the run 101 to 108: each is 96 x 6 and starts in one of
  // two columns, at x 8 or x 136.
  for (uint32_t id : {101u, 104u, 108u}) {
    const RECT& rc = list->GetImageInfo(id)->m_rcSrc;
    EXPECT_EQ(rc.right - rc.left, 96) << id;
    EXPECT_EQ(rc.bottom - rc.top, 6) << id;
    EXPECT_TRUE(rc.left == 8 || rc.left == 136) << id;
  }
  // One id stands for the values every plain entry is expected to share: scale 1 and opaque white,
  // which leaves the image's own colours unchanged.
  const CGWImageInfo* any = list->GetImageInfo(30);
  EXPECT_EQ(any->m_fScale, 1.0f);
  EXPECT_EQ(any->m_dwColor, 0xFFFFFFFFu);
}

}  // namespace
