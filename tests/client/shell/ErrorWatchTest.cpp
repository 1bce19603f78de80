// The error watch on a running client: one stored game error per row, with
// the edges of each class, gives its outcome (the error screen, a silent
// network shutdown, or a box and the end of the program without the
// question), its log line and box text, built from the message table's
// formats with the code's error text, and the message loop's result.
#include "CNetContextCl.h"
#include "CTaskModeDataPlayErrDisp.h"
#include "ShellFixture.h"

#include <Bas_GNStr.h>

#include "AssertRecorder.h"

namespace {

using shelltest::ShellTest;

enum class Outcome { kErrorScreen, kSilent, kFatal };

struct ErrorCase {
  uint32_t code;
  Outcome outcome;
  uint32_t message;  // the number of the code's error text
};

// Codes 3-7, 18, 20 and 36-38 show the error screen; 41-51 only end the
// network; everything else ends the program.
const ErrorCase kCases[] = {
    {2, Outcome::kFatal, 3602},        {3, Outcome::kErrorScreen, 3603},  {7, Outcome::kErrorScreen, 3607},
    {8, Outcome::kFatal, 3608},        {18, Outcome::kErrorScreen, 3655}, {19, Outcome::kFatal, 3618},
    {20, Outcome::kErrorScreen, 3619}, {35, Outcome::kFatal, 3634},       {36, Outcome::kErrorScreen, 3636},
    {38, Outcome::kErrorScreen, 3643}, {39, Outcome::kFatal, 3657},       {40, Outcome::kFatal, 3656},
    {41, Outcome::kSilent, 3635},      {51, Outcome::kSilent, 3653},      {52, Outcome::kFatal, 3638},
};

class ErrorWatch : public ShellTest {
 protected:
  // Frames until the box or the switch; the program has not ended yet.
  void StoreAndStep(uint32_t code) {
    Frame();
    Context()->SetError(code);
    Frames(3);
  }
};

TEST_F(ErrorWatch, EachClassOfCodeHasItsOutcomeLineAndBox) {
  for (const ErrorCase& row : kCases) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    Start();
    StoreAndStep(row.code);
    const std::u16string errorText = u"m" + qvk::NToWString(std::to_string(row.message));
    const std::u16string code = qvk::NToWString(std::to_string(row.code));
    const std::u16string fatalLine = u"致命: " + errorText + u" (" + code + u")";
    const std::u16string displayLine = u"切断: " + errorText + u" (" + code + u")";
    const std::u16string log = Log();
    EXPECT_EQ(log.find(fatalLine) != std::u16string::npos, row.outcome == Outcome::kFatal);
    EXPECT_EQ(log.find(displayLine) != std::u16string::npos, row.outcome == Outcome::kErrorScreen);
    EXPECT_EQ(Context()->m_dwErrorCode, 0u);  // taken once
    // The silent and fatal classes shut the network down; the error screen
    // only closes the links.
    EXPECT_EQ(GetNetContext()->IsStarted(), row.outcome == Outcome::kErrorScreen);
    const auto& boxes = layer::headless::MessageBoxes();
    if (row.outcome == Outcome::kFatal) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, qvk::NToString(fatalLine));
      EXPECT_EQ(boxes[0].caption, qvk::NToString(u"エラー"));
      EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
      // The posted close needs no answer: the loop ends with no second box.
      EXPECT_EQ(Run(), 0);
      EXPECT_EQ(layer::headless::MessageBoxes().size(), 1u);
      continue;
    }
    EXPECT_TRUE(boxes.empty());
    if (row.outcome == Outcome::kErrorScreen) {
      EXPECT_EQ(Mode(), 9u);
      EXPECT_TRUE(HasData(CTaskModeDataPlayErrDisp::kDataId));
      EXPECT_EQ(Context()->m_dwShownError, 0u);  // the screen took it
    } else {
      EXPECT_EQ(Mode(), 1u);
      EXPECT_EQ(Context()->m_dwShownError, row.code);
    }
    EXPECT_EQ(Close(), 0);
  }
}

// Two parts fail in one step: the first stored code is the one acted on.
TEST_F(ErrorWatch, TheFirstStoredCodeWins) {
  Start();
  Frame();
  Context()->SetError(5);
  Context()->SetError(19);
  Frames(3);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(Mode(), 9u);
  EXPECT_NE(Log().find(u"切断: m3604 (5)"), std::u16string::npos);
  EXPECT_EQ(Close(), 0);
}

// A request already waiting refuses the error screen: the program closes
// without asking instead.
TEST_F(ErrorWatch, ARefusedErrorScreenClosesTheProgram) {
  testsupport::ExpectAssert("Gam_CNTaskCtrl.cpp: 0");
  Start();
  Frame();
  ASSERT_TRUE(Context()->ReturnToTitle(true));
  Context()->SetError(3);
  Frame();
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
}

}  // namespace
