/*
 * Pins the built-in sound tables and the code that hands them to a sound front. The table tests
 * check row counts, file names and raw values at fixed byte offsets, then the map from a sound
 * name to its table and row. The setup tests run CGameSndSrcData against a recording front, which
 * shows what was registered, in which order, and how far setup got before a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGameSndIdMap.h"
#include "CGameSndSrcData.h"
#include "CSoundFrontLink.h"
#include "SndTables.h"

namespace {

float FloatAt(const t_SeTableRow& row, size_t at) {
  // Copied out as bytes, so the value is taken from the offset itself whatever the fields are
  // called, and no pointer of another type is read through.
  float value;
  std::memcpy(&value, reinterpret_cast<const char*>(&row) + at, 4);
  return value;
}

// Takes an untyped pointer because it reads sound, music and name rows alike.
uint32_t U32At(const void* row, size_t at) {
  uint32_t value;
  std::memcpy(&value, static_cast<const char*>(row) + at, 4);
  return value;
}

TEST(SoundTablesTest, TablesHaveTheirRowsAndFiles) {
  EXPECT_EQ(GetSeTable(0).size(), 314u);
  EXPECT_EQ(GetSeTable(4).size(), 60u);
  EXPECT_EQ(GetSeTable(1).size(), 965u);
  EXPECT_EQ(GetSeTable(2).size(), 203u);
  EXPECT_TRUE(GetSeTable(3).empty());
  EXPECT_EQ(GetMusicList().size(), 53u);
  // Equals 60 + 965 + 203, the rows of tables 4, 1 and 2; the 314 rows of table 0 are not counted
  // in.
  EXPECT_EQ(GetSndNameTable().size(), 1228u);

  struct Case {
    int table;
    size_t row;
    const char* file;
  };
  // The first and last row of each table are here, along with rows where the numbering jumps, such
  // as 28 to 29 in table 1, where BC003 gives way to BC004. A row added or lost in the middle
  // shifts the later names and shows up. Rows without a sound have an empty name.
  const Case cases[] = {
      {0, 0, "SE_SLASH1.dat"},
      {0, 17, "SE_DEFFENSE1_M.dat"},
      {0, 49, "SE_DISTRUCTION.dat"},
      {0, 141, "SE_DECISON.dat"},
      {0, 146, "JINGLE_YOAKE.dat"},
      {0, 147, "JINGLE_SUCCESS.dat"},
      {0, 281, ""},
      {0, 283, ""},
      {0, 284, "SE_RIVER_01.dat"},
      {0, 313, "SE_CROW1.dat"},
      {4, 0, "JINGLE_BAD.dat"},
      {4, 46, "SE_TRAP.dat"},
      {4, 59, "SE_ZUSYAA.dat"},
      {1, 0, "BC003_0010.dat"},
      {1, 1, "BC003_0011.dat"},
      {1, 12, "BC003_0111.dat"},
      {1, 28, "BC003_0270.dat"},
      {1, 29, "BC004_0010.dat"},
      {1, 95, "BM001_0010.dat"},
      {1, 214, "BM001_3010.dat"},
      {1, 964, "BW003_4200.dat"},
      {2, 0, "C003_0550.dat"},
      {2, 23, "C003_0790.dat"},
      {2, 54, "C004_0010.dat"},
      {2, 109, "C005_0520.dat"},
      {2, 133, "C005_0780.dat"},
      {2, 202, "C006_0510.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(GetSeTable(c.table)[c.row].m_szFile, c.file) << c.table << ":" << c.row;
  }
  EXPECT_STREQ(GetMusicList()[19].m_szFile, "ENV_FOREST_01.dat");
  EXPECT_STREQ(GetMusicList()[42].m_szFile, "ENV_ICE_02.dat");
  // rfind from position 0 can match only at the start, so this is a prefix test. Rows 18 and 43
  // lie just outside the ENV_ rows 19 and 42 and mark the ends of that block.
  EXPECT_EQ(std::string(GetMusicList()[18].m_szFile).rfind("MSC_", 0), 0u);
  EXPECT_EQ(std::string(GetMusicList()[43].m_szFile).rfind("MSC_", 0), 0u);
}

// The manager reads the rows at fixed offsets: pinned here byte by byte.
TEST(SoundTablesTest, RowValuesAtTheirOffsets) {
  const t_SeTableRow& typical = GetSeTable(0)[0];
  EXPECT_EQ(U32At(&typical, 128), 1u);
  EXPECT_EQ(FloatAt(typical, 140), 150.0f);
  EXPECT_EQ(FloatAt(typical, 144), 600.0f);
  EXPECT_EQ(FloatAt(typical, 148), 62.0f);
  EXPECT_EQ(FloatAt(typical, 152), 10.0f);
  EXPECT_EQ(U32At(&typical, 156), 0u);
  // The contrast to row 0: the word at 128 and the float at 140 are both zero here, while the word
  // at 156 is set.
  const t_SeTableRow& decision = GetSeTable(0)[141];
  EXPECT_EQ(U32At(&decision, 128), 0u);
  EXPECT_EQ(FloatAt(decision, 140), 0.0f);
  EXPECT_EQ(U32At(&decision, 156), 9u);
  EXPECT_EQ(U32At(&GetSeTable(0)[151], 156), 50u);
  EXPECT_EQ(FloatAt(GetSeTable(0)[152], 152), 5.0f);
  EXPECT_EQ(U32At(&GetSeTable(0)[150], 156), 8u);
  const t_SeTableRow& empty = GetSeTable(0)[282];
  EXPECT_EQ(FloatAt(empty, 152), 0.0f);
  EXPECT_EQ(U32At(&GetSeTable(4)[10], 156), 5u);
  EXPECT_EQ(U32At(&GetSeTable(2)[10], 156), 50u);
  // Adds the field up over the whole table; with flags of 0 and 1 the sum is the number of rows
  // that have it set, 906 of 965.
  size_t positional = 0;
  for (const t_SeTableRow& row : GetSeTable(1)) positional += row.m_dwPositional;
  EXPECT_EQ(positional, 906u);
  EXPECT_EQ(FloatAt(GetSeTable(1)[964], 148), 80.0f);
  const t_BgmListRow& music = GetMusicList()[0];
  EXPECT_EQ(U32At(&music, 264), 1u);
  // FloatAt accepts only sound rows, so the float of a music row is copied by hand.
  float volume;
  std::memcpy(&volume, reinterpret_cast<const char*>(&music) + 260, 4);
  EXPECT_EQ(volume, 10.0f);
  EXPECT_EQ(U32At(&GetSndNameTable()[1], 32), 1u);
  EXPECT_EQ(U32At(&GetSndNameTable()[1], 36), 1u);
}

TEST(SoundTablesTest, NamesMapToTableAndRow) {
  CGameSndIdMap map;
  EXPECT_EQ(map.Build(), 1228);
  struct Case {
    const char* name;
    int table;
    int row;
  };
  // Names in table 4 are the file name with KEYQ_ in front: KEYQ_SE_TRAP is row 46, whose file is
  // SE_TRAP.dat. Names in tables 1 and 2 are the bare file name without its extension.
  const Case cases[] = {{"KEYQ_SE_TRAP", 4, 46},       {"BC003_0011", 1, 1},         {"C004_0010", 2, 54},
                        {"KEYQ_SE_CRASH_GRASS", 4, 9}, {"KEYQ_SE_DOORCLOSE", 4, 20}, {"KEYQ_SE_KICK1", 4, 33},
                        {"KEYQ_JINGLE_BAD", 4, 0},     {"BW003_4200", 1, 964}};
  for (const Case& c : cases) {
    int table = 0;
    int row = 0;
    EXPECT_TRUE(map.Find(c.name, &table, &row)) << c.name;
    EXPECT_EQ(table, c.table) << c.name;
    EXPECT_EQ(row, c.row) << c.name;
  }
  int table = 0;
  int row = 0;
  // A failed search overwrites both outputs with -1, so a caller cannot take an earlier result for
  // a hit.
  EXPECT_FALSE(map.Find(nullptr, &table, &row));
  EXPECT_EQ(table, -1);
  EXPECT_EQ(row, -1);
  // KEYQ_SE_KICK1 exists, but a longer name that merely begins with it must not match.
  EXPECT_FALSE(map.Find("KEYQ_SE_KICK1_K", &table, &row));
  EXPECT_FALSE(map.Find("SE_SLASH1", &table, &row)) << "table 0 plays by id, not by name";
}

// A sound front that records what it was handed.
class RecordingFront : public CSoundFrontLink {
 public:
  bool SetupFront(HWND, uint32_t nSlots) override {
    slots = nSlots;
    return setupOk;
  }
  bool HasSeManager() const override { return seManager; }
  bool HasBgmManager() const override { return bgmManager; }
  bool SetSeDefaultFolder(const char* pszFolder) override {
    defaultFolder = pszFolder;
    return true;
  }
  // Keeps each call as "table:rows:folder", with "-" for a null folder. The order of the calls is
  // kept too; the row pointer is not recorded.
  void RegisterSeTable(int nTable, uint32_t nRows, const t_SeTableRow*, const char* pszFolder) override {
    tables.push_back(std::to_string(nTable) + ":" + std::to_string(nRows) + ":" +
                     (pszFolder ? pszFolder : "-"));
  }
  bool SetBgmFolder(const char* pszPath) override {
    bgmFolder = pszPath;
    return true;
  }
  int RegisterBgmList(uint32_t nRows, const t_BgmListRow*) override {
    bgmRows = nRows;
    return static_cast<int>(nRows);
  }

  // The three switches start in the working state, so a test turns off just the piece it wants to
  // fail.
  bool setupOk = true;
  bool seManager = true;
  bool bgmManager = true;
  uint32_t slots = 0;
  std::string defaultFolder;
  std::string bgmFolder;
  std::vector<std::string> tables;
  uint32_t bgmRows = 0;
};

TEST(SoundSetupTest, HandsTheTablesToTheFrontOnce) {
  RecordingFront front;
  CGameSndSrcData setup;
  ASSERT_TRUE(setup.Setup(&front, nullptr, "/game/data/", 10, 0));
  EXPECT_EQ(front.slots, 10u);
  EXPECT_EQ(front.defaultFolder, "resource");
  // The order is part of the check: 0 and 4 come first with no folder of their own, then 1 and 2
  // with "resource".
  EXPECT_EQ(front.tables,
            (std::vector<std::string>{"0:314:-", "4:60:-", "1:965:resource", "2:203:resource"}));
  // The root and "resource" are joined as they are, so the root passed in has to end with a slash.
  EXPECT_EQ(front.bgmFolder, "/game/data/resource");
  EXPECT_EQ(front.bgmRows, 53u);
  // Emptied so that anything a second Setup registered would stand out.
  front.tables.clear();
  EXPECT_TRUE(setup.Setup(&front, nullptr, "/game/data/", 10, 0));
  EXPECT_TRUE(front.tables.empty()) << "nothing registered again";
}

TEST(SoundSetupTest, StopsAtTheFirstMissingPiece) {
  CGameSndSrcData none;
  EXPECT_FALSE(none.Setup(nullptr, nullptr, "/r/", 10, 0));
  RecordingFront failing;
  failing.setupOk = false;
  EXPECT_FALSE(CGameSndSrcData().Setup(&failing, nullptr, "/r/", 10, 0));
  RecordingFront noSe;
  noSe.seManager = false;
  EXPECT_FALSE(CGameSndSrcData().Setup(&noSe, nullptr, "/r/", 10, 0));
  EXPECT_TRUE(noSe.tables.empty());
  RecordingFront noBgm;
  noBgm.bgmManager = false;
  EXPECT_FALSE(CGameSndSrcData().Setup(&noBgm, nullptr, "/r/", 10, 0));
  // A failure does not take back what was registered before it; tables 1 and 2 come only after the
  // music manager is found.
  EXPECT_EQ(noBgm.tables.size(), 2u) << "tables 0 and 4 went before the music failed";
  RecordingFront longRoot;
  // A root of 300 characters is refused before the music list is registered.
  EXPECT_FALSE(CGameSndSrcData().Setup(&longRoot, nullptr, std::string(300, 'r').c_str(), 10, 0));
  EXPECT_EQ(longRoot.bgmRows, 0u);
}

}  // namespace
