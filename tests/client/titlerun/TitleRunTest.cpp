// The title in a running client: the start-up gives the UI system its
// desktop, so the title menu's start frame shows; between the logos and the
// scene the opening movie plays in the video window until it is skipped.
#include "CGWTitleAllFrame.h"
#include "CGWUISystem.h"
#include "CTtlState.h"

#include "../shell/ShellFixture.h"

#include "MediaWriter.h"

#include <layer/clock.h>
#include <layer/video.h>

namespace {

using shelltest::ShellTest;

class TitleRun : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
  }
  void TearDown() override {
    ShellTest::TearDown();
    layer::UseTestClock(false);
  }
  // A frame of one step without its draw step; the clock runs ahead so that
  // the logos' timed steps pass quickly.
  void Step() {
    layer::AdvanceTestClock(100);
    zorvtest::StepGameFrame({.drawn = false});
  }
  bool StepsUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  CTtlState& Title() { return *Context()->m_pTtlState; }
};

TEST_F(TitleRun, TheMenuShowsTheStartFrameOnTheStartUpsDesktop) {
  Start();
  ASSERT_TRUE(StepsUntil([&] { return Mode() == 2; }, 200));
  Title().SetState(CTtlState::kTitleMenu);
  const auto shown = [&] {
    const CGWBase* frame = Context()->m_pUISystem->FindTopLevelByCtrlID(CGWndTtlTitleStartFrame::kCtrlId);
    return frame != nullptr && (frame->GetStyle() & GWS_VISIBLE) != 0;
  };
  EXPECT_TRUE(StepsUntil(shown, 200));
  EXPECT_EQ(Context()->m_dwErrorCode, 0u);
  EXPECT_EQ(Close(), 0);
}

TEST_F(TitleRun, TheOpeningMovieFollowsTheLogosAndASkipEndsIt) {
  Start();
  zorvtest::Clip clip;
  clip.colours.assign(100, 0xFF0000);  // ten seconds
  ASSERT_TRUE(zorvtest::WriteClip((folder_->Path() / "data/resource/mop.dat").string(), clip));
  ASSERT_TRUE(StepsUntil([&] { return Title().GetState() == CTtlState::kMovie; }, 2000));
  EXPECT_EQ(layer::VideoWindows().size(), 1u);
  ASSERT_TRUE(StepsUntil([&] { return Title().GetMovieState() == CTtlState::kMoviePlaying; }, 200));
  // Still playing: the attract sequence waits for it.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(Title().GetState(), CTtlState::kMovie);
  EXPECT_TRUE(Title().SkipMovie());
  EXPECT_TRUE(StepsUntil([&] { return Title().GetState() > CTtlState::kMovie; }, 200));
  EXPECT_EQ(Title().GetMovieState(), CTtlState::kMovieNone);
  EXPECT_TRUE(layer::VideoWindows().empty());
  EXPECT_EQ(Close(), 0);
}

}  // namespace
