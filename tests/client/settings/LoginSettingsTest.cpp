// The login settings in ./server.ini: what a load takes, what a save writes,
// that no password ever reaches the file, and what damaged files leave.
#include "CLoginSettingCl.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace {

// Runs the login settings through real files in a scratch folder. A test writes server.ini as raw
// text, calls Load or Save on the settings object, and then looks at the decoded members or at the
// text of the file. Load and Save take no path, so they and the folder have to meet at the same
// file. Several tests first put a value into a member, so that a result can be told from a member
// that was never touched.
constexpr char kFile[] = "server.ini";

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class LoginSettingsTest : public ::testing::Test {
 protected:
  // The names are held as encoded records, so they must be decoded before they can be compared.
  std::string Account() const { return DecodeSecureText(settings_.m_AccountName); }
  std::string World() const { return DecodeSecureText(settings_.m_WorldName); }
  std::string Saved() const { return folder_.Read(kFile); }

  ScratchFolder folder_;
  CLoginSettingCl settings_;
};

TEST_F(LoginSettingsTest, AKeptAccountNameIsLoadedAndAPasswordInTheFileIsNeverRead) {
  folder_.Write(kFile,
                "[Server]\r\nWorldName=Emerald\r\n[Login]\r\nKeep=1\r\nAccountName=player\r\nPassword=hunter2\r\n");
  // Set beforehand to show that Load empties the password and zeroes the words; on a fresh object
  // the checks below would prove nothing.
  settings_.m_Password.SetString("typed");
  settings_.m_adwWords[0] = 5;
  settings_.Load();
  EXPECT_TRUE(settings_.m_bKeep);
  EXPECT_EQ(World(), "Emerald");
  EXPECT_EQ(Account(), "player");
  EXPECT_EQ(DecodeSecureText(settings_.m_Password), "");
  EXPECT_EQ(settings_.m_adwWords[0], 0u);
}

// Keep counts as on for the value 1 alone: 2 and -1 are refused just like 0 and plain text. Load
// then drops even a name already in memory, and Save writes Keep=0 and removes the AccountName
// line from the file.
TEST_F(LoginSettingsTest, OnlyKeepOneKeepsTheAccountNameAndASaveThenDeletesIt) {
  for (const char* keep : {"0", "2", "-1", "yes"}) {
    SCOPED_TRACE(keep);
    folder_.Write(kFile, std::string("[Login]\r\nKeep=") + keep + "\r\nAccountName=player\r\n");
    settings_.m_AccountName.SetString("earlier");
    settings_.Load();
    EXPECT_FALSE(settings_.m_bKeep);
    EXPECT_EQ(Account(), "");
    settings_.Save();
    EXPECT_EQ(Saved().find("AccountName"), std::string::npos);
    EXPECT_NE(Saved().find("Keep=0"), std::string::npos);
  }
}

TEST_F(LoginSettingsTest, ASavedFileNeverHoldsAPassword) {
  folder_.Write(kFile, "; kept comment\r\n[Login]\r\nPassword=hunter2\r\nKeep=1\r\nAccountName=old\r\n"
                       "[Other]\r\nPassword=elsewhere\r\n");
  settings_.Load();
  // Has to follow Load, which empties the password.
  settings_.m_Password.SetString("typed-this-run");
  settings_.m_AccountName.SetString("player");
  settings_.m_WorldName.SetString("Emerald");
  settings_.Save();
  const std::string saved = Saved();
  EXPECT_EQ(saved.find("hunter2"), std::string::npos);
  EXPECT_EQ(saved.find("typed-this-run"), std::string::npos);
  EXPECT_NE(saved.find("AccountName=player"), std::string::npos);
  EXPECT_NE(saved.find("WorldName=Emerald"), std::string::npos);
  EXPECT_NE(saved.find("; kept comment"), std::string::npos);
  EXPECT_NE(saved.find("Password=elsewhere"), std::string::npos) << "other sections are not ours";
  // Someone else gives the file a password again, in another case.
  folder_.Write(kFile, "[login]\r\nKeep=1\r\nPASSWORD=again\r\n");
  // Saved without a Load in between, so Save itself must find the key, whatever the case of the
  // section and key names.
  settings_.Save();
  EXPECT_EQ(Lower(Saved()).find("password"), std::string::npos);
}

