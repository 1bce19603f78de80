// The skit stage's face window: with the face skin loaded, UI image 140 is
// drawn under each portrait, centred 48 pixels right of and below the
// portrait's corner, with the character's scale and colour; without the skin
// there is no window.
#include "SkinFileWriter.h"
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <CFaceDataManager.h>
#include <Event/CSkitCharaPart.h>
#include <layer/clock.h>

namespace {

using zorvtest::UiImageColour;

class SkitFaceWindow : public uitest::UiSceneFixture {
 protected:
  void WriteFaceSkin() {
    zorvtest::SkinPartRow tl{"GW_IMG_FACEFRAME_TL", "UI\\image\\test_pieces.tga", {4, 4, 8, 8}};
    m_Folder.Write("data/ui/face.bcv", zorvtest::BuildSkinFile({tl}));
  }
  // Character 1 at (100, 50), faded in; its face has no parts, so only the window shows.
  void Stage(CSkitCharaPart& part) {
    part.Create(&m_Faces, Ui().GetImageSrc());
    ASSERT_TRUE(part.Add(1, 0, -1, 100, 50, 0));
    part.IsBusy();
    layer::AdvanceTestClock(CSkitCharaPart::kFadeMs);
    part.IsBusy();
  }
  std::vector<uint32_t> Draw(CSkitCharaPart& part) {
    return DrawWith([&] { part.Draw(device_, 0, 0); });
  }

  CFaceDataManager m_Faces;
};

TEST_F(SkitFaceWindow, TheWindowIsImage140CentredOnThePortraitAtTheCharactersScale) {
  WriteFaceSkin();
  CSkitCharaPart part;
  Stage(part);
  ASSERT_TRUE(part.HasFaceSkin());
  EXPECT_TRUE(Ui().GetImageSrc()->HasImage(7100)) << "the skin's parts join the UI images";
  Ui().GetImageSrc()->LoadAll();
  FinishLoads();

  FramePicture whole(kBackground);
  whole.Paint({116, 66, 180, 130}, UiImageColour(140));  // 64 x 64 about (148, 98)
  whole.Expect(Draw(part));

  part.Change(1, -1, 1, 500, 500, 1, 0);  // half size
  part.IsBusy();
  layer::AdvanceTestClock(1);
  part.IsBusy();
  FramePicture half(kBackground);
  half.Paint({132, 82, 164, 114}, UiImageColour(140));
  half.Expect(Draw(part));
}

TEST_F(SkitFaceWindow, WithoutTheFaceSkinNoWindowIsDrawn) {
  CSkitCharaPart part;
  Stage(part);
  EXPECT_FALSE(part.HasFaceSkin());
  FramePicture nothing(kBackground);
  nothing.Expect(Draw(part));
}

}  // namespace
