// The colour mapper: defined and undefined IDs, current and default
// colours, the INI section "Color" written and read back.
#include "AssertRecorder.h"
#include "ScratchFolder.h"

#include <ZivA_CNStdColorMapper.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::ExpectAssert;

// A piece of the game's table: two named IDs, one without a name, 116 left out.
const qvk::t_NColorMapDef kDefs[] = {
    {4, 0xFF006400, "text_system", u"システムメッセージ", 0},
    {5, 0xFF50463C, "text_npc_msg", u"NPCメッセージ", 7},
    {31, 0xFFFF6020, nullptr, nullptr, 0},
    {128, 0xFF50463C, nullptr, nullptr, 0},
    {0, 0, nullptr, nullptr, 0},
};

class ColorMapperTest : public ::testing::Test {
 protected:
  // A count of 129 makes 128 the highest usable ID, so the table's last named entry just fits.
  void SetUp() override { ASSERT_TRUE(m_Map.Create(129, kDefs)); }
  qvk::CNStdColorMapper m_Map;
};

TEST_F(ColorMapperTest, DefinedIdsAnswerAndOthersGiveWhiteWithAReport) {
  EXPECT_EQ(m_Map.GetColor(4), 0xFF006400u);
  EXPECT_EQ(m_Map.GetLabel(4), u"システムメッセージ");
  EXPECT_EQ(m_Map.GetUserValue(5), 7u);
  EXPECT_EQ(m_Map.GetColor(128), 0xFF50463Cu);
  // Five reports: GetColor for each of the three IDs, then GetLabel and GetUserValue once each.
  // IsValidID only answers and reports nothing. The IDs cover an undefined first index, a gap
  // inside the array and the first index past its end.
  ExpectAssert("!\"IDが不当です\"", 5);
  for (uint32_t id : {0u, 116u, 129u}) {
    EXPECT_FALSE(m_Map.IsValidID(id));
    EXPECT_EQ(m_Map.GetColor(id), 0xFFFFFFFFu) << id;
  }
  EXPECT_EQ(m_Map.GetLabel(116), u"");
  EXPECT_EQ(m_Map.GetUserValue(129), 0u);
}

TEST_F(ColorMapperTest, CurrentColourChangesAndResetsDefaultStays) {
  m_Map.SetColor(4, 0xFF123456);
  EXPECT_EQ(m_Map.GetColor(4), 0xFF123456u);
  EXPECT_EQ(m_Map.GetDefaultColor(4), 0xFF006400u);
  m_Map.ResetColors();
  EXPECT_EQ(m_Map.GetColor(4), 0xFF006400u);
  m_Map.ClearEntry(4);
  EXPECT_FALSE(m_Map.IsValidID(4));
  // GetColor and SetColor each report the cleared entry. SetColor cannot bring it back; only
  // SetEntry defines it again, and the colour given there becomes the current one.
  ExpectAssert("!\"IDが不当です\"", 2);
  EXPECT_EQ(m_Map.GetColor(4), 0xFFFFFFFFu);
  m_Map.SetColor(4, 1);
  EXPECT_TRUE(m_Map.SetEntry(4, 0xFF000001, "text_system", nullptr, 0));
  EXPECT_EQ(m_Map.GetColor(4), 0xFF000001u);
}

TEST_F(ColorMapperTest, CreateKeepsLowEntriesDropsHighOnesAndRefusesIdsPastTheCount) {
  ExpectAssert("!\"IDが生成された配列より大きい\"");
  // Starting at the fourth row leaves ID 128 as the only entry before the end row. It is reported
  // and skipped, yet Create still succeeds, and IDs 4 and 31 keep what SetUp gave them.
  ASSERT_TRUE(m_Map.Create(32, kDefs + 3));  // ID 128 is past 32
  EXPECT_EQ(m_Map.GetColor(31), 0xFFFF6020u);
  EXPECT_EQ(m_Map.GetColor(4), 0xFF006400u);
  // One report for SetEntry past the count, one for clearing ID 0, which is undefined. ClearAll
  // adds none.
  ExpectAssert("!\"IDが不当です\"", 2);
  EXPECT_FALSE(m_Map.SetEntry(32, 0, nullptr, nullptr, 0));
  m_Map.ClearEntry(0);
  m_Map.ClearAll();
  EXPECT_FALSE(m_Map.IsValidID(31));
}

TEST_F(ColorMapperTest, ForEachWalksEveryIndexUntilTheFunctionStops) {
  std::vector<uint32_t> seen;
  // The lambda captures nothing, so it converts to a plain function pointer and gets the vector
  // through the context. It records before it decides, so the ID that stops the walk is in the
  // list too: 4 gives false and is the fifth entry.
  auto record = [](uint32_t id, uint32_t, uint32_t, void* context) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(id);
    return id < 4;
  };
  // False means the walk was cut short; a full walk gives true. IDs 0 to 3 are undefined here but
  // are visited all the same.
  EXPECT_FALSE(m_Map.ForEach(record, &seen));
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  seen.clear();
  EXPECT_TRUE(m_Map.ForEach([](uint32_t, uint32_t, uint32_t, void*) { return true; }, nullptr));
  EXPECT_FALSE(m_Map.ForEach(nullptr, nullptr));
  qvk::CNStdColorMapper empty;
  // A mapper without Create has nothing to walk and returns false without calling the function.
  EXPECT_FALSE(empty.ForEach(record, &seen));
  EXPECT_TRUE(seen.empty());
}

TEST_F(ColorMapperTest, IniKeepsOnlyNamedIdsInUpperCaseHexAndReadsThemBack) {
  ScratchFolder folder;
  m_Map.SetColor(5, 0xFFABCDEF);
  m_Map.SetColor(31, 0xFF000000);
  m_Map.SaveIni("./colors.ini");
  const std::string text = folder.Read("colors.ini");
  EXPECT_NE(text.find("text_system=0xFF006400"), std::string::npos) << text;
  EXPECT_NE(text.find("text_npc_msg=0xFFABCDEF"), std::string::npos) << text;
  EXPECT_EQ(text.find("=0xFF000000"), std::string::npos) << text;  // ID 31 has no name
  // Resetting first means that the colour of ID 5 can only come back from the file. ID 31 was not
  // saved, so it stays at its default after the load.
  m_Map.ResetColors();
  m_Map.LoadIni("./colors.ini");
  EXPECT_EQ(m_Map.GetColor(5), 0xFFABCDEFu);
  EXPECT_EQ(m_Map.GetColor(31), 0xFFFF6020u);
  // A key missing from the file gives the default.
  folder.Write("other.ini", "[Color]\ntext_npc_msg=0x00000010\n");
  // Moves ID 4 away from its default, so the check below fails if loading merely leaves missing
  // keys alone.
  m_Map.SetColor(4, 1);
  m_Map.LoadIni("./other.ini");
  EXPECT_EQ(m_Map.GetColor(4), 0xFF006400u);
  EXPECT_EQ(m_Map.GetColor(5), 0x10u);
}

}  // namespace
