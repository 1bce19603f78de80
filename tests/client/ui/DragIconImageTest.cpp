// The drag icon image drawn by the UI system above the whole UI: the icon at
// the mouse plus the offset, the box behind it only with a visible colour.
#include "CGWDragIconImage.h"
#include "RecordingIconSet.h"
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <Sys_TNref_ptr.h>

#include <cstdlib>

namespace {

// Puts a drag image under the UI's drag image control, so an ordinary UI frame draws it. Each test
// sets the image up, draws one frame and then checks two results: the frame's pixels for the box,
// and the recording icon set's log for the icons, which leave no pixels of their own.
class DragIconImage : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    m_icons = std::make_unique<IconSetScope>(&graphics_, kSet);
    Ui().GetDragImageControl()->BeginDrag(qvk::TNref_ptr<CGWUIDragImage>(m_pImage));
  }
  void TearDown() override {
    // The drag ends while the icon set and the UI still exist; both are torn down after it.
    Ui().GetDragImageControl()->EndDrag(nullptr);
    m_icons.reset();
    UiSceneFixture::TearDown();
  }
  void Setup(uint32_t set, uint32_t icon, uint32_t overlay, uint32_t back) {
    const POINT pos{0, 0}, offset{-16, -16};
    const SIZE size{24, 20};
    m_pImage->Setup(&pos, &offset, set, icon, overlay, &size, 5, 0xFF336699, back);
    // Replaces the (0, 0) given to Setup: 100 - 16 = 84 and 50 - 16 = 34 give the corner the tests
    // expect.
    const POINT moved{100, 50};
    m_pImage->SetPosition(&moved);
  }
  static constexpr int kSet = 4;
  CGWDragIconImage* m_pImage = new CGWDragIconImage;  // shared with the drag image control
  std::unique_ptr<IconSetScope> m_icons;
};

// The box (84, 34)-(108, 54) in translucent red over the background: each channel halfway, within rounding.
void ExpectHalfRed(const std::vector<uint32_t>& frame, uint32_t background) {
  // Source-over blend at alpha 0x80, truncated: 0xFF over 0 gives 128. The tolerance of 2 below
  // absorbs the device's different rounding.
  const auto mix = [](uint32_t over, uint32_t under) { return (over * 0x80 + under * 0x7F) / 0xFF; };
  const uint32_t want[3] = {mix(0xFF, (background >> 16) & 0xFF), mix(0, (background >> 8) & 0xFF),
                            mix(0, background & 0xFF)};
  int wrong = 0;
  for (int y = 34; y < 54; ++y)
    for (int x = 84; x < 108; ++x) {
      const uint32_t c = frame[size_t(y) * 800 + size_t(x)];
      const uint32_t got[3] = {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF};
      for (int i = 0; i < 3; ++i) wrong += std::abs(int(got[i]) - int(want[i])) > 2;
    }
  EXPECT_EQ(wrong, 0);
  // Catches a box that spills over its edges: exactly 480000 - 480 = 479520 pixels must keep the
  // background.
  EXPECT_EQ(FramePicture::Count(frame, {0, 0, 800, 600}, background), 800 * 600 - 24 * 20);
}

TEST_F(DragIconImage, IconAtTheMousePlusTheOffsetOverAVisibleBox) {
  Setup(kSet, 9, 3, 0x80FF0000);
  ExpectHalfRed(DrawUi(), kBackground);
  // The order counts: the overlay follows the icon, with the same rectangle and colour.
  EXPECT_EQ(m_icons->Draws(),
            (std::vector<std::string>{"icon 9 at 84,34 24x20 FF336699", "icon 3 at 84,34 24x20 FF336699"}));
}

TEST_F(DragIconImage, WhatDrawsNothing) {
  const struct {
    const char* what;
    uint32_t set, icon, back;
    std::vector<std::string> draws;
  } rows[] = {
      {"a box colour of alpha 0: the icon alone", kSet, 9, 0x00FF0000, {"icon 9 at 84,34 24x20 FF336699"}},
      {"icon 0: nothing", kSet, 0, 0x80FF0000, {}},
      {"set 0: nothing", 0, 9, 0x80FF0000, {}},
      {"an unknown set: not even the box", 77, 9, 0x80FF0000, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The log lasts across rows, so the first row's icon would otherwise show up in the later
    // ones.
    m_icons->Draws().clear();
    Setup(row.set, row.icon, 0, row.back);
    FramePicture(kBackground).Expect(DrawUi());
    EXPECT_EQ(m_icons->Draws(), row.draws);
  }
}

}  // namespace
