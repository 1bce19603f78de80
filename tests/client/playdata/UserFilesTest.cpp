// The per-character files: the folder named after the character, the player
// options at their defaults and from damaged files, and the key configuration.
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "KeyMapperDefs.h"
#include "PlayMainMode.h"
#include "PlayContextFixture.h"
#include "UserDataFiles.h"

#include <Bas_GNStr.h>
#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Checks the files kept for each character under ./userdata: the folder's name, the player options
// and the key configuration. SetUserFolder comes first in the fixture's tests, because loads and
// saves build their paths from the folder it stores. The options object and the key mappers belong
// to the context and outlive a change of character, so a load must bring back defaults as well as
// read values. Failed loads and saves report nothing, so the tests judge them by the values and
// files left behind. The last tests cover the path builder and the fixed-size text formatter,
// which need no context.
class UserFilesTest : public zorvtest::PlayContextFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    own = context->m_pMyCharaData;
    ASSERT_NE(own, nullptr);
    options = context->m_pPlayerOption;
    ASSERT_NE(options, nullptr);
  }
  // The game context's key mappers made from their default tables; the
  // window keys' mapper.
  qvk::CNKeyMapper& UseKeyMappers() {
    // The context's own manager is replaced by one built on keyMaps. References to mappers of the
    // old manager are invalid afterwards.
    delete context->m_pKeyMapperMan;
    context->m_pKeyMapperMan = new qvk::CNKeyMapperManager(&keyMaps);
    CreateKeyMappers(*context->m_pKeyMapperMan, &keyMaps);
    return *context->m_pKeyMapperMan->GetKeyMapper(kKeyMapperWindow);
  }
  // The inventory toggle's first key and modifiers.
  static std::pair<uint16_t, uint16_t> InventoryKey(qvk::CNKeyMapper& window) {
    const qvk::NKeyMapEntry* inventory = window.GetKeyMapEntry(24);
    // {0, 0} differs from each key the tests expect, so a missing entry fails the comparison
    // instead of crashing.
    if (inventory == nullptr) return {0, 0};
    return {inventory->m_Slot[0].m_wKey, inventory->m_Slot[0].m_wFlags};
  }
  // Leaves the field for the next floor (the play data stays).
  void LeaveForNextFloor() {
    // A nonzero zone change marks the leave as a move between floors, so own and options can still
    // be used after it.
    own->m_dwZoneChange = 1;
    LeavePlayMain(context->m_pTaskSys);
  }

  qvk::CNKeyMapManager keyMaps;
  CMyCharaDataCl* own = nullptr;
  qvk::CNGameProperty* options = nullptr;
};

// 23 is the keyboard code of I; the tests below also use 50, the code of M.
constexpr std::pair<uint16_t, uint16_t> kAltI{23, qvk::NKEYMOD_ALT};

TEST_F(UserFilesTest, TheFolderIsNamedAfterTheCharacterWithUnsafeCharactersEscaped) {
  const struct {
    std::u16string name;
    std::string folder;
    bool made;
  } cases[] = {
      {u"a/b", "./userdata/a_2f_b", true},
      {u"+=,", "./userdata/_2b__3d__2c_", true},
      {u"", "./userdata", true},
      {u"\\?*:;\"<>|", "./userdata/_5c__3f__2a__3a__3b__22__3c__3e__7c_", true},
      // Never the client's own folder or the root: such a name's dots are escaped.
      {u"..", "./userdata/_2e__2e_", true},
      {u".", "./userdata/_2e_", true},
      {u"a..b", "./userdata/a..b", true},
      // The code page's best fit for the yen sign is a backslash.
      {u"\u00A5..", "./userdata/\\_2e__2e_", true},
      {u"旅人_x", "./userdata/" + qvk::NToString(u"旅人") + "_x", true},
      // The code page's substitute is a character the file system refuses.
      {u"a\u0100b", "./userdata/a?b", false},
  };
  // An unsafe character becomes its hex code between underscores, so "/" (0x2f) turns a/b into
  // a_2f_b. Dots are escaped only where they fill a whole path part, so a..b stays. A typed
  // backslash becomes _5c_, but the one the yen sign converts to stays, and the dots behind it are
  // escaped as a part of their own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    own->SetUserFolder(c.name);
    EXPECT_EQ(own->m_strUserFolder, c.folder);
    const DWORD attributes = GetFileAttributesA(c.folder.c_str());
    EXPECT_EQ(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, c.made);
  }
}

