// The log of a start-up on the sample data's files, up to the title: every
// line the built steps write, in the order they run, and a close answered
// Yes ends the message loop with its result 0 and the log's end banner.
#include "ShellFixture.h"

namespace {

using shelltest::ShellTest;

const char16_t* const kLines[] = {
    u"DXVER = 00090002, 9.0b",      u"GameBase...Initialized.",      u"Property Loaded.",
    u"DirectGraphics Initialized.", u"DirectInput Initialized.",     u"FileSystem Initialized.",
    u"RenderSystem Initialized.",   u"GameContext Initialized.",     u"NetContext Initialized.",
    u"CNTaskSys Initialized.",      u"Client Initialize Completed.", u"CharaFace Initialized.",
    u"FacePalette Initialized.",
};

class StartupLog : public ShellTest {};

TEST_F(StartupLog, TheStartUpWritesItsLinesInOrderAndANormalCloseEndsTheLoop) {
  Start();
  ASSERT_TRUE(FramesUntilMode(2, 200));
  layer::headless::AnswerNextMessageBox(IDYES);
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);  // the question, answered Yes
  const std::u16string log = zorvtest::ReadUtf16File(folder_->Path() / "log" / "client_0.log");
  size_t at = 0;
  for (const char16_t* line : kLines) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::u16string::npos) << "missing or out of order: " << testing::PrintToString(line);
    at = found;
  }
  EXPECT_EQ(log.find(u"Error, "), std::u16string::npos);
  EXPECT_NE(log.find(u" log end. ", at), std::u16string::npos);
}

}  // namespace
