// The title state: the camera's walks between the stops step by step, the
// screen states' ready flag, the attract logos on the test clock, the idle
// restart, the scene's reloads and the images' readiness.
#include "AssertRecorder.h"
#include "CTtlBgData.h"
#include "CTtlLayer.h"
#include "CTtlState.h"
#include "PlayOverlayFiles.h"
#include "TitleFixture.h"

#include <gtest/gtest.h>

#include <ZivA_CNImage.h>

#include <functional>

namespace titletest {
namespace {

class TitleStateTest : public TitleFixture {
 protected:
  void ReleaseUsers() override { state.reset(); }
  void SetUp() override {
    TitleFixture::SetUp();
    state = std::make_unique<CTtlState>();
    state->Configure(&banks, 0, 0, "resource");
  }
  // Runs updates until the condition holds; the number of updates, or -1
  // when it did not hold within the limit.
  int UpdatesUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      state->Update();
      if (done()) return n;
    }
    return -1;
  }
  void Updates(int n) {
    for (int i = 0; i < n; ++i) state->Update();
  }
  std::string Camera() const {
    const float* c = state->GetCamera();
    return std::to_string(static_cast<int>(c[0])) + "," + std::to_string(static_cast<int>(c[1]));
  }

  std::unique_ptr<CTtlState> state;
};

TEST_F(TitleStateTest, TheAttractPanRisesOnePixelAStepThenTheMenuFadesIn) {
  state->SetState(CTtlState::kAttractPan);
  struct Key {
    int update;
    const char* camera;
    int32_t screen;
    bool ready;
  };
  const Key keys[] = {{1, "-3200,-1", 4, false},    {300, "-3200,-300", 4, false}, {600, "-3200,-600", 4, false},
                      {601, "-3200,-600", 5, false}, {630, "-3200,-600", 5, false}, {631, "-3200,-600", 5, true}};
  int done = 0;
  for (const Key& key : keys) {
    Updates(key.update - done);
    done = key.update;
    EXPECT_EQ(Camera(), key.camera) << key.update;
    EXPECT_EQ(state->GetState(), key.screen) << key.update;
    EXPECT_EQ(state->IsReady(), key.ready) << key.update;
  }
  EXPECT_FLOAT_EQ(state->GetSceneFader().m_fValue, 1.0f);
  EXPECT_FLOAT_EQ(state->GetOverlayFader().m_fValue, 1.0f);
  EXPECT_EQ(state->GetSceneClock(), CTtlState::kTitleMenuClock + 30);
}

TEST_F(TitleStateTest, WalksBetweenLaterStopsTakeAHundredStepsWhateverTheirLength) {
  state->SetState(CTtlState::kTitleMenu);
  Updates(30);
  ASSERT_TRUE(state->IsReady());
  struct Walk {
    int32_t screen;
    const char* steps;  // camera after updates 1, 25, 26 and 100
    const char* stop;
  };
  const Walk walks[] = {
      // Four stops at 32 pixels a step; the overlay goes at once.
      {CTtlState::kCharaSelect, "-3168,-600 -2400,-600 -2368,-600 0,-600", "0,-600"},
      // Back to the title, passing stops 4, 3 and 2.
      {CTtlState::kBackToTitle, "-32,-600 -800,-600 -832,-600 -3200,-600", "-3200,-600"},
  };
  for (const Walk& walk : walks) {
    state->SetState(walk.screen);
    EXPECT_FALSE(state->IsOverlayVisible());
    EXPECT_FLOAT_EQ(state->GetCameraSpeed()[0], 32.0f);
    std::string steps;
    int done = 0;
    for (int update : {1, 25, 26, 100}) {
      Updates(update - done);
      done = update;
      steps += (steps.empty() ? "" : " ") + Camera();
    }
    EXPECT_EQ(steps, walk.steps);
    EXPECT_FALSE(state->IsReady());
    state->Update();
    EXPECT_EQ(Camera(), walk.stop);
  }
  // Back at the title stop the walk ends in the menu, not yet ready; the
  // overlay resumes from where its fader stood (fully in), so the next step is.
  EXPECT_EQ(state->GetState(), CTtlState::kTitleMenu);
  EXPECT_FALSE(state->IsReady());
  state->Update();
  EXPECT_TRUE(state->IsReady());
}

