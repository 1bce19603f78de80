// A box nobody answers on the headless host takes its default button and says
// so in the layer's log, which is read as UTF-8: the caption is converted
// from code page 932.
#include <layer/headless.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeadlessBoxNotice, NamesTheCaptionAndTheTextInUtf8) {
  layer::headless::Reset();
  const std::string caption = "\x83\x5E\x83\x43\x83\x67\x83\x8B";  // タイトル in code page 932
  const std::string text = "\x96\x7B\x95\xB6";  // 本文
  EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK), IDOK);
  ASSERT_EQ(layer::headless::LogLines().size(), 1u);
  EXPECT_EQ(layer::headless::LogLines()[0],
            "MessageBoxA \"\xE3\x82\xBF\xE3\x82\xA4\xE3\x83\x88\xE3\x83\xAB\" (\xE6\x9C\xAC\xE6\x96\x87): no answer scripted, "
            "the default button 1 is taken");
  layer::headless::Reset();
}

}  // namespace
