// The target marker: its bounce over the frames, where its piece lands for
// a point and a factor, and a bank that cannot be opened.
#include "CBlinkCounter.h"

#include "OverlayFixture.h"
#include "PlayOverlayFiles.h"

namespace {

using namespace overlaytest;

class BlinkCounter : public OverlayFixture {
 protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    WriteTargetMarkerFile(folder, "data");
  }
  void ReleaseUsers() override { marker.reset(); }
  std::vector<uint32_t> DrawAt(float x, float y, float factor) {
    const float point[2] = {x, y};
    return Drawn([&] { marker->Draw(device_, point, factor); });
  }

  std::unique_ptr<CBlinkCounter> marker = std::make_unique<CBlinkCounter>();
};

TEST_F(BlinkCounter, BouncesOneStepEverySixthFrame) {
  // After five quiet steps: 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, six steps each, over and over.
  const int cycle[12] = {1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0};
  for (int step = 1; step <= 6 + 2 * 72; ++step) {
    marker->Step();
    const int expected = step < 6 ? 0 : cycle[(step - 6) / 6 % 12];
    ASSERT_EQ(marker->GetBounce(), expected) << "step " << step;
  }
}

TEST_F(BlinkCounter, ThePieceHangsAboveThePointLoweredByTheBounce) {
  ASSERT_TRUE(marker->Init(&banks, "resource/icom.bnd", 0));
  fileSys->WaitAll(true);
  ASSERT_NE(Bank("resource/icom.bnd")->GetTexture(0, 0, true), nullptr);  // the queued image, made at once
  for (int i = 0; i < 18; ++i) marker->Step();
  ASSERT_EQ(marker->GetBounce(), 3);
  // Only the 24 x 30 piece of the image is drawn.
  const std::vector<uint32_t> plain = DrawAt(100.0f, 200.0f, 1.0f);
  EXPECT_EQ(Str(Box(plain, kMarkerColor)), "88,173,112,203");
  EXPECT_EQ(Str(Box(plain, kMarkerImageColor)), "0,0,0,0");
  // 3 x 1.5 = 4.5 drops 4 pixels; the corner is truncated toward zero.
  EXPECT_EQ(Str(Box(DrawAt(100.0f, 200.0f, 1.5f), kMarkerColor)), "88,174,112,204");
  EXPECT_EQ(Str(Box(DrawAt(100.7f, 200.2f, 1.0f), kMarkerColor)), "88,173,112,203");
  EXPECT_EQ(Str(Box(DrawAt(5.5f, 10.0f, 1.0f), kMarkerColor)), "0,0,18,13");  // (-6, -17)
}

TEST_F(BlinkCounter, ABankThatCannotBeOpenedNeverDraws) {
  EXPECT_FALSE(marker->Init(nullptr, "resource/icom.bnd", 0));
  CImageBankMap direct;  // no file system: a missing bank fails at once
  direct.Init(nullptr, &graphics_);
  EXPECT_TRUE(marker->Init(&direct, "nowhere/icom.bnd", 0));
  EXPECT_EQ(marker->GetImage(), -1);
  EXPECT_EQ(marker->GetBank(), nullptr);
  EXPECT_EQ(Str(Box(DrawAt(100.0f, 200.0f, 1.0f), kMarkerColor)), "0,0,0,0");
}

TEST_F(BlinkCounter, ASecondInitWithTheSameBankKeepsItsReference) {
  ASSERT_TRUE(marker->Init(&banks, "resource/icom.bnd", 0));
  CImageBankHandle* bank = marker->GetBank();
  ASSERT_NE(bank, nullptr);
  Bank("resource/icom.bnd");  // the test's own use keeps the bank alive
  const int32_t uses = bank->GetUseCount();
  ASSERT_TRUE(marker->Init(&banks, "resource/icom.bnd", 0));
  EXPECT_EQ(marker->GetBank(), bank);
  EXPECT_EQ(bank->GetUseCount(), uses);
  marker.reset();  // drops its one reference
  EXPECT_EQ(bank->GetUseCount(), uses - 1);
}

}  // namespace
