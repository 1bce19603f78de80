/*
 * Tests a set of typed properties, each known by an ID and optionally by a key, that is saved to
 * and loaded from an INI file. The fixture registers one set of properties with their defaults,
 * and each test works on a file in its own scratch folder. Tests either read the file back
 * independently of the property object or write it by hand before loading, so saving and loading
 * are also checked apart from each other. The modified flag runs through several tests: changes
 * raise it, and Load or ClearModified lowers it, but Save does not.
 */
#include "AssertRecorder.h"
#include "Gam_CNGameProperty.h"
#include "Sys_CIniFile.h"
#include "Sys_CustomAssert.h"

#include "FolderWrites.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qvk::CNGameProperty;

enum { ID_WINDOWED = 1, ID_WIDTH = 2, ID_COLOR = 3, ID_SKIN = 4, ID_NAME = 5, ID_KEYLESS = 6, ID_NEG = 7 };

class GamePropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    ini = (dir.Path() / "gameoption.ini").string();
    props.AddInt(ID_WINDOWED, "Windowed", 1);
    props.AddInt(ID_WIDTH, "FullScreenReso_W", 800);
    props.AddHex(ID_COLOR, "Color", 13);
    props.AddString(ID_SKIN, "Skin", u"bmp");
    // Three katakana, which the file holds as the six Shift-JIS bytes 83 4c 83 83 83 89.
    props.AddString(ID_NAME, "Name", u"\u30ad\u30e3\u30e9");
    // Without a key the property has no place in the file: Save skips it and Load puts it back to
    // 42.
    props.AddInt(ID_KEYLESS, nullptr, 42);
    props.AddInt(ID_NEG, "Offset", -3);
  }

  // Goes through CIniFile and not through props, so it shows what is really in the file. The
  // fallback text tells an absent key from an empty value.
  std::string Read(const char* key, const char* section = "GameProperty") {
    char buf[256];
    qvk::CIniFile(ini.c_str()).GetString(section, key, buf, sizeof buf, "<missing>");
    return buf;
  }

  ScratchFolder dir;
  std::string ini;
  CNGameProperty props;
};

TEST_F(GamePropertyTest, SaveWritesEveryKeyedPropertyInItsForm) {
  props.Save(ini.c_str());
  EXPECT_EQ(Read("Windowed"), "1");
  EXPECT_EQ(Read("FullScreenReso_W"), "800");
  // Hexadecimal values are written in lower case without a prefix, so 13 becomes d.
  EXPECT_EQ(Read("Color"), "d");
  EXPECT_EQ(Read("Skin"), "bmp");
  EXPECT_EQ(Read("Name"), "\x83\x4c\x83\x83\x83\x89");
  EXPECT_EQ(Read("Offset"), "-3");
  EXPECT_EQ(dir.Read("gameoption.ini").find("42"), std::string::npos);  // keyless: never written
}

TEST_F(GamePropertyTest, EveryTypeSurvivesASaveAndALoad) {
  props.SetInt(ID_WIDTH, -1024);
  props.Save(ini.c_str());
  CNGameProperty other;
  // These defaults differ from the saved values, so a property that Load skipped would be noticed.
  other.AddInt(ID_WIDTH, "FullScreenReso_W", 0);
  other.AddHex(ID_COLOR, "Color", 0);
  other.AddString(ID_SKIN, "Skin", u"");
  other.AddString(ID_NAME, "Name", u"");
  other.Load(ini.c_str());
  EXPECT_EQ(other.GetInt(ID_WIDTH), -1024);
  EXPECT_EQ(other.GetHex(ID_COLOR), 13u);
  EXPECT_EQ(std::u16string(other.GetString(ID_SKIN)), u"bmp");
  EXPECT_EQ(std::u16string(other.GetString(ID_NAME)), u"\u30ad\u30e3\u30e9");
}

TEST_F(GamePropertyTest, FullRangeHexadecimalRoundTrips) {
  CNGameProperty a, b;
  // The largest 32-bit value would be lost if it were parsed as a signed number that stops at
  // 0x7fffffff. The target's defaults of 1 differ from both saved values.
  a.AddHex(1, "Mask", 0xFFFFFFFFu);
  a.AddHex(2, "Zero", 0);
  a.Save(ini.c_str(), "Flags");
  b.AddHex(1, "Mask", 1);
  b.AddHex(2, "Zero", 1);
  b.Load(ini.c_str(), "Flags");
  EXPECT_EQ(b.GetHex(1), 0xFFFFFFFFu);
  EXPECT_EQ(b.GetHex(2), 0u);
  EXPECT_EQ(Read("Mask", "Flags"), "ffffffff");
}

TEST_F(GamePropertyTest, LoadKeepsMissingKeysAndResetsKeylessOnes) {
  dir.Write("gameoption.ini", "[GameProperty]\r\nWindowed=0\r\nColor=ff\r\n");
  props.SetInt(ID_WIDTH, 1280);
  props.SetInt(ID_KEYLESS, 7);
  props.Load(ini.c_str());
  EXPECT_EQ(props.GetInt(ID_WINDOWED), 0);
  EXPECT_EQ(props.GetHex(ID_COLOR), 0xFFu);
  EXPECT_EQ(props.GetInt(ID_WIDTH), 1280);  // missing: the value before the call
  EXPECT_EQ(props.GetInt(ID_KEYLESS), 42);  // keyless: back to its default

  // The width is 800 again before the second Load, which shows that a missing key keeps the
  // current value and not the 1280 of the earlier call.
  props.ResetAllToDefault();
  props.Load(ini.c_str());
  EXPECT_EQ(props.GetInt(ID_WIDTH), 800);
}

