// The battle help animation: drawn below the point only while visible, one
// step per visible draw, nothing without its files.
#include "CHelpSprite.h"
#include "CSprAnim.h"

#include "AssertRecorder.h"
#include "PkdfWriter.h"
#include "SprAnimFixture.h"

#include <bit>

namespace {

using namespace zorvtest;

// Checks the sprite through pixels and the play time of its animation. A test writes the two
// resource files into the scratch folder or leaves them out, then calls Load, then SetVisible,
// then draws; the sprite starts hidden.
class HelpSprite : public SprAnimFixture {
 protected:
  void ReleaseUsers() override { help.reset(); }
  std::unique_ptr<CHelpSprite> help = std::make_unique<CHelpSprite>();
};

TEST_F(HelpSprite, DrawsBelowThePointAndStepsOnlyWhileVisible) {
  folder.Write("data/resource/help.bnd", BuildBnkd({BnkdSolid("red", 8, 8, kAnimRed)}));
  folder.Write("data/resource/battlefont_amd.pkd", BuildPkdf({{"help_01.amd", ImageZeroAnim(100)}}));
  help->Load(fileSys.get(), &pkdMap, &banks);
  const float at[2] = {200.0f, 100.0f};
  EXPECT_EQ(Str(Box(Drawn([&] { help->Draw(device_, at); }), kAnimRed)), "0,0,0,0");
  EXPECT_EQ(help->GetAnim()->GetTime().m_nPlayTime, 0);
  help->SetVisible(true);
  // The 8 x 8 red image is centred 168 pixels below the given point: 100 + 168 = 268, with x
  // unchanged.
  EXPECT_EQ(Str(Box(Drawn([&] { help->Draw(device_, at); }), kAnimRed)), Centred(200, 268, 8, 8));
  EXPECT_EQ(help->GetAnim()->GetTime().m_nPlayTime, 2);  // two draws
  // Pins the literal's float bits: 0.9999 lies about 1678 steps of 2^-24 below 1.0, and 0x3F800000
  // - 0x68E = 0x3F7FF972.
  EXPECT_EQ(std::bit_cast<uint32_t>(0.9999f), 0x3F7FF972u);
}

TEST_F(HelpSprite, WithoutItsFilesItDrawsNothing) {
  // The expected assertion has to be announced before Load, which raises it.
  testsupport::ExpectAssert("battlefont_amd.pkdをロードできませんでした", testsupport::kOneOrMore);
  help->Load(fileSys.get(), &pkdMap, &banks);
  help->SetVisible(true);
  const float at[2] = {200.0f, 100.0f};
  const std::vector<uint32_t> frame = Drawn([&] { help->Draw(device_, at); });
  for (uint32_t pixel : frame) ASSERT_EQ(pixel, kAnimBlack);
  EXPECT_EQ(help->GetAnim()->GetTime().m_nPlayTime, 2);  // it steps all the same
}

}  // namespace
