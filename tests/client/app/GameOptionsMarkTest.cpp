// Leaving play saves changed game options and clears their mark, so a later
// leave with nothing changed writes nothing.
#include "CGameContextCl.h"
#include "FolderWrites.h"
#include "GameOptions.h"
#include "PlayContextFixture.h"

#include <Gam_CNGameProperty.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Lends the play context a set of options owned by the fixture, registered and loaded first so
// that the test begins with nothing marked as changed.
class GameOptionsMarkTest : public zorvtest::PlayContextFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    ASSERT_EQ(gi.m_pGameOption, nullptr);
    RegisterGameOptions(options);
    LoadGameOptions(options);
    gi.m_pGameOption = &options;
    // The folder has to exist before the test body starts its watch on it.
    std::filesystem::create_directories(folder.Path() / "userdata");
  }
  void TearDown() override {
    // The game interface only borrows the options, so the pointer is cleared before the base
    // fixture takes its context down.
    gi.m_pGameOption = nullptr;
    PlayContextFixture::TearDown();
  }
  qvk::CNGameProperty options;
};

TEST_F(GameOptionsMarkTest, EachLeaveSavesOnlyWhatChangedSinceTheLastSave) {
  FolderWrites writes(folder.Path() / "userdata");
  ASSERT_TRUE(writes.Watching());
  context->EndPlay();
  EXPECT_EQ(writes.Of("gameoption.ini"), 0) << "nothing changed";

  options.SetInt(6, 40);  // VolumeBGM
  context->EndPlay();
  EXPECT_FALSE(options.IsModified());
  EXPECT_EQ(writes.Of("gameoption.ini"), 1);
  EXPECT_NE(folder.Read("userdata/gameoption.ini").find("VolumeBGM=40\r\n"), std::string::npos);

  // The other way out of play goes by the same mark: the save in EndPlay cleared it, so the count
  // stays at 1 until the next SetInt raises it again.
  context->ResetPlay();
  EXPECT_EQ(writes.Of("gameoption.ini"), 1) << "saved already";
  options.SetInt(6, 30);
  context->ResetPlay();
  EXPECT_FALSE(options.IsModified());
  EXPECT_EQ(writes.Of("gameoption.ini"), 2);
}

}  // namespace
