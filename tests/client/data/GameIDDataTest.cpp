/*
 * Tests the load of the id files into shared tables, and the name tables beside them. The fixture
 * writes good files, a test may spoil one, and a single call then loads four files and joins types
 * and resource sets into a map. The loaded data outlives the call, so it has to be released before
 * the next creation, which is refused otherwise. The later tests use an id table alone and the
 * fixed tables, without the fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CGameIDData.h"
#include "CIdTable.h"
#include "DataFolder.h"
#include "DataImageWriter.h"
#include "Gam_CNFileSys.h"
#include "GameDataFiles.h"
#include "LeBytes.h"
#include "NameIdTables.h"
#include "ScratchFolder.h"
#include "Sys_CustomAssert.h"

namespace {

using namespace zorvtest;

class GameIDDataTest : public ::testing::Test, protected DataFolder {
 protected:
  void SetUp() override { WriteIdDataFiles(folder, "data"); }
  // The tables aren't part of the test object, so without this the next test's creation would be
  // refused as a second one.
  void TearDown() override { ReleaseGameIDData(); }
  bool Create() {
    return CreateGameIDData(*fileSys, "resource/cid0.idt", "resource/crsid.crs", "resource/cty2rs.nnt",
                            "resource/cid1.idt");
  }
};

TEST_F(GameIDDataTest, LoadsTheTablesAndMapsTypesToSets) {
  EXPECT_EQ(GetCharaTypeIdMax(), 0u);
  EXPECT_EQ(GetResSetTable(), nullptr);
  ASSERT_TRUE(Create());
  EXPECT_EQ(GetCharaTypeIdMax(), 9u);
  ASSERT_NE(GetPartIdTable(), nullptr);
  EXPECT_EQ(GetPartIdTable()->FindId("HAIR_01"), 11);
  ASSERT_NE(GetResSetTable(), nullptr);
  const t_ResSetRecord& mage = GetResSetTable()->GetRecords().at(1);
  EXPECT_EQ(mage.m_iId, 2);
  EXPECT_EQ(mage.m_strFolder, "chr/mage/");
  EXPECT_EQ(mage.m_strAtdFile, "mage.atd");
  EXPECT_EQ(mage.m_strCpdFile, "");
  EXPECT_EQ(mage.m_iKind, 2);
  // PC_A keeps its first pair; PC_B's set is unknown; NOBODY is no type.
  const std::map<int, int> expected = {{1, 1}, {2, 0}, {5, 2}};
  EXPECT_EQ(*GetCharaTypeResMap(), expected);

  EXPECT_FALSE(Create()) << "a second creation is refused";
  EXPECT_EQ(GetCharaTypeIdMax(), 9u);
  ReleaseGameIDData();
  EXPECT_EQ(GetCharaTypeIdMax(), 0u);
  EXPECT_EQ(GetCharaTypeResMap(), nullptr);
}

TEST_F(GameIDDataTest, EmptyFileLoadsAsEmptyTableAndTheLoadGoesOn) {
  // An empty file counts as a table without entries, unlike a file of only four bytes, which the
  // next test expects to fail.
  folder.Write("data/resource/cid1.idt", "");
  ASSERT_TRUE(Create());
  EXPECT_EQ(GetPartIdTable()->GetCount(), 0u);
  EXPECT_EQ(GetCharaTypeResMap()->size(), 3u);
}

TEST_F(GameIDDataTest, MissingOrDamagedFileFailsTheLoad) {
  for (const char* file : {"cid0.idt", "crsid.crs", "cty2rs.nnt", "cid1.idt"}) {
    SCOPED_TRACE(file);
    const std::string path = std::string("data/resource/") + file;
    const std::string good = folder.Read(path);
    std::string damaged = good;
    damaged[damaged.size() - 1] ^= 1;
    for (const std::string& bytes : {std::string("IDTB"), damaged}) {
      folder.Write(path, bytes);
      EXPECT_FALSE(Create());
      // Released even after a failure, so that the next refusal comes from the file and not from
      // data still held.
      ReleaseGameIDData();
    }
    std::filesystem::remove(folder.Path() / path);
    EXPECT_FALSE(Create());
    ReleaseGameIDData();
    // The good bytes go back so that the next pass has one bad file only.
    folder.Write(path, good);
  }
  EXPECT_TRUE(Create());
}

TEST(IdTableTest, RepeatedAndEmptyNames) {
  ScratchFolder folder;
  // Names and ids are looked up separately, each keeping its first row: B leads to 4, but 4 leads
  // back to A.
  folder.Write("t.idt", BuildIdtb({{4, "A"}, {7, "A"}, {4, "B"}, {8, ""}}, 8));
  CIdTable table;
  ASSERT_TRUE(table.Load("t.idt"));
  EXPECT_EQ(table.GetCount(), 4u);
  EXPECT_EQ(table.FindId("A"), 4) << "the first of a repeated name";
  EXPECT_EQ(*table.FindName(4), "A") << "the first of a repeated id";
  EXPECT_EQ(table.FindId("B"), 4);
  ASSERT_NE(table.FindName(8), nullptr);
  EXPECT_EQ(*table.FindName(8), "") << "an empty name is found by id";
  EXPECT_EQ(table.FindId(""), 0) << "but never by name";
  EXPECT_EQ(table.FindId("C"), 0);
  EXPECT_EQ(table.GetMaxId(), 8u);
}

// A file whose flags claim the in-memory check would skip the digest and the
// deciphering: refused, as is one with a huge entry count behind that claim.
TEST(IdTableTest, FileClaimingToBeCheckedIsRefused) {
  ScratchFolder folder;
  std::string bytes = BuildIdtb({{4, "A"}}, 4);
  // Byte 6 holds the flags. The routine takes a flagged image as already checked, which suits one
  // in memory, so the file load has to refuse the claim itself.
  bytes[6] = 1;
  folder.Write("flagged.idt", bytes);
  PutLE32(bytes, 16, 0x10000000);
  folder.Write("counted.idt", bytes);
  CIdTable table;
  EXPECT_FALSE(table.Load("flagged.idt"));
  EXPECT_FALSE(table.Load("counted.idt"));
  EXPECT_EQ(table.GetCount(), 0u);
}

TEST(NameIdTablesTest, FixedTablesAnswerTheirLookups) {
  struct Case {
    void (*fill)(std::map<std::string, int>&);
    size_t size;
    std::vector<std::pair<const char*, int>> lookups;
  };
  // The size and the ids at the ends of each run together pin the numbering, so a row added or
  // dropped shows up. In the animation map, 1 to 69 make 69 names and 100 to 164 make 65, together
  // 134, with 70 to 99 left out.
  const Case cases[] = {
      {FillItemCategoryIdMap, 35, {{"SYSTEM", 1}, {"BODY_A", 18}, {"SEALF", 33}, {"GROW", 35}}},
      {FillDirIdMap, 8, {{"D", 0}, {"UL", 3}, {"DR", 7}}},
      {FillAnimIdMap,
       134,
       {{"F_WAIT", 1},
        {"F_EMOTE_DISAPPOINTED", 47},
        {"F_SPECIAL_00", 48},
        {"F_SPECIAL_20", 68},
        {"F_SPELLCAST", 69},
        {"B_WAIT", 100},
        {"B_HAILSPEAR", 122},
        {"B_SPECIAL_00", 123},
        {"B_SPECIAL_40", 163},
        {"B_JUMP_ATTACK", 164}}},
      {FillSeIdMap,
       314,
       {{"SE_SLASH1", 0},
        {"SE_BAKUHA_D", 145},
        {"JINGLE_YOAKE", 146},
        {"SE_MG_ZEKKYOU", 280},
        {"SE_CROW1", 313}}},
      {FillFaceIdMap,
       63,
       {{"NONE", 62},
        {"GLAD", 0},
        {"GM", 4},
        {"MIRABEL07", 12},
        {"TOBIN00", 13},
        {"NPC00_00", 23},
        {"NPC13_02", 61}}},
  };
  for (const Case& c : cases) {
    std::map<std::string, int> map;
    c.fill(map);
    EXPECT_EQ(map.size(), c.size);
    for (const auto& [name, id] : c.lookups) {
      SCOPED_TRACE(name);
      // Stops before at, which would throw for a missing name.
      ASSERT_EQ(map.count(name), 1u);
      EXPECT_EQ(map.at(name), id);
    }
  }
}

TEST(NameIdTablesTest, FillersKeepTheFirstRowAndPartMapNeedsIdData) {
  const t_NameIdRow rows[] = {{"A", 1}, {"B", 2}, {"A", 3}};
  std::map<std::string, int> map = {{"B", 9}};
  // A row goes in only where its name is free: A takes 1 and ignores 3, and B keeps the 9 that was
  // there before.
  FillNameIdMap(map, rows, 3);
  EXPECT_EQ(map, (std::map<std::string, int>{{"A", 1}, {"B", 9}}));
  const t_WideNameIdRow wide[] = {{u"顔", 4}, {u"顔", 5}};
  std::map<std::u16string, int> wideMap;
  FillWideNameIdMap(wideMap, wide, 2);
  EXPECT_EQ(wideMap.at(u"顔"), 4);
  // The part names come from the loaded id data; none is loaded here, so the map stays empty.
  std::map<std::string, int> parts;
  FillPartNameIdMap(parts);
  EXPECT_TRUE(parts.empty());
}

TEST(NameIdTablesTest, WStrVectorAt) {
  const std::vector<std::u16string> row = {u"a", u"b"};
  // The result points into the vector itself, so it is good only while the vector stays unchanged.
  EXPECT_EQ(GetWStrVectorAt(row, 0), &row[0]);
  EXPECT_EQ(GetWStrVectorAt(row, 1), &row[1]);
  EXPECT_EQ(GetWStrVectorAt(row, 2), nullptr);
  EXPECT_EQ(GetWStrVectorAt(row, -1), nullptr);
}

}  // namespace
