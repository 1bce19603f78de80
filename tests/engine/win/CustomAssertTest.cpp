// The assertion handler: silent with the client's options, the box's answers
// with none, and the report's form.
#include "AssertRecorder.h"
#include "Sys_CustomAssert.h"

#include <layer/debug_output.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class CustomAssertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    layer::CaptureDebugOutput(true);
    // Drops whatever earlier tests left in the capture, so that an empty result later really means
    // silence.
    layer::TakeDebugOutput();
  }
  void TearDown() override {
    // The options are shared by the whole process. The tests of the message box set none
    // themselves and count on the 0 left here.
    qvk::NSetAssertOptions(0);
    layer::CaptureDebugOutput(false);
  }
};

TEST_F(CustomAssertTest, ClientOptionsMakeAFailureSilentAndMarkTheSite) {
  // Silent failures are still recorded. The two calls below are the two expected here, and the
  // record names the file without its directory.
  testsupport::ExpectAssert("Sys_Test.cpp: nptr != 0", 2);
  qvk::NSetAssertOptions(11);
  EXPECT_FALSE(qvk::NIsAssertBreak());
  bool site = false;
  EXPECT_FALSE(_CustomAssert(0, nullptr, "nptr != 0", "Source/Sys_Test.cpp", 12, &site));
  EXPECT_TRUE(site);
  // The site is marked by now, yet the handler still records the failure and again asks for no
  // break.
  EXPECT_FALSE(_CustomAssert(0, nullptr, "nptr != 0", "Source/Sys_Test.cpp", 12, &site));
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_TRUE(layer::headless::ClipboardText().empty());
  EXPECT_TRUE(layer::TakeDebugOutput().empty());
}

TEST_F(CustomAssertTest, SilentMacroGoesOnBehindTheCheck) {
  // The check fails for i = 0, 1 and 2. The mark left by the first failure does not keep the other
  // two out of the record.
  testsupport::ExpectAssert("CustomAssertTest.cpp: i < 0", 3);
  qvk::NSetAssertOptions(11);
  int reached = 0;
  for (int i = 0; i < 3; ++i) {
    NASSERT(i < 0);
    ++reached;
  }
  EXPECT_EQ(reached, 3);
}

TEST_F(CustomAssertTest, BoxAnswersDecideTheResultAndTheSiteFlag) {
  // Two from the loop over the cases and one from the call without a site.
  testsupport::ExpectAssert("A.cpp: x", 3);
  struct Case {
    int answer;
    bool result;
    bool flagAfter;
  };
  // Ignore returns false and marks the site; Retry returns true, the request to break, and leaves
  // the site unmarked so that it can ask again.
  const Case cases[] = {{IDIGNORE, false, true}, {IDRETRY, true, false}};
  for (const Case& c : cases) {
    // Clears the list of boxes, so that it holds exactly one entry after the call and index 0 is
    // the box of this case.
    layer::headless::Reset();
    layer::headless::AnswerNextMessageBox(c.answer);
    bool site = false;
    EXPECT_EQ(_CustomAssert(0, nullptr, "x", "Source/A.cpp", 1, &site), c.result) << c.answer;
    EXPECT_EQ(site, c.flagAfter) << c.answer;
    ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
    const auto& box = layer::headless::MessageBoxes()[0];
    EXPECT_EQ(box.caption, "CustomAssert!(IgnoreAlways)");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_DEFBUTTON2 | MB_TASKMODAL |
                                          MB_SETFOREGROUND));
  }
  // Without a site the caption says nothing of ignoring.
  layer::headless::Reset();
  layer::headless::AnswerNextMessageBox(IDIGNORE);
  EXPECT_FALSE(_CustomAssert(0, nullptr, "x", "Source/A.cpp", 1, nullptr));
  EXPECT_EQ(layer::headless::MessageBoxes().at(0).caption, "CustomAssert!");
}

