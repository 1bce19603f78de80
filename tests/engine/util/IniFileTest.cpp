/*
 * Tests reading and writing of settings in an INI file through an object that holds the path. The
 * fixture writes a prepared file into a scratch folder before each test, and the tests read it,
 * change it or name a file that does not exist. Results follow one scheme: 0 for success, -1 when
 * writing fails and -2 for a missing argument. Missing arguments are mostly announced beforehand
 * as expected assertions.
 */
#include "AssertRecorder.h"
#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using qvk::CIniFile;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    path = (dir.Path() / "settings.ini").string();
    // The content holds the cases to be told apart: a key given twice, two sections that differ in
    // case, a quoted value, a value with spaces around it, and one longer than the reader keeps.
    dir.Write("settings.ini",
              "; comment\r\n"
              "[Login]\r\n"
              "Host = 127.0.0.1 \r\n"
              "World=\"Quoted Name\"\r\n"
              "Color=0xFF000000\r\n"
              "Offset=-5\r\n"
              "Word=abc\r\n"
              "Host=second\r\n"
              "Long=" +
                  std::string(2000, 'L') +
                  "\r\n"
                  "[login]\r\n"
                  "Extra=in the second section\r\n");
  }

  ScratchFolder dir;
  std::string path;
};

TEST_F(IniFileTest, GetString) {
  struct Case {
    const char* file;  // null: the prepared file
    const char* section;
    const char* key;
    uint32_t cchMax;
    const char* out;
  } cases[] = {
      {nullptr, "Login", "Host", 64, "127.0.0.1"},     // first match, spaces trimmed
      {nullptr, "LOGIN", "hOsT", 64, "127.0.0.1"},     // case differences
      {nullptr, "Login", "World", 64, "Quoted Name"},  // quotes stripped
      {nullptr, "Login", "Missing", 64, "def"},        // missing key
      {nullptr, "Nowhere", "Host", 64, "def"},         // missing section
      {"missing.ini", "Login", "Host", 64, "def"},     // missing file
      {nullptr, "Login", "Extra", 64, "def"},          // the first matching section wins
      {nullptr, "Login", "Host", 5, "127."},           // cut to the buffer
      {nullptr, "Login", "Host", 1, ""},
  };
  for (const Case& c : cases) {
    const std::string file = c.file ? (dir.Path() / c.file).string() : path;
    char out[64];
    // The result is 0 even when the default is used, so it does not tell whether the key was
    // found.
    EXPECT_EQ(CIniFile(file.c_str()).GetString(c.section, c.key, out, c.cchMax, "def"), 0);
    EXPECT_STREQ(out, c.out) << c.section << "/" << c.key << " " << c.cchMax;
  }
}

TEST_F(IniFileTest, LongValuesAreCutTo1023Characters) {
  testsupport::ExpectAssert("Sys_CIniFile.cpp: cchStringMax < sizeof szTmp");
  // Larger than the 1023 characters returned, so the cut comes from the reader's own limit and not
  // from this buffer.
  char out[2048];
  EXPECT_EQ(CIniFile(path.c_str()).GetString("Login", "Long", out, sizeof out, ""), 0);
  EXPECT_EQ(std::string(out), std::string(1023, 'L'));
}

TEST_F(IniFileTest, GetStringRefusesMissingArguments) {
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszSection != 0");
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszKey != 0");
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszString != 0");
  const CIniFile ini(path.c_str());
  // The marker shows that refused calls leave the destination alone, without even writing the
  // default.
  char out[8] = "keep";
  EXPECT_EQ(ini.GetString("Login", "Host", out, 0, "def"), -2);
  EXPECT_EQ(ini.GetString(nullptr, "Host", out, 8, "def"), -2);
  EXPECT_EQ(ini.GetString("Login", nullptr, out, 8, "def"), -2);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(ini.GetString("Login", "Host", nullptr, 8, "def"), -2);
}

TEST_F(IniFileTest, GetIntAndGetInt2) {
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszSection != 0");
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszKey != 0");
  // Announced twice: once for GetInt and once for GetInt2, both called with a null destination at
  // the end.
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pValue != 0", 2);
  const CIniFile ini(path.c_str());
  int n = 0;
  EXPECT_EQ(ini.GetInt("Login", "Offset", &n, 9), 0);
  EXPECT_EQ(n, -5);
  EXPECT_EQ(ini.GetInt("Login", "Word", &n, 9), 0);
  // The key exists, so its text is converted to 0 and the default 9 is not used.
  EXPECT_EQ(n, 0);  // text without digits
  EXPECT_EQ(ini.GetInt("Login", "Missing", &n, 9), 0);
  EXPECT_EQ(n, 9);
  uint32_t u = 0;
  EXPECT_EQ(ini.GetInt2("Login", "Color", &u, 1), 0);
  // The hexadecimal value uses the top bit, which an int could not hold, so GetInt2 reads into an
  // unsigned 32-bit value.
  EXPECT_EQ(u, 0xFF000000u);
  EXPECT_EQ(ini.GetInt2("Login", "Missing", &u, 0xFFFFFFFEu), 0);
  EXPECT_EQ(u, 0xFFFFFFFEu);

  // A value that is neither the default nor in the file, so a write by a refused call would be
  // noticed.
  n = 77;
  EXPECT_EQ(ini.GetInt(nullptr, "Offset", &n, 9), -2);
  EXPECT_EQ(ini.GetInt("Login", nullptr, &n, 9), -2);
  EXPECT_EQ(n, 77);
  EXPECT_EQ(ini.GetInt("Login", "Offset", nullptr, 9), -2);
  EXPECT_EQ(ini.GetInt2("Login", "Color", nullptr, 9), -2);
}