TEST_F(UserFilesTest, AFolderLevelThatCannotBeMadeIsNotReported) {
  // A plain file stands where the folder should go, so the folder cannot be made.
  folder.Write("userdata/blocked", "a file");
  own->SetUserFolder(u"blocked");
  // The path is stored even though no folder exists, and the load and save that follow simply come
  // to nothing.
  EXPECT_EQ(own->m_strUserFolder, "./userdata/blocked");
  LoadPlayerOption(*own);
  options->SetInt(kPlyOptViewX, 9);
  SavePlayerOption(*own);
  EXPECT_FALSE(PlayerOptionFileExists(*own));
  EXPECT_EQ(folder.Read("userdata/blocked"), "a file");
}

TEST_F(UserFilesTest, WithoutAFileEveryPlayerOptionHasItsDefault) {
  own->SetUserFolder(u"hero");
  // A stray value, so that the load has to put the default back rather than merely leave it alone.
  options->SetInt(1, 9);
  LoadPlayerOption(*own);
  const int32_t kDefaults[] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Option ids start at 1, hence the shift by one into the table.
  for (int32_t id = 1; id <= 25; ++id) EXPECT_EQ(options->GetInt(id), kDefaults[id - 1]) << id;
  // Loading never creates the file; saving does.
  EXPECT_FALSE(PlayerOptionFileExists(*own));
  SavePlayerOption(*own);
  ASSERT_TRUE(PlayerOptionFileExists(*own));
  const std::string saved = folder.Read("userdata/hero/playeroption.ini");
  for (const char* line : {"[GameProperty]", "DefChatMode=1", "View_X=0", "SkillCameraEffect=1", "FaceTime3=1",
                           "EnableHideCharaDraw=0", "DrawOtherFaceChat2=1"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(UserFilesTest, EachCharacterReadsItsOwnFileAndMissingKeysKeepTheirDefaults) {
  // The values are the ends of the 32-bit range, a chat mode taken without a range check, and a
  // text that is no number.
  folder.Write("userdata/hero/playeroption.ini", "[GameProperty]\nView_X=-2147483648\nView_Y=2147483647\n"
                                                 "DefChatMode=17\nDrawEffect=junk\n");
  own->SetUserFolder(u"hero");
  LoadPlayerOption(*own);
  EXPECT_EQ(options->GetInt(kPlyOptViewX), INT32_MIN);
  EXPECT_EQ(options->GetInt(kPlyOptViewY), INT32_MAX);
  EXPECT_EQ(options->GetInt(kPlyOptDefChatMode), 17);
  // A key that is present but unreadable gives 0, not the default of 1; only a missing key keeps
  // its default.
  EXPECT_EQ(options->GetInt(kPlyOptDrawEffect), 0);
  EXPECT_EQ(options->GetInt(kPlyOptSkillCameraEffect), 1);
  // Loading does not count as a change, which matters because leaving the field saves only
  // modified options.
  EXPECT_FALSE(options->IsModified());
  own->SetUserFolder(u"mage");
  // mage has no file, so each value from hero's file must give way to its default.
  LoadPlayerOption(*own);
  EXPECT_EQ(options->GetInt(kPlyOptViewX), 0) << "the other character's values do not carry over";
}

TEST_F(UserFilesTest, DamagedPlayerOptionFilesLeaveTheDefaults) {
  own->SetUserFolder(u"hero");
  std::string garbage(2048, '\0');
  // A fixed pattern keeps the test repeatable. As 37 is odd, each run of 256 bytes holds every
  // byte value once, zeros and line ends included.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  folder.Write("userdata/hero/playeroption.ini", garbage);
  LoadPlayerOption(*own);
  EXPECT_EQ(options->GetInt(kPlyOptDefChatMode), 1);
  std::filesystem::remove(folder.Path() / "userdata/hero/playeroption.ini");
  // A directory under the file's name can be neither read nor written as a file, and the save must
  // not replace it.
  std::filesystem::create_directory(folder.Path() / "userdata/hero/playeroption.ini");
  LoadPlayerOption(*own);
  EXPECT_EQ(options->GetInt(kPlyOptDrawEffect), 1);
  SavePlayerOption(*own);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "userdata/hero/playeroption.ini"));
}

TEST_F(UserFilesTest, AReadOnlyPlayerOptionFileIsReadButNotWritten) {
  own->SetUserFolder(u"hero");
  const std::string locked = "[GameProperty]\nView_X=40\n";
  folder.Write("userdata/hero/playeroption.ini", locked);
  std::filesystem::permissions(folder.Path() / "userdata/hero/playeroption.ini",
                               std::filesystem::perms::owner_read);
  LoadPlayerOption(*own);
  EXPECT_EQ(options->GetInt(kPlyOptViewX), 40);
  // Without a changed value, a save that did write could leave the same View_X behind.
  options->SetInt(kPlyOptViewX, 50);
  SavePlayerOption(*own);
  EXPECT_EQ(folder.Read("userdata/hero/playeroption.ini"), locked);
}

TEST_F(UserFilesTest, KeyConfigurationDefaultsAndRoundTrip) {
  qvk::CNKeyMapper& window = UseKeyMappers();
  own->SetUserFolder(u"hero");
  LoadKeyConfig(*own);
  EXPECT_EQ(InventoryKey(window), kAltI) << "Alt+I toggles the inventory";

  window.SetKey(24, 0, 50, qvk::NKEYMOD_CTRL);
  SaveKeyConfig(*own);
  EXPECT_NE(folder.Read("userdata/hero/keyconfig.ini").find("[KeyConfig]"), std::string::npos);
  // Back to the defaults first, so the key found after the load can only come from the file.
  window.ResetAllKeys();
  EXPECT_EQ(InventoryKey(window), kAltI);
  LoadKeyConfig(*own);
  EXPECT_EQ(InventoryKey(window), std::make_pair(uint16_t{50}, uint16_t{qvk::NKEYMOD_CTRL}));
}

TEST_F(UserFilesTest, DamagedKeyConfigurationsLeaveTheDefaultKeys) {
  qvk::CNKeyMapper& window = UseKeyMappers();
  own->SetUserFolder(u"hero");
  const std::filesystem::path file = folder.Path() / "userdata/hero/keyconfig.ini";
  std::string garbage(2048, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 53 + 7) & 0xFF);
  folder.Write("userdata/hero/keyconfig.ini", garbage);
  LoadKeyConfig(*own);
  EXPECT_EQ(InventoryKey(window), kAltI) << "binary garbage";
  // The file has to go first, since create_directory does not replace one.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  LoadKeyConfig(*own);
  EXPECT_EQ(InventoryKey(window), kAltI) << "a folder in its place";
  window.SetKey(24, 0, 50, qvk::NKEYMOD_CTRL);
  SaveKeyConfig(*own);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(UserFilesTest, AReadOnlyKeyConfigurationIsReadButNotWritten) {
  qvk::CNKeyMapper& window = UseKeyMappers();
  own->SetUserFolder(u"hero");
  const std::string locked = "[KeyConfig]\r\nwnd_toggle_inventory=CTRL+m\r\n";
  folder.Write("userdata/hero/keyconfig.ini", locked);
  std::filesystem::permissions(folder.Path() / "userdata/hero/keyconfig.ini", std::filesystem::perms::owner_read);
  LoadKeyConfig(*own);
  EXPECT_EQ(InventoryKey(window), std::make_pair(uint16_t{50}, uint16_t{qvk::NKEYMOD_CTRL}));
  // Differs from the key in the file, so a save that got through would show in its text.
  window.SetKey(24, 0, 23, qvk::NKEYMOD_SHIFT);
  SaveKeyConfig(*own);
  EXPECT_EQ(folder.Read("userdata/hero/keyconfig.ini"), locked);
}

// A save killed while it writes (here by the file-size limit, in a child
// process) leaves the files saved before whole: the options and the keys.
TEST_F(UserFilesTest, ASaveKilledMidwayLeavesTheSavedFilesWhole) {
  qvk::CNKeyMapper& window = UseKeyMappers();
  own->SetUserFolder(u"hero");
  // Not the default key, so the saved configuration has a line of its own to lose.
  window.SetKey(24, 0, 50, qvk::NKEYMOD_CTRL);
  SavePlayerOption(*own);
  SaveKeyConfig(*own);
  const std::string optionsBefore = folder.Read("userdata/hero/playeroption.ini");
  const std::string keysBefore = folder.Read("userdata/hero/keyconfig.ini");
  // With an empty file before, the comparison at the end would prove nothing about the keys.
  ASSERT_FALSE(keysBefore.empty());
  // Both kinds of data change, so a save that reached its file would alter it.
  window.SetKey(24, 0, 23, qvk::NKEYMOD_SHIFT);
  options->SetInt(kPlyOptDefChatMode, 3);
  for (auto* save : {&SavePlayerOption, &SaveKeyConfig}) {
    // Each save gets its own child, because the signal ends the process. The parent's data and
    // limits stay untouched.
    const pid_t child = fork();
    if (child == 0) {
      // 16 bytes are hardly more than the 14 characters of [GameProperty], so the save must run
      // over. Writing past the limit raises SIGXFSZ, which by default ends the process.
      const rlimit limit{16, 16};
      setrlimit(RLIMIT_FSIZE, &limit);
      (*save)(*own);
      // Reached only if the save survives. _exit keeps the child from running the test program's
      // exit handlers, and the parent then sees a normal exit and fails the check.
      _exit(0);
    }
    int status = -1;
    // Must come before waitpid: a failed fork gives -1, and waitpid(-1) would wait for any child.
    ASSERT_GT(child, 0);
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save outgrew the limit";
  }
  // The old text can only survive if a save does not write over the file in place.
  EXPECT_EQ(folder.Read("userdata/hero/playeroption.ini"), optionsBefore);
  EXPECT_EQ(folder.Read("userdata/hero/keyconfig.ini"), keysBefore);
}

// Leaving the field writes the player options only when they changed (the
// view offset kept counts) or the character has no file yet.
TEST_F(UserFilesTest, LeavingTheFieldSavesThePlayerOptionsOnlyWhenChangedOrMissing) {
  // Holds a single key, so a full save always differs from it.
  const std::string kept = "[GameProperty]\r\nDefChatMode=3\r\n";
  const struct {
    const char* what;
    bool fileBefore;
    int32_t viewX;     // the own view offset when the field is left
    int32_t faceTime;  // option 9 set while in the field
    bool written;
  } cases[] = {
      {"no file", false, 0, 1, true},
      {"unchanged", true, 0, 1, false},
      {"an option changed", true, 0, 0, true},
      {"the view moved", true, 12, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    own->SetUserFolder(u"hero");
    // Removes what the round before left; a file that is not there is no error.
    std::filesystem::remove(folder.Path() / "userdata/hero/playeroption.ini");
    if (c.fileBefore) folder.Write("userdata/hero/playeroption.ini", kept);
    LoadPlayerOption(*own);
    // Copies the loaded offsets into own, so the view counts as moved only if the next line
    // changes it.
    ApplyViewOffsets();
    own->m_nViewX = c.viewX;
    // FaceTime is 1 by default, so setting 1 leaves the options unmodified and setting 0 changes
    // them.
    options->SetInt(9, c.faceTime);
    LeaveForNextFloor();
    ASSERT_TRUE(PlayerOptionFileExists(*own));
    const std::string saved = folder.Read("userdata/hero/playeroption.ini");
    EXPECT_EQ(saved != kept, c.written);
    if (c.written) {
      EXPECT_NE(saved.find("FaceTime3=1"), std::string::npos) << "every key";
      EXPECT_NE(saved.find("View_X=" + std::to_string(c.viewX)), std::string::npos);
      // The equals sign keeps this from matching the FaceTime3 line.
      EXPECT_NE(saved.find("FaceTime=" + std::to_string(c.faceTime)), std::string::npos);
    }
  }
}

TEST(UserDataPath, FilesGoIntoTheUserFolderOrTheRootWhileItIsEmpty) {
  CMyCharaDataCl own;
  EXPECT_EQ(MakeUserDataPath(own, "keyconfig.ini"), "./userdata\\keyconfig.ini");
  own.m_strUserFolder = "./userdata/hero";
  EXPECT_EQ(MakeUserDataPath(own, "chatlog.txt"), "./userdata/hero\\chatlog.txt");
  // A folder name too long for a Windows path: the result must stay below 260 characters, which
  // leaves room for the terminator.
  own.m_strUserFolder = "./userdata/" + std::string(300, 'x');
  EXPECT_LT(MakeUserDataPath(own, "chatlog.txt").size(), 260u);
}

TEST(FormatText64, ATextThatDoesNotFitIsCutTo63) {
  const struct {
    size_t length;
    int result;
  } cases[] = {{0, 0}, {62, 62}, {63, 63}, {64, 63}, {200, 63}};
  // The buffer holds 63 characters and the terminator. A text of 64 is cut and returns 63, the
  // same as one that just fits, so the result does not tell whether anything was lost.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    char16_t buffer[64];
    const std::u16string text(c.length, u'あ');
    EXPECT_EQ(FormatText64(buffer, u"%s", text.c_str()), c.result);
    EXPECT_EQ(std::u16string(buffer), text.substr(0, 63));
  }
  char16_t buffer[64];
  EXPECT_EQ(FormatText64(buffer, u"%d/%d", 7, 80), 4);
  EXPECT_EQ(std::u16string(buffer), u"7/80");
}

}  // namespace
