// Message boxes: the buttons of each box type, their Japanese labels, the
// default button and the answer the host gives back.
#include <layer/headless.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The labels in code page 932, as a Japanese system shows them.
const std::string kOk = "OK";
// The labels are compared byte for byte. A hex escape runs on over every hex digit after it, so a
// plain character may follow one directly only if it is not 0-9 or a letter from A to F in either
// case.
const std::string kCancel = "\x83L\x83\x83\x83\x93\x83Z\x83\x8B";  // キャンセル
const std::string kAbort = "\x92\x86\x8E~(&A)";                    // 中止(&A)
const std::string kRetry = "\x8D\xC4\x8E\x8E\x8Ds(&R)";            // 再試行(&R)
const std::string kIgnore = "\x96\xB3\x8E\x8B(&I)";                // 無視(&I)
const std::string kYes = "\x82\xCD\x82\xA2(&Y)";                   // はい(&Y)
const std::string kNo = "\x82\xA2\x82\xA2\x82\xA6(&N)";            // いいえ(&N)
const std::string kTryAgain = "\x8D\xC4\x8E\xC0\x8Ds(&T)";         // 再実行(&T)
const std::string kContinue = "\x91\xB1\x8Ds(&C)";                 // 続行(&C)

// The labels stand in button order and are compared as a whole, so a missing, extra or swapped
// button fails the case.
struct BoxCase {
  UINT type;
  std::vector<std::string> labels;
  int defaultAnswer;  // what an unanswered box gives
};

// Box records and scripted answers live in the host, outside the fixture. Resetting on both sides
// keeps them from crossing between tests.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { layer::headless::Reset(); }
  void TearDown() override { layer::headless::Reset(); }
};

TEST_F(MessageBoxTest, EveryTypeCarriesTheJapaneseLabelsAndItsDefaultButton) {
  const BoxCase cases[] = {
      {MB_OK, {kOk}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {kOk, kCancel}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {kAbort, kRetry, kIgnore}, IDIGNORE},
      {MB_YESNOCANCEL, {kYes, kNo, kCancel}, IDYES},
      {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, {kYes, kNo}, IDNO},
      {MB_RETRYCANCEL, {kRetry, kCancel}, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, {kCancel, kTryAgain, kContinue}, IDCONTINUE},
      {MB_YESNO | MB_DEFBUTTON4, {kYes, kNo}, IDYES},  // no fourth button: the first
  };
  for (const BoxCase& box : cases) {
    SCOPED_TRACE(box.type);
    // Clears the record of the previous case; without it the second case would find two boxes and
    // fail the count.
    layer::headless::Reset();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", box.type), box.defaultAnswer);
    // Stops the test on a wrong count, as the next line would index into an empty list.
    ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
    const layer::headless::MessageBoxRecord& record = layer::headless::MessageBoxes()[0];
    EXPECT_EQ(record.labels, box.labels);
    EXPECT_FALSE(record.scripted);
  }
}

TEST_F(MessageBoxTest, AScriptedAnswerComesBackAndABadOwnerShowsNothing) {
  // IDNO is not what an unanswered MB_YESNO box gives (that is IDYES), so getting it back proves
  // the script was used.
  layer::headless::AnswerNextMessageBox(IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, MB_YESNO), IDNO);
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
  EXPECT_TRUE(layer::headless::MessageBoxes()[0].scripted);
  // A null caption is replaced by the standard title.
  EXPECT_EQ(layer::headless::MessageBoxes()[0].caption, "Error");

  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x1234), "text", "caption", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // The count is still the one from the first box: the call with a bad owner failed before
  // anything was recorded.
  EXPECT_EQ(layer::headless::MessageBoxes().size(), 1u);
}

}  // namespace