TEST_F(TitleStateTest, AWalkFromTheFirstStopTakesItsFirstLegAtOnePixelAStep) {
  state->SetState(CTtlState::kTerms);
  Updates(600);
  EXPECT_EQ(Camera(), "-3200,-600");
  state->Update();
  EXPECT_EQ(Camera(), "-3184,-600");  // two stops of walk: 16 pixels a step
  Updates(49);
  EXPECT_EQ(Camera(), "-2400,-600");
  EXPECT_FALSE(state->IsReady());
  state->Update();
  EXPECT_TRUE(state->IsSettled());
  EXPECT_TRUE(state->IsReady());
}

TEST_F(TitleStateTest, TheOverlayStaysOnTheWayToTheTermsOnlyFromTheMenu) {
  struct Case {
    int32_t from, to;
    bool overlay;
  };
  const Case cases[] = {{CTtlState::kTitleMenu, CTtlState::kTerms, true},
                        {CTtlState::kBackToTitle, CTtlState::kTerms, false},
                        {CTtlState::kTitleMenu, CTtlState::kWorldSelect, false},
                        {CTtlState::kTitleMenu, CTtlState::kLeaving, false}};
  for (const Case& c : cases) {
    CTtlState fresh;
    fresh.SetState(c.from);
    fresh.SetState(c.to);
    EXPECT_EQ(fresh.IsOverlayVisible(), c.overlay) << c.from << "->" << c.to;
    EXPECT_EQ(fresh.GetTargetStop(), c.to - CTtlState::kBackToTitle + 1);
    EXPECT_EQ(fresh.GetStepCount(), 0);
  }
  CTtlState menu;
  menu.SetState(CTtlState::kTitleMenu);
  menu.SetState(CTtlState::kTerms);
  EXPECT_EQ(menu.GetOverlayFader().m_dwDirection, 1u);
}

TEST_F(TitleStateTest, JumpsAndSnapsGoOnlyToRealStops) {
  state->SetState(CTtlState::kWorldSelect);
  state->Update();
  for (int32_t stop : {-1, 7}) {
    state->JumpToStop(stop);
    EXPECT_FALSE(state->IsSettled()) << stop;
  }
  state->SnapCamera();
  EXPECT_EQ(Camera(), "-1600,-600");
  EXPECT_TRUE(state->IsSettled());
  state->Update();
  EXPECT_TRUE(state->IsReady());
  state->JumpToStop(6);
  EXPECT_EQ(Camera(), "0,0");
  EXPECT_EQ(state->GetCurrentStop(), 6);
}

TEST_F(TitleStateTest, TheIdleRestartWaitsStrictlyMoreThanItsTime) {
  state->SetState(CTtlState::kTitleMenu);
  state->StartIdle();
  state->StartIdleRestart();
  EXPECT_EQ(state->GetState(), CTtlState::kIdleRestart);
  EXPECT_EQ(state->GetIdleStart(), 0u);
  layer::AdvanceTestClock(CTtlState::kIdleRestartWaitMs);
  state->Update();
  EXPECT_EQ(state->GetState(), CTtlState::kIdleRestart);
  layer::AdvanceTestClock(1);
  state->Update();
  EXPECT_EQ(state->GetState(), CTtlState::kStart);
  EXPECT_FALSE(state->IsReady());
  EXPECT_EQ(Camera(), "-3200,0");
}