TEST_F(LoginSettingsTest, WithoutAFileTheCurrentValuesStayAndASaveCreatesIt) {
  settings_.m_WorldName.SetString("Ruby");
  settings_.Load();
  EXPECT_EQ(World(), "Ruby");
  EXPECT_FALSE(settings_.m_bKeep);
  settings_.Save();
  EXPECT_NE(Saved().find("WorldName=Ruby"), std::string::npos);
  EXPECT_EQ(Lower(Saved()).find("password"), std::string::npos);
}

// A world name keeps at most 259 characters and an account name 64. The second row is one over in
// both, 260 and 65, and loses just the last character of each.
TEST_F(LoginSettingsTest, NamesAreCutAtTheirLimits) {
  const struct {
    size_t world;
    size_t account;
    size_t worldKept;
    size_t accountKept;
  } cases[] = {{259, 64, 259, 64}, {260, 65, 259, 64}, {1000, 200, 259, 64}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world);
    folder_.Write(kFile, "[Server]\r\nWorldName=" + std::string(c.world, 'w') + "\r\n[Login]\r\nKeep=1\r\n" +
                             "AccountName=" + std::string(c.account, 'a') + "\r\n");
    // Starts each case afresh; otherwise names left from the row before could hide a Load that did
    // nothing.
    settings_ = CLoginSettingCl{};
    settings_.Load();
    EXPECT_EQ(World(), std::string(c.worldKept, 'w'));
    EXPECT_EQ(Account(), std::string(c.accountKept, 'a'));
  }
}

TEST_F(LoginSettingsTest, ARecordThatDoesNotDecodeCountsAsEmpty) {
  // Needed for the last check, as Save leaves out the AccountName line when the name is not kept.
  settings_.m_bKeep = true;
  settings_.m_AccountName.SetString("player");
  settings_.m_AccountName.m_usKey ^= 0x5A5A;
  settings_.m_WorldName.SetString("Emerald");
  // More than the 259 characters a world name may have, so the record is refused by its length,
  // while the account record above fails through its changed key.
  settings_.m_WorldName.m_usLength = 300;
  settings_.Save();
  EXPECT_NE(Saved().find("WorldName=\r\n"), std::string::npos);
  EXPECT_NE(Saved().find("AccountName=\r\n"), std::string::npos);
}

TEST_F(LoginSettingsTest, DamagedFilesLeaveTheDefaultsAndNothingBreaks) {
  // Binary garbage: no section, no key.
  std::string garbage(4096, '\0');
  // Since 131 is odd, every 256 bytes in a row hold each byte value once (7, 138, 13 and so on),
  // including zeros, line breaks and brackets.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  folder_.Write(kFile, garbage);
  settings_.m_WorldName.SetString("Ruby");
  settings_.Load();
  EXPECT_EQ(World(), "Ruby");
  EXPECT_FALSE(settings_.m_bKeep);

  // A folder in the file's place: read as missing, never written.
  std::filesystem::remove(folder_.Path() / kFile);
  std::filesystem::create_directory(folder_.Path() / kFile);
  settings_.Load();
  settings_.Save();
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / kFile));

  // A read-only file is read but stays as it was.
  std::filesystem::remove(folder_.Path() / kFile);
  const std::string locked = "[Server]\r\nWorldName=Jade\r\n[Login]\r\nKeep=1\r\nAccountName=player\r\n";
  folder_.Write(kFile, locked);
  std::filesystem::permissions(folder_.Path() / kFile, std::filesystem::perms::owner_read);
  settings_.Load();
  EXPECT_EQ(World(), "Jade");
  settings_.m_WorldName.SetString("Ruby");
  settings_.Save();
  // Compares the whole text, so a file cut short by a failed save would show up too.
  EXPECT_EQ(Saved(), locked);
}

}  // namespace