TEST_F(IniFileTest, WritingCreatesTheFileAndSectionAndReplacesKeys) {
  const std::string fresh = (dir.Path() / "new.ini").string();
  const CIniFile ini(fresh.c_str());
  EXPECT_EQ(ini.WriteString("Main", "Name", "first"), 0);
  EXPECT_TRUE(dir.Exists("new.ini"));
  EXPECT_EQ(ini.WriteInt("Main", "Count", -5), 0);
  // WriteHex pads to eight digits behind 0x: 255 becomes 0x000000FF, which GetInt2 reads back as
  // 255 below.
  EXPECT_EQ(ini.WriteHex("Colors", "Back", 255), 0);
  EXPECT_EQ(ini.WriteString("MAIN", "name", "second"), 0);  // replaces, whatever the case

  // The raw text is checked because reading a key returns the first match and would not reveal an
  // old line left further down.
  const std::string text = dir.Read("new.ini");
  EXPECT_NE(text.find("Count=-5"), std::string::npos) << text;
  EXPECT_NE(text.find("Back=0x000000FF"), std::string::npos) << text;
  EXPECT_EQ(text.find("first"), std::string::npos) << text;

  char out[32];
  ini.GetString("Main", "Name", out, sizeof out, "");
  EXPECT_STREQ(out, "second");
  uint32_t back = 0;
  ini.GetInt2("Colors", "Back", &back, 0);
  EXPECT_EQ(back, 255u);

  EXPECT_EQ(ini.DeleteKey("Main", "Name"), 0);
  ini.GetString("Main", "Name", out, sizeof out, "gone");
  EXPECT_STREQ(out, "gone");
}

TEST_F(IniFileTest, WritingKeepsTheOtherLines) {
  const CIniFile ini(path.c_str());
  // Replaces -5 in the middle of the file, so lines before and after it can be checked for
  // survival.
  EXPECT_EQ(ini.WriteString("Login", "Offset", "12"), 0);
  const std::string text = dir.Read("settings.ini");
  EXPECT_NE(text.find("; comment"), std::string::npos);
  EXPECT_NE(text.find("Extra=in the second section"), std::string::npos);
  int n = 0;
  ini.GetInt("Login", "Offset", &n, 0);
  EXPECT_EQ(n, 12);
}

TEST_F(IniFileTest, WriteFailuresAndMissingArguments) {
  // Three calls below pass a null section and two a null key. The null value is refused with -2 as
  // well, but no assertion is announced for it.
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszSection != 0", 3);
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszKey != 0", 2);
  // The parent folder does not exist. Writing creates a file, as the test above shows, but not its
  // folder.
  const std::string noFolder = (dir.Path() / "missing/x.ini").string();
  const CIniFile broken(noFolder.c_str());
  EXPECT_EQ(broken.WriteString("S", "K", "v"), -1);
  EXPECT_EQ(broken.WriteInt("S", "K", 1), -1);
  EXPECT_EQ(broken.DeleteKey("S", "K"), -1);

  const CIniFile ini(path.c_str());
  EXPECT_EQ(ini.WriteString("S", "K", nullptr), -2);
  EXPECT_EQ(ini.WriteString(nullptr, "K", "v"), -2);
  EXPECT_EQ(ini.WriteString("S", nullptr, "v"), -2);
  EXPECT_EQ(ini.DeleteKey(nullptr, "K"), -2);
  EXPECT_EQ(ini.WriteInt("S", nullptr, 1), -2);
  EXPECT_EQ(ini.WriteHex(nullptr, "K", 1), -2);
}

TEST_F(IniFileTest, PathIsKeptTo259Characters) {
  testsupport::ExpectAssert("Sys_CIniFile.cpp: pszIniFile != 0");
  const std::string longPath(400, 'p');
  CIniFile ini(longPath.c_str());
  EXPECT_EQ(std::strlen(ini.GetPath()), 259u);
  ini.SetPath(nullptr);
  // Setting a null path is reported and keeps the previous one, so the length is still 259.
  EXPECT_EQ(std::strlen(ini.GetPath()), 259u);
  ini.SetPath("a.ini");
  EXPECT_STREQ(ini.GetPath(), "a.ini");
  EXPECT_STREQ(CIniFile().GetPath(), "");
}

}  // namespace