TEST_F(TitleStateTest, TheLogosRunOnTheirFadesAndTimesThenTheSceneComesIn) {
  state->Update();
  ASSERT_EQ(state->GetState(), CTtlState::kLogos);
  ASSERT_TRUE(state->IsReady());
  auto logoStep = [this](int32_t step) { return [this, step] { return state->GetLogoStep() == step; }; };
  // Steps counted from the previous change: the curtain and each logo fade
  // over 30 steps; a faded-out logo is held for two more steps.
  EXPECT_EQ(UpdatesUntil(logoStep(2)), 30);
  EXPECT_EQ(state->GetLogoIndex(), 0);
  EXPECT_EQ(UpdatesUntil(logoStep(3)), 30);
  // Drawn on the curtain: the first logo, centred, fully in.
  const auto frame = Drawn([this] { state->Draw(device_); });
  EXPECT_EQ(frame[300 * 800 + 400], kTitleLogo1Colour);
  struct Timed {
    uint32_t ms;
    int32_t next;
  };
  // The image loads may sleep a millisecond or two on the test clock.
  auto waitFor = [&](Timed t) {
    layer::AdvanceTestClock(t.ms - 10);
    state->Update();
    EXPECT_NE(state->GetLogoStep(), t.next) << t.ms;
    layer::AdvanceTestClock(10);
    state->Update();
    EXPECT_EQ(state->GetLogoStep(), t.next) << t.ms;
  };
  waitFor({3000, 4});
  EXPECT_EQ(UpdatesUntil(logoStep(5)), 32);
  waitFor({2000, 6});
  EXPECT_EQ(state->GetLogoIndex(), 1);
  EXPECT_EQ(UpdatesUntil(logoStep(7)), 30);
  waitFor({3000, 8});
  EXPECT_EQ(UpdatesUntil(logoStep(9)), 32);
  // The scene was loaded behind the curtain.
  EXPECT_TRUE(state->GetScene()->IsMarkedLoaded());
  waitFor({2000, 10});
  EXPECT_EQ(UpdatesUntil(logoStep(11)), 30);
  state->Update();
  // No opening movie in the data: the movie state ends at once.
  EXPECT_EQ(state->GetState(), CTtlState::kMovie);
  EXPECT_EQ(state->GetAttractRuns(), 1);
  state->Update();
  EXPECT_EQ(state->GetState(), CTtlState::kSceneLoad);
  state->Update();
  EXPECT_EQ(state->GetState(), CTtlState::kAttractPan);
  EXPECT_TRUE(state->IsReady());
}

TEST_F(TitleStateTest, ReloadsGiveLayer0ItsFirstVerticalParallax) {
  ASSERT_TRUE(state->LoadScene(0, 1));
  CTtlLayer* layer0 = state->GetScene()->FindLayer("LAYER0");
  ASSERT_NE(layer0, nullptr);
  layer0->SetScale(1.0f, 0.25f, 1.0f);
  // A loaded scene is left as it is.
  EXPECT_TRUE(state->LoadScene(0, 1));
  EXPECT_FLOAT_EQ(state->GetScene()->FindLayer("LAYER0")->GetScale()[1], 0.25f);
  state->ReleaseScene();
  EXPECT_FALSE(state->GetScene()->IsMarkedLoaded());
  ASSERT_TRUE(state->LoadScene(0, 1));
  EXPECT_FLOAT_EQ(state->GetScene()->FindLayer("LAYER0")->GetScale()[1], 0.9f);
}

// The effects ask whether an image can be drawn: only once its texture is
// made from a file that could be read.
TEST_F(TitleStateTest, AnImageIsReadyOnceItsTextureIsMade) {
  WriteScreenShotStripFiles(folder, "data");
  EXPECT_FALSE(CTtlState::IsImageReady(nullptr));
  qvk::CNImage* strip = images.GetImage(Full("title/tex/copyright.tga").c_str(), nullptr, false, false);
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(CTtlState::IsImageReady(strip)) << "its load is queued";
  fileSys->WaitAll(true);
  EXPECT_TRUE(CTtlState::IsImageReady(strip));
  testsupport::ExpectAssert("none.tga");
  qvk::CNImage* missing = images.GetImage(Full("title/tex/none.tga").c_str(), nullptr, false, false);
  fileSys->WaitAll(true);
  if (missing != nullptr) missing->UpdateLoad();
  EXPECT_FALSE(CTtlState::IsImageReady(missing)) << "a file that cannot be read";
  if (missing != nullptr) missing->Release();
  strip->Release();
}

}  // namespace
}  // namespace titletest