TEST_F(GamePropertyTest, ValuesThatDoNotParseGiveZero) {
  // Section and keys differ in case from the registered names. The values before the call are 1
  // and 13, so the zeros show that the keys were found and their text did not parse.
  dir.Write("gameoption.ini", "[gameproperty]\r\nWINDOWED=yes\r\ncolor=zz\r\n");
  props.Load(ini.c_str());
  EXPECT_EQ(props.GetInt(ID_WINDOWED), 0);
  EXPECT_EQ(props.GetHex(ID_COLOR), 0u);
}

TEST_F(GamePropertyTest, ModifiedFlag) {
  EXPECT_FALSE(props.IsModified());
  props.SetInt(ID_WIDTH, 800);  // the value already stored
  EXPECT_FALSE(props.IsModified());
  props.SetInt(ID_WIDTH, 1024);
  EXPECT_TRUE(props.IsModified());
  // Saving leaves the flag up, so a caller that wants it down after a save has to call
  // ClearModified.
  props.Save(ini.c_str());
  EXPECT_TRUE(props.IsModified());
  props.Load(ini.c_str());
  EXPECT_FALSE(props.IsModified());

  props.ResetToDefault(ID_WINDOWED);  // already the default: still marked
  EXPECT_TRUE(props.IsModified());
  props.Load(ini.c_str());
  props.ResetAllToDefault();
  EXPECT_TRUE(props.IsModified());
  EXPECT_EQ(props.GetInt(ID_WIDTH), 800);
}

TEST_F(GamePropertyTest, ToggleFlipsTheLowestBit) {
  // Starting from 2 tells a flipped bit from a logical not: 2 becomes 3, where a not would give 0.
  props.SetInt(ID_WIDTH, 2);
  props.Toggle(ID_WIDTH);
  EXPECT_EQ(props.GetInt(ID_WIDTH), 3);
  props.SetInt(ID_WIDTH, 0);
  props.Toggle(ID_WIDTH);
  EXPECT_EQ(props.GetInt(ID_WIDTH), 1);
  props.Toggle(ID_WIDTH);
  EXPECT_EQ(props.GetInt(ID_WIDTH), 0);
}

TEST_F(GamePropertyTest, MisuseIsRefusedAndChangesNothing) {
  testsupport::ExpectAssert("Gam_CNGameProperty.cpp: !\"すでに使用されているＩＤ\"");
  // The eight are the SetInt and Toggle on properties of another type plus the six calls with ID
  // 99. The CNValue one comes from the GetInt on a text property at the end.
  testsupport::ExpectAssert("Gam_CNGameProperty.cpp: 0", 8);
  testsupport::ExpectAssert("Sys_CNValue.cpp: 0");
  props.AddInt(ID_NAME, "Other", 9);  // ID in use: the first key and default stay
  EXPECT_EQ(std::u16string(props.GetString(ID_NAME)), u"\u30ad\u30e3\u30e9");

  // Nothing has been saved in this test, so no value changes here; the call makes sure the flag is
  // down before the refused writes.
  props.Load(ini.c_str());
  props.SetInt(ID_COLOR, 5);  // not an integer
  props.Toggle(ID_SKIN);
  EXPECT_EQ(props.GetHex(ID_COLOR), 13u);
  EXPECT_EQ(std::u16string(props.GetString(ID_SKIN)), u"bmp");
  EXPECT_FALSE(props.IsModified());

  props.SetInt(99, 1);  // unknown IDs
  props.Toggle(99);
  props.ResetToDefault(99);
  EXPECT_FALSE(props.IsModified());
  EXPECT_EQ(props.GetInt(99), 0);
  EXPECT_EQ(props.GetHex(99), 0u);
  EXPECT_EQ(std::u16string(props.GetString(99)), u"");
  EXPECT_EQ(props.GetInt(ID_SKIN), 0);  // wrong type
}

TEST_F(GamePropertyTest, SaveIntoAMissingFolderFailsQuietly) {
  const std::string missing = (dir.Path() / "nofolder/gameoption.ini").string();
  props.SetInt(ID_WIDTH, 640);
  // Save reports nothing and does not create the folder. The flag is up after a successful save
  // too, so it cannot tell a caller whether the file was written.
  props.Save(missing.c_str());
  EXPECT_FALSE(dir.Exists("nofolder"));
  EXPECT_TRUE(props.IsModified());
}

// A save of many keys, over a file that holds other keys and lines, writes
// the file once and keeps what it does not own.
TEST_F(GamePropertyTest, ASaveWritesTheFileOnceAndKeepsOtherLines) {
  dir.Write("gameoption.ini", "; tool\r\n[GameProperty]\r\nwindowed=0\r\nToolKey=7\r\n\r\n[Other]\r\nA=1\r\n");
  props.Load(ini.c_str());
  props.SetInt(ID_WIDTH, 1024);
  // Watching starts after the file was set up, so only the writes of Save are counted.
  FolderWrites writes(dir.Path());
  ASSERT_TRUE(writes.Watching());
  props.Save(ini.c_str());
  EXPECT_EQ(writes.Of("gameoption.ini"), 1);
  // The existing line is replaced where it stands and takes the registered spelling, Windowed. New
  // keys go in registration order behind ToolKey, before the blank line that ends the section.
  EXPECT_EQ(dir.Read("gameoption.ini"),
            "; tool\r\n[GameProperty]\r\nWindowed=0\r\nToolKey=7\r\nFullScreenReso_W=1024\r\nColor=d\r\n"
            "Skin=bmp\r\nName=\x83\x4c\x83\x83\x83\x89\r\nOffset=-3\r\n\r\n[Other]\r\nA=1\r\n");
  props.ClearModified();
  EXPECT_FALSE(props.IsModified());
}

}  // namespace
