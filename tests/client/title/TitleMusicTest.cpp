// The title music as the title task runs it: the menu starts it when none
// plays, and the fall back into the attract sequence fades it out and
// forgets it, so that the next pan starts it again.
#include "CGameSoundCl.h"
#include "CTaskTitle.h"
#include "TitleMode.h"
#include "TitleScreenFixture.h"

#include <DX9_CNDsBgmManager.h>
#include <Gam_CNGameSound2.h>

namespace titletest {
namespace {

constexpr int kTrack = 3;

class TitleMusicTest : public TitleScreenFixture {
 protected:
  void SetUp() override {
    TitleScreenFixture::SetUp();
    ASSERT_TRUE(sound.Create(nullptr, nullptr, 8, 0));
    ASSERT_EQ(sound.m_pBgmManager->AddBgm(kTrack, CTaskTitle::kTitleMusic, 10.0f, true, 0), kTrack);
    ASSERT_TRUE(context->m_pGameSound->Init(&sound, nullptr, true, true, true));
  }
  void TearDown() override {
    context->m_pGameSound->Term();
    TitleScreenFixture::TearDown();
    sound.Term();
  }
  // What the title music's player was last asked to do; -1 without a player.
  int Request() const {
    const auto* player = sound.m_pBgmManager->GetPlayerInfo(kTrack);
    return player != nullptr ? player->nRequest : -1;
  }

  qvk::CNGameSound2 sound;
};

TEST_F(TitleMusicTest, TheMenuStartsTheMusicWhenNoneIsPlayingAndTheIdleRestartFadesItOut) {
  EnterMode(2, EnterFirstTitleMode, LeaveTitleMode);
  state->SetState(CTtlState::kTitleMenu);
  ASSERT_EQ(state->GetMusicId(), -1);
  Step();
  EXPECT_EQ(state->GetMusicId(), kTrack) << "the menu without music starts it";
  EXPECT_EQ(Request(), qvk::NBGM_REQ_PLAY);
  for (int i = 0; i < 40 && !state->IsReady(); ++i) Step();
  ASSERT_TRUE(state->IsReady());
  Step();
  ASSERT_NE(state->GetIdleStart(), 0u);

  Step(state->GetIdleStart() + CTaskTitle::kIdleLimitMs + 1 - timeGetTime());
  EXPECT_EQ(state->GetState(), CTtlState::kIdleRestart);
  EXPECT_EQ(state->GetMusicId(), -1) << "forgotten";
  EXPECT_EQ(Request(), qvk::NBGM_REQ_FADE_OUT);
  Step(CTtlState::kIdleRestartWaitMs + 1);
  EXPECT_EQ(state->GetState(), CTtlState::kStart);
  EXPECT_EQ(Request(), qvk::NBGM_REQ_FADE_OUT) << "not started again before the pan";
}

// The music switched off in the options: nothing starts and nothing is kept.
TEST_F(TitleMusicTest, WithTheMusicOffTheMenuStaysSilent) {
  context->m_pGameSound->SetBgmEnable(false);
  EnterMode(2, EnterFirstTitleMode, LeaveTitleMode);
  state->SetState(CTtlState::kTitleMenu);
  Step();
  EXPECT_EQ(state->GetMusicId(), -1);
  EXPECT_EQ(Request(), -1);
  EXPECT_FALSE(context->m_pGameSound->StopBgmById(kTrack));
}

TEST_F(TitleMusicTest, StoppingATrackWithoutAPlayerFails) {
  EXPECT_FALSE(context->m_pGameSound->StopBgmById(kTrack));
  EXPECT_FALSE(context->m_pGameSound->StopBgmById(99));
  ASSERT_EQ(context->m_pGameSound->PlayBgmById(kTrack), kTrack);
  EXPECT_TRUE(context->m_pGameSound->StopBgmById(kTrack));
  EXPECT_EQ(Request(), qvk::NBGM_REQ_FADE_OUT);
}

}  // namespace
}  // namespace titletest
