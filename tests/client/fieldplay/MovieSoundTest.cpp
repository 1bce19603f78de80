// A movie silences the game sound while it plays: music, effects and both
// voices go off when it starts and come back as they were when it ends; a
// switch that was off before stays off.
#include "../shell/ShellFixture.h"

#include "CGameSoundCl.h"
#include "CTaskMoviePlay.h"
#include "MediaWriter.h"

namespace {

using shelltest::ShellTest;

class MovieSound : public ShellTest {};

TEST_F(MovieSound, AMovieSilencesTheGameSoundUntilItEnds) {
  Start();
  ASSERT_TRUE(FramesUntilMode(2, 200));
  zorvtest::Clip clip;
  clip.width = 80;
  clip.height = 60;
  clip.colours.assign(6, 0xFF0000);
  ASSERT_TRUE(zorvtest::WriteClip((folder_->Path() / "data/resource/clip.dat").string(), clip));
  CGameSoundCl& sound = *Context()->m_pGameSound;
  sound.SetVoice2Enable(false);
  ASSERT_NE(Context()->m_pTaskSys->AddTask(CTaskMoviePlay::kTaskId, new CTaskMoviePlay("clip.dat"), 0), nullptr);
  Frame();
  ASSERT_TRUE(HasTask(CTaskMoviePlay::kTaskId));
  EXPECT_FALSE(sound.IsBgmEnabled());
  EXPECT_FALSE(sound.IsSeSwitchOn());
  EXPECT_FALSE(sound.IsVoice1SwitchOn());
  EXPECT_FALSE(sound.IsVoice2Enabled());
  Context()->m_pTaskSys->KillTaskID(CTaskMoviePlay::kTaskId, qvk::CNTask::KILL_NOW);
  Frame();
  EXPECT_TRUE(sound.IsBgmEnabled());
  EXPECT_TRUE(sound.IsSeSwitchOn());
  EXPECT_TRUE(sound.IsVoice1SwitchOn());
  EXPECT_FALSE(sound.IsVoice2Enabled()) << "off before the movie, off after it";
  EXPECT_EQ(Close(), 0);
}

}  // namespace
