// The title state's resets: the menu screen the way back from the field and
// the error screen shows, the first screen play-in leaves behind, and the
// release on the process's way down.
#include "CTtlBgData.h"
#include "CTtlState.h"
#include "PlayOverlayFiles.h"
#include "TitleFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <utility>

namespace titletest {
namespace {

class TitleStateResetTest : public TitleFixture {
 protected:
  void ReleaseUsers() override { state.reset(); }
  void SetUp() override {
    TitleFixture::SetUp();
    WriteScreenShotStripFiles(folder, "data");
    state = std::make_unique<CTtlState>();
    state->Configure(&banks, 0, 0, "resource");
  }
  // The state lets its images go before the image map ends.
  void TearDown() override {
    state.reset();
    TitleFixture::TearDown();
  }
  std::string Camera() const {
    const float* c = state->GetCamera();
    return std::to_string(static_cast<int>(c[0])) + "," + std::to_string(static_cast<int>(c[1])) + "," +
           std::to_string(static_cast<int>(c[2]));
  }
  // The scene loaded and the walk to the terms stop under way, a few steps in.
  void WalkingToTheTerms() {
    ASSERT_TRUE(state->LoadScene(0, 1));
    state->LoadCopyright();
    state->SetState(CTtlState::kTitleMenu);
    state->SetState(CTtlState::kTerms);
    state->StartIdle();
    for (int i = 0; i < 5; ++i) state->Update();
    ASSERT_FALSE(state->IsSettled());
  }

  std::unique_ptr<CTtlState> state;
};

TEST_F(TitleStateResetTest, TheErrorDisplaysPreparationPutsTheMenuScreenAtStopOne) {
  WalkingToTheTerms();
  const int32_t steps = state->GetStepCount();
  state->PrepareForErrorDisplay();
  EXPECT_EQ(state->GetState(), CTtlState::kTitleMenu);
  EXPECT_EQ(Camera(), "-3200,-600,1");
  EXPECT_EQ(state->GetCurrentStop(), 1);
  EXPECT_EQ(state->GetTargetStop(), 1);
  EXPECT_TRUE(state->IsSettled());
  EXPECT_EQ(state->GetOverlayFader().m_dwDirection, 0u);
  EXPECT_EQ(state->GetOverlayFader().m_fValue, 0.0f);
  EXPECT_TRUE(state->IsSceneVisible());
  EXPECT_TRUE(state->IsOverlayVisible());
  EXPECT_EQ(state->GetIdleStart(), 0u);
  EXPECT_EQ(state->GetSceneClock(), 602);
  EXPECT_EQ(state->GetStepCount(), steps) << "the step counter is left alone";
  // The camera stays put: it is not walking.
  state->Update();
  EXPECT_EQ(Camera(), "-3200,-600,1");
  EXPECT_TRUE(state->GetScene()->IsMarkedLoaded()) << "the scene stays";
}

TEST_F(TitleStateResetTest, ResetToStartEmptiesTheSceneAndPutsTheCameraAtStopZero) {
  WalkingToTheTerms();
  state->ResetToStart();
  EXPECT_EQ(state->GetState(), CTtlState::kStart);
  EXPECT_EQ(Camera(), "-3200,0,1");
  EXPECT_EQ(state->GetCurrentStop(), 0);
  EXPECT_EQ(state->GetTargetStop(), 0);
  EXPECT_TRUE(state->IsSettled());
  EXPECT_EQ(state->GetSceneClock(), 0);
  EXPECT_EQ(state->GetIdleStart(), 0u);
  EXPECT_EQ(state->GetStepCount(), 0);
  EXPECT_FALSE(state->IsReady());
  EXPECT_FALSE(state->IsSceneVisible());
  EXPECT_FALSE(state->IsOverlayVisible());
  EXPECT_FALSE(state->GetScene()->IsMarkedLoaded());
  // Already at the start: only the idle timer is cleared.
  state->StartIdle();
  ASSERT_TRUE(state->LoadScene(0, 1));
  state->ResetToStart();
  EXPECT_EQ(state->GetIdleStart(), 0u);
  EXPECT_TRUE(state->GetScene()->IsMarkedLoaded());
}

TEST_F(TitleStateResetTest, AReleasedStateHasNoSceneAndStaysSafeToStepAndDraw) {
  WalkingToTheTerms();
  state->Release();
  EXPECT_EQ(state->GetScene(), nullptr);
  EXPECT_FALSE(state->LoadScene(0, 1));
  state->Update();
  Drawn([this] {
    state->Draw(device_);
    state->DrawCopyright(device_, 0, 524);
  });
  state->Release();
}

// The strip is the left 800 x 64 of the bank's "copyright.tga"; without a
// bank map the loose "title/tex/copyright.tga" stands in.
TEST_F(TitleStateResetTest, TheCopyrightStripComesFromItsBankElseFromTheLooseImage) {
  const struct {
    bool bank;
    uint32_t colour;
  } cases[] = {{true, kStripColor}, {false, kFallbackStripColor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank ? "bank" : "loose image");
    state = std::make_unique<CTtlState>();
    state->Configure(c.bank ? &banks : nullptr, 0, 0, "resource");
    state->LoadCopyright();
    const auto frame = Drawn([this] { state->DrawCopyright(device_, 0, 524); });
    for (const auto& [x, y] : {std::pair{0, 524}, std::pair{799, 524}, std::pair{400, 587}})
      EXPECT_EQ(frame[y * 800 + x], c.colour) << x << "," << y;
    EXPECT_EQ(frame[523 * 800 + 400], kAnimBlack);
    EXPECT_EQ(frame[588 * 800 + 400], kAnimBlack);
  }
}

}  // namespace
}  // namespace titletest
