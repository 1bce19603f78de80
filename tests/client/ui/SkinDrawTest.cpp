// A written skin file drawn: its parts registered in a window's image source
// under their ids and drawn, one per state, from their texture rectangles into
// the base rectangle moved by their offsets, in their colours.
#include "SkinFileWriter.h"
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <CGWImageSrcManager.h>
#include <CGWUiSkinManager.h>

namespace {

using zorvtest::UiImageColour;

constexpr int kNormal = 11, kPush = 12, kHot = 13;
const CGWSkinPartName kNames[] = {
    {"face_normal", kNormal}, {"face_push", kPush}, {"face_hot", kHot}, {"", CGWSkinPartName::kEnd}};

// The corner of test piece `id` in the test set's piece texture: 24-pixel cells, 16 to a row, 4 in.
int PieceX(int id) {
  return (id % 16) * 24 + 4;
}
int PieceY(int id) {
  return (id / 16) * 24 + 4;
}

class SkinDraw : public uitest::UiSceneFixture {};

TEST_F(SkinDraw, EachStatesPartDrawsItsTextureRectangleAtItsOffsetInItsColour) {
  zorvtest::SkinPartRow normal{"face_normal", "UI\\image\\test_pieces.tga", {PieceX(144), PieceY(144), 16, 16}};
  normal.offset[0] = 2, normal.offset[1] = 3, normal.offset[2] = -4, normal.offset[3] = -6;
  zorvtest::SkinPartRow push{"face_push", "UI\\image\\test_pieces.tga", {PieceX(145), PieceY(145), 16, 16}};
  zorvtest::SkinPartRow hot{"face_hot", "UI\\image\\test_pieces.tga", {PieceX(146), PieceY(146), 16, 16}};
  hot.color[2] = 0, hot.color[3] = 0;  // red only
  m_Folder.Write("data/ui/face.bcv", zorvtest::BuildSkinFile({normal, push, hot}));
  CGWUiSkinManager skin;
  ASSERT_TRUE(skin.Load("ui\\face.bcv", kNames));
  CGWImageSrcManager src;
  for (int i = 0; i < skin.GetPartCount(); ++i) skin.AddPartImage(&src, i);
  ASSERT_TRUE(src.HasImage(kNormal) && src.HasImage(kPush) && src.HasImage(kHot));
  EXPECT_EQ(src.GetImageInfo(kHot)->m_dwColor, 0xFFFF0000u);
  src.LoadAll();
  FinishLoads();

  const RECT base{100, 100, 200, 140};
  struct Case {
    int id;
    RECT at;
    uint32_t colour;
  };
  const uint32_t hotRed = UiImageColour(146) & 0xFFFF0000;
  for (const Case& c : {Case{kNormal, {102, 103, 198, 137}, UiImageColour(144)}, Case{kPush, base, UiImageColour(145)},
                        Case{kHot, base, hotRed}}) {
    SCOPED_TRACE(c.id);
    FramePicture expected(kBackground);
    expected.Paint(c.at, c.colour);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    FrameStates();
    skin.DrawPart(&src, uint32_t(c.id), base, &graphics_);
    device_->EndScene();
    expected.Expect(Frame());
  }
  // An id no part has draws nothing.
  FramePicture nothing(kBackground);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  device_->BeginScene();
  skin.DrawPart(&src, 99, base, &graphics_);
  device_->EndScene();
  nothing.Expect(Frame());
  src.ClearTextures();
}

}  // namespace
