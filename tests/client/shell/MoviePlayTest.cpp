// A movie in its video window: it covers the main window's client area, its
// pictures are drawn over the presented frame while it plays, and at its end
// the task ends itself, the window goes and the display may change again.
#include "CTaskMoviePlay.h"
#include "ShellFixture.h"

#include "MediaWriter.h"

#include <DX9_CNDxGraphics.h>
#include <layer/video.h>

namespace {

using shelltest::ShellTest;

class MoviePlay : public ShellTest {
 protected:
  void StartAtTitle() {
    Start();
    ASSERT_TRUE(FramesUntilMode(2, 200));
    Frames(40);
  }
  void AddMovie(const std::string& name) {
    ASSERT_NE(Context()->m_pTaskSys->AddTask(CTaskMoviePlay::kTaskId, new CTaskMoviePlay(name), 0), nullptr);
  }
  // The clip's red after its lossy encoding.
  static bool IsRed(uint32_t rgb) {
    return (rgb >> 16 & 255) > 200 && (rgb >> 8 & 255) < 60 && (rgb & 255) < 60;
  }
  uint32_t PresentedCentre() {
    const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
    return frame.pixels[300 * 800 + 400] & 0xFFFFFF;
  }
};

TEST_F(MoviePlay, AMoviePlaysOverTheFrameAndEndsItsTask) {
  StartAtTitle();
  zorvtest::Clip clip;
  clip.width = 80;
  clip.height = 60;
  clip.colours.assign(6, 0xFF0000);
  ASSERT_TRUE(zorvtest::WriteClip((folder_->Path() / "data/resource/clip.dat").string(), clip));
  AddMovie("clip.dat");
  Frame();
  auto* task = static_cast<CTaskMoviePlay*>(Context()->m_pTaskSys->FindTask(CTaskMoviePlay::kTaskId));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(g_pGameInterface->m_pGraphics->GetForbidDisplayChange(), 1);
  // The video window covers the client area.
  const std::vector<layer::VideoWindowState> windows = layer::VideoWindows();
  ASSERT_EQ(windows.size(), 1u);
  RECT child{};
  GetClientRect(windows[0].owner, &child);
  EXPECT_EQ(child.right, 800);
  EXPECT_EQ(child.bottom, 600);
  EXPECT_EQ(GetParent(windows[0].owner), window_);
  bool sawPicture = false;
  for (int i = 0; i < 400 && HasTask(CTaskMoviePlay::kTaskId); ++i) {
    Frame();
    sawPicture = sawPicture || IsRed(PresentedCentre());
    Sleep(10);
  }
  EXPECT_TRUE(sawPicture);
  EXPECT_FALSE(HasTask(CTaskMoviePlay::kTaskId));
  EXPECT_TRUE(layer::VideoWindows().empty());
  EXPECT_FALSE(IsWindow(windows[0].owner));
  EXPECT_EQ(g_pGameInterface->m_pGraphics->GetForbidDisplayChange(), 0);
  Frame();
  EXPECT_FALSE(IsRed(PresentedCentre()));
  EXPECT_EQ(Close(), 0);
}

TEST_F(MoviePlay, TheOpeningMovieOfTheSampleDataPlaysToItsEnd) {
  StartAtTitle();
  // The sample data's opening movie, as the run folder gets it.
  ASSERT_TRUE(zorvtest::WriteClip((folder_->Path() / "data/resource/mop.dat").string(),
                                  zorvtest::OpeningMovieClip()));
  AddMovie("mop.dat");
  Frame();
  auto* task = static_cast<CTaskMoviePlay*>(Context()->m_pTaskSys->FindTask(CTaskMoviePlay::kTaskId));
  ASSERT_NE(task, nullptr);
  Frame();
  EXPECT_EQ(task->GetState(), CTaskMoviePlay::kPlaying);
  for (int i = 0; i < 800 && HasTask(CTaskMoviePlay::kTaskId); ++i) {
    Frame();
    Sleep(10);
  }
  EXPECT_FALSE(HasTask(CTaskMoviePlay::kTaskId));
  EXPECT_EQ(Close(), 0);
}

TEST_F(MoviePlay, AMissingMovieEndsTheTaskAtOnce) {
  StartAtTitle();
  AddMovie("none.dat");
  Frame();
  Frame();
  EXPECT_FALSE(HasTask(CTaskMoviePlay::kTaskId));
  EXPECT_TRUE(layer::VideoWindows().empty());
  EXPECT_EQ(g_pGameInterface->m_pGraphics->GetForbidDisplayChange(), 0);
  EXPECT_EQ(Close(), 0);
}

}  // namespace
