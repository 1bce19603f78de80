// The game options on disk: the 25 keys with their defaults, what a file
// changes, and what a damaged file leaves.
#include "GameOptions.h"

#include "ScratchFolder.h"

#include <Gam_CNGameProperty.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Options are registered before each test, as a load fills only a store that knows its ids and
// defaults. Tests reach the values by id: 16 through GetHex, 24 through GetString, the others
// through GetInt.
class GameOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameOptions(store_); }
  ScratchFolder folder_;  // the options live in ./userdata
  qvk::CNGameProperty store_;
};

TEST_F(GameOptionsTest, WithoutAFileEveryOptionHasItsDefault) {
  EXPECT_FALSE(GameOptionFileExists());
  // A missing file is no failure: the load returns true and leaves the store unmodified.
  ASSERT_TRUE(LoadGameOptions(store_));
  EXPECT_FALSE(store_.IsModified());
  // These are the 23 integer options; 16 and 24 are left out because they are of other kinds and
  // are checked after the loop.
  const struct {
    int32_t id;
    int32_t value;
  } kDefaults[] = {{1, 1},  {2, 0},  {3, 1},  {4, 1},    {5, 50}, {6, 100}, {7, 100}, {8, 0},
                   {9, 0},  {10, 0}, {11, 0}, {12, 0},   {13, 0}, {14, 0},  {15, 1},  {17, 0},
                   {18, 1}, {19, 0}, {20, 1}, {21, 100}, {22, 1}, {23, 1},  {25, 0}};
  for (const auto& option : kDefaults) EXPECT_EQ(store_.GetInt(option.id), option.value) << option.id;
  EXPECT_EQ(store_.GetHex(16), 13u);
  EXPECT_EQ(std::u16string(store_.GetString(24)), u"bmp");
}

TEST_F(GameOptionsTest, TheFileSetsWhatItNamesAndAMissingKeyKeepsItsDefault) {
  // Each value is read by its option's kind: FieldMapCacheMode is hexadecimal without a prefix, so
  // 1f gives 0x1F, while FrameBufferDepth=32 is decimal.
  folder_.Write("userdata/gameoption.ini",
                "[GameProperty]\nWindowed=0\nFullScreenReso_W=1024\nShowSysCursor=1\nFrameBufferDepth=32\n"
                "FieldMapCacheMode=1f\nScreenShotFormat=png\n");
  store_.SetInt(5, 7);  // a value of an earlier load does not survive
  LoadGameOptions(store_);
  EXPECT_EQ(store_.GetInt(1), 0);
  EXPECT_EQ(store_.GetInt(12), 1024);
  EXPECT_EQ(store_.GetInt(2), 1);
  EXPECT_EQ(store_.GetInt(14), 32);
  EXPECT_EQ(store_.GetHex(16), 0x1Fu);
  EXPECT_EQ(std::u16string(store_.GetString(24)), u"png");
  EXPECT_EQ(store_.GetInt(5), 50);
  // The SetInt before the load had marked the store as changed; loading clears that mark as well
  // as the value.
  EXPECT_FALSE(store_.IsModified());
}

TEST_F(GameOptionsTest, ADamagedFileGivesNumbersAsTheIniReaderReadsThem) {
  // Text with no leading number reads as 0, and 70x reads as 70 because reading stops at the first
  // character that is not a digit. A key counts only in its own section, so Windowed=0 under
  // [Other] leaves the default 1.
  folder_.Write(
      "userdata/gameoption.ini",
      "[Other]\nWindowed=0\n[GameProperty]\nFrameBufferDepth=junk\nVolumeMaster=70x\n\x81\x82=\x83\n");
  LoadGameOptions(store_);
  EXPECT_EQ(store_.GetInt(14), 0);
  EXPECT_EQ(store_.GetInt(5), 70);
  EXPECT_EQ(store_.GetInt(1), 1);  // outside the section
}

TEST_F(GameOptionsTest, SavedOptionsReadBackAndTheFileThenExists) {
  LoadGameOptions(store_);
  store_.SetInt(1, 0);
  store_.SetInt(12, 1280);
  std::filesystem::create_directories("userdata");
  ASSERT_TRUE(SaveGameOptions(store_));
  EXPECT_TRUE(GameOptionFileExists());
  // A second store, so that the values can only have come through the file.
  qvk::CNGameProperty other;
  RegisterGameOptions(other);
  LoadGameOptions(other);
  EXPECT_EQ(other.GetInt(1), 0);
  EXPECT_EQ(other.GetInt(12), 1280);
  EXPECT_EQ(other.GetInt(6), 100);
  // Saving writes options that were never changed too: the format still has its default.
  EXPECT_NE(folder_.Read("userdata/gameoption.ini").find("ScreenShotFormat=bmp"), std::string::npos);
}

TEST_F(GameOptionsTest, ValuesAtTheEdgesOfTheirWordsAreKeptAsTheFileGivesThem) {
  // Both ends of the 32-bit range come through, and so do volumes such as 101 and -5. Code that
  // uses option 5 therefore has to cope with any int32_t.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"0", 0},   {"-1", -1},
      {"100", 100},              {"101", 101},               {"-5", -5}, {"150", 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    folder_.Write("userdata/gameoption.ini", std::string("[GameProperty]\nVolumeMaster=") + c.text + "\n");
    LoadGameOptions(store_);
    EXPECT_EQ(store_.GetInt(5), c.value) << "the stored value is not clamped";
  }
  // All 32 bits set is beyond INT32_MAX, so this value needs the unsigned reading of GetHex.
  folder_.Write("userdata/gameoption.ini", "[GameProperty]\nFieldMapCacheMode=ffffffff\n");
  LoadGameOptions(store_);
  EXPECT_EQ(store_.GetHex(16), 0xFFFFFFFFu);
}

TEST_F(GameOptionsTest, BinaryGarbageAndAFolderInTheFilesPlaceLeaveTheDefaults) {
  std::string garbage(4096, '\0');
  // 151 is odd, so each run of 256 bytes holds every byte value once, zeros and line ends
  // included. The sequence starts 3, 154, 49 and is the same on every run.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 151 + 3) & 0xFF);
  folder_.Write("userdata/gameoption.ini", garbage);
  LoadGameOptions(store_);
  EXPECT_EQ(store_.GetInt(6), 100);
  EXPECT_EQ(std::u16string(store_.GetString(24)), u"bmp");

  // The garbage file has to go first, since a folder cannot be created under a name that a file
  // holds.
  std::filesystem::remove(folder_.Path() / "userdata/gameoption.ini");
  std::filesystem::create_directories(folder_.Path() / "userdata/gameoption.ini");
  LoadGameOptions(store_);
  EXPECT_EQ(store_.GetInt(1), 1);
  store_.SetInt(1, 0);
  EXPECT_TRUE(SaveGameOptions(store_)) << "write failures are not reported";
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "userdata/gameoption.ini"));
}

TEST_F(GameOptionsTest, AReadOnlyFileIsReadButNotWritten) {
  const std::string locked = "[GameProperty]\nWindowed=0\n";
  folder_.Write("userdata/gameoption.ini", locked);
  std::filesystem::permissions(folder_.Path() / "userdata/gameoption.ini", std::filesystem::perms::owner_read);
  LoadGameOptions(store_);
  EXPECT_EQ(store_.GetInt(1), 0);
  // Differs from the 0 in the file, so a write that got through would show in the comparison
  // below.
  store_.SetInt(1, 1);
  SaveGameOptions(store_);
  EXPECT_EQ(folder_.Read("userdata/gameoption.ini"), locked);
}

}  // namespace
