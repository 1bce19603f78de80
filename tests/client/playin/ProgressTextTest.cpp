// The play-in progress text: message 7800 with the percentage, drawn white
// from (48, 0) while the floor connect waits for its answer.
#include "PlayInFixture.h"

#include "FramePicture.h"

namespace {

using playintest::PlayInTest;

class ProgressText : public PlayInTest {
 protected:
  // The shell's texts, with the progress format when the test asks for it.
  void WriteExtraFiles() override {
    std::vector<zorvtest::Sms2Message> messages = shelltest::ShellMessages();
    if (withText) messages.push_back({7800, u"接続中 %d%%"});
    zorvtest::WriteStaticDataFiles(*folder_, "data", messages);
  }
  // White pixels in the band right of the text's start, and left of it.
  std::pair<int, int> WhiteAtTheTop() {
    StartLoggedIn();
    servers.m_Game.drop = {51};
    EnterPlayIn();
    EXPECT_TRUE(Until([&] { return !GameMessages(51).empty(); }));
    for (int i = 0; i < 40; ++i) PumpFrame();  // past the fade-in
    const auto frame = layer::headless::LastPresentedFrame(window_).pixels;
    const int right = FramePicture::Count(frame, RECT{48, 0, 400, 40}, 0xFFFFFFFF);
    const int left = FramePicture::Count(frame, RECT{0, 0, 48, 40}, 0xFFFFFFFF);
    EXPECT_EQ(CloseWithServers(), 0);
    return {right, left};
  }

  bool withText = true;
};

TEST_F(ProgressText, TheFormattedProgressStandsWhiteFromItsStart) {
  const auto [right, left] = WhiteAtTheTop();
  EXPECT_GT(right, 20) << "the text's strokes";
  EXPECT_EQ(left, 0);
  withText = false;
  const auto [rightWithout, leftWithout] = WhiteAtTheTop();
  EXPECT_EQ(rightWithout, 0) << "no format, no text";
  EXPECT_EQ(leftWithout, 0);
}

}  // namespace