// Assertion texts are source text (UTF-8); the report is in code page 932.
TEST_F(CustomAssertTest, ReportGoesToClipboardAndDebuggerInItsForm) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: ignored");
  // With this option alone the report goes to the clipboard and the debugger, and no box appears.
  qvk::NSetAssertOptions(1);
  bool site = false;
  _CustomAssert(1, "有り得ない", "ignored", "Source/Sys_ExLogFile.cpp", 42, &site);
  std::string report = layer::headless::ClipboardText();
  // The literal is split in two places because a hex escape takes every hex digit that follows.
  // Without the break after \x97 the letter e would become part of the escape, and likewise the A
  // of Assert after \xCC.
  EXPECT_EQ(report,
            "Debug assertion Failed!\r\n\r\nFile: Source/Sys_ExLogFile.cpp\r\nLine: 42\r\n\r\n"
            "\x8F\xF0\x8C\x8F: \x83R\x83\x81\x83\x93\x83g\x83\x82\x81[\x83h\r\n\r\n"
            "\x93\xE0\x97"
            "e: \x97L\x82\xE8\x93\xBE\x82\xC8\x82\xA2\r\n\r\n"
            "(\x82\xB1\x82\xCC"
            "Assert\x82\xF0\x96\xB3\x8E\x8B\x82\xB7\x82\xE9\x82\xC6\x93\xF1\x93x\x82\xC6\x82\xC5\x82\xDC\x82"
            "\xB9\x82\xF1)"
            "\r\n\r\n");
  std::string debug = layer::TakeDebugOutput();
  // rfind from position 0 only matches at the start, so this checks the prefix and leaves the rest
  // of the debugger text open.
  EXPECT_EQ(debug.rfind("Source/Sys_ExLogFile.cpp(42) : Assert!\n", 0), 0u) << debug;
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  // The site is marked even though no box was shown and nobody chose to ignore it.
  EXPECT_TRUE(site);
}

TEST_F(CustomAssertTest, MessageAlreadyInTheCodePageIsKept) {
  testsupport::ExpectAssert("f.cpp: c");
  qvk::NSetAssertOptions(1 | 2);
  // These bytes are not valid UTF-8, since 0x97 cannot begin a character. A conversion as if from
  // UTF-8 would garble them.
  const char* cp932 = "\x97L\x82\xE8\x93\xBE\x82\xC8\x82\xA2";  // 有り得ない
  _CustomAssert(0, cp932, "c", "f.cpp", 3, nullptr);
  // The separator before and the line end after the message make sure that it stands there whole,
  // with nothing added on either side.
  EXPECT_NE(layer::headless::ClipboardText().find(std::string(": ") + cp932 + "\r\n"), std::string::npos);
}

TEST_F(CustomAssertTest, MissingConditionIsReportedAsInternalError) {
  // A null condition is recorded as an empty one, so the entry ends right after the separator.
  testsupport::ExpectAssert("f.cpp: ");
  qvk::NSetAssertOptions(1 | 2);
  _CustomAssert(0, nullptr, nullptr, "f.cpp", 3, nullptr);
  EXPECT_NE(layer::headless::ClipboardText().find("_CustomAssert \x93\xE0\x95\x94\x83G\x83\x89\x81["),
            std::string::npos);
}

TEST_F(CustomAssertTest, LongReportIsCutToItsBuffer) {
  // The record keeps all 5000 characters; only the report is cut.
  testsupport::ExpectAssert("f.cpp: " + std::string(5000, 'c'));
  qvk::NSetAssertOptions(1 | 2);
  std::string condition(5000, 'c');
  _CustomAssert(0, nullptr, condition.c_str(), "f.cpp", 3, nullptr);
  // 2047 characters and the terminating zero make 2048 bytes.
  EXPECT_EQ(layer::headless::ClipboardText().size(), 2047u);
}

TEST_F(CustomAssertTest, AbortEndsTheProcessWithCodeOne) {
  // The block runs in a process of its own, so the exit does not end the test run, and the answer
  // is set inside the block because it has to exist in that process.
  EXPECT_EXIT(
      {
        layer::headless::AnswerNextMessageBox(IDABORT);
        _CustomAssert(0, nullptr, "x", "f.cpp", 1, nullptr);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
