/*
 * Writes battle action files chunk by chunk into a scratch folder, loads them with
 * CBtlActDataTable and checks the resulting actions. An action holds parts, and the table adds a
 * root part of index -1 to it; after reading, the triggers are turned into lists, so that each
 * part knows which parts it starts and ends. The table needs its file system from Init before
 * Load. The later tests cover the flag layout of version 1, the entries that are dropped and the
 * files refused as a whole, where the caller chooses whether the old actions survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "CBtlActDataTable.h"
#include "ChunkWriter.h"
#include "DataFolder.h"
#include "GameDataFiles.h"
#include "LogCapture.h"

namespace {

using zorvtest::ChunkWriter;

constexpr uint32_t kMagic = 0x42414454;

// A part block with its index, type and start trigger, then what the caller
// adds, closed by Close.
ChunkWriter& OpenPart(ChunkWriter& w, int32_t index, int32_t type, int32_t startTrig) {
  // startTrig is the index of the part that sets this one going; -1 names the root and so means
  // the start of the action.
  return w.Open(0, u"Part").Int(1, u"Index", index).Int(2, u"Type", type).Int(4, u"StartTrig", startTrig);
}

class BtlActDataTableTest : public ::testing::Test, protected zorvtest::DataFolder {
 protected:
  void SetUp() override { table.Init(fileSys.get()); }
  bool Load(const std::string& bytes, bool keepOld = false) {
    // The file system is rooted at the data folder, so the path written has that prefix and the
    // path loaded does not. Each call overwrites the same file, which lets a test load several in
    // turn.
    folder.Write("data/resource/btlact.dat", bytes);
    return table.Load("resource/btlact.dat", true, keepOld);
  }
  std::vector<int32_t> Starts(const t_BtlActDef* action, int32_t index) {
    const t_BtlActPart* part = CBtlActDataTable::FindPart(action, index);
    // A missing part gives {99}, so that it cannot pass for a part that exists and starts nothing.
    return part ? part->StartList : std::vector<int32_t>{99};
  }

  CBtlActDataTable table;
};

// Parts, their values by type and the trigger lists: a part that starts with
// the action is in the root's list; a start trigger naming no part stops the
// linking there, so the parts after it never start.
TEST_F(BtlActDataTableTest, PartsAndTheirTriggers) {
  ChunkWriter w;
  w.Open(0, u"Action").Int(1, u"ID", 40).Dword(2, u"Flag", 1);
  OpenPart(w, 0, 1, -1).Int(3, u"Flag", 1).Int(8, u"EndTime", 12).Int(9, u"MoveFlag", 0x11);
  w.Vec2(10, u"Move", 2.5f, -1.0f).Vec2(11, u"Accel", 0.0f, 0.25f).Vec2(12, u"Judge", 0.0f, -3.0f).Close();
  // EndTrig 0 enters part 1 in the EndList of part 0, as StartTrig 0 does in its StartList. The
  // part carries both an id and a name, to show which one wins.
  OpenPart(w, 1, 2, 0).Int(6, u"EndTrig", 0).Int(14, u"AnimId", 9).Str(15, u"AnimName", "F_RUN").Close();
  OpenPart(w, 2, 4, 1).Int(19, u"SoundFlag", 2).Int(20, u"SoundId", 10).Close();
  OpenPart(w, 3, 4, 1).Int(20, u"SoundId", 3).Close();
  OpenPart(w, 4, 3, -1)
      .Int(16, u"EffectFlag", 0x18)
      .Int(17, u"EffectId", 301)
      .Float(18, u"Range", 1.5f)
      .Close();
  // No part has index 9, so linking ends here. Part 6 would otherwise join the list of part 0, and
  // part 7 that of the root, which is why the lists expected below are {1} and {0, 4}.
  OpenPart(w, 5, 4, 9).Str(21, u"SoundName", "SE_KICK1").Close();
  OpenPart(w, 6, 0, 0).Close();
  OpenPart(w, 7, 2, -1).Str(15, u"AnimName", "NO_SUCH_MOTION").Close();
  w.Close();
  ASSERT_TRUE(Load(w.Binary(kMagic, 2)));

  const t_BtlActDef* action = table.Find(40);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->dwFlags, 1u);
  EXPECT_EQ(action->Parts.size(), 9u) << "eight parts and the root";
  const t_BtlActPart* root = CBtlActDataTable::FindPart(action, -1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->iType, 0);
  // The root's own trigger is -2 and not -1, which would name the root itself as its starter.
  EXPECT_EQ(root->iStartTrigIndex, -2);
  EXPECT_EQ(Starts(action, -1), (std::vector<int32_t>{0, 4})) << "linking stopped at part 5";
  EXPECT_EQ(Starts(action, 0), (std::vector<int32_t>{1}));
  EXPECT_EQ(Starts(action, 1), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 0)->EndList, (std::vector<int32_t>{1}));

  const t_BtlActPart& move = *CBtlActDataTable::FindPart(action, 0);
  EXPECT_EQ(move.dwFlag, 1u);
  EXPECT_EQ(move.iEndTime, 12);
  EXPECT_EQ(move.dwMoveFlag, 0x11u);
  EXPECT_EQ(move.vMove.x, 2.5f);
  EXPECT_EQ(move.vMove.y, -1.0f);
  EXPECT_EQ(move.vAccel.y, 0.25f);
  EXPECT_EQ(move.vJudge.y, -3.0f);
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 1)->iAnimId, 3) << "the name replaces the id";
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 7)->iAnimId, 0) << "an unknown motion name";
  // Sound numbers are translated while loading and are not stored as written, while a sound name
  // is looked up and gives the stored number directly.
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 2)->iSoundId, 4) << "10 is stored as 4";
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 2)->dwSoundFlag, 2u);
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 3)->iSoundId, 0) << "3 is stored as 0";
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 5)->iSoundId, 6) << "SE_KICK1";
  const t_BtlActPart& effect = *CBtlActDataTable::FindPart(action, 4);
  EXPECT_EQ(effect.dwEffectFlag, 0x18u);
  EXPECT_EQ(effect.iEffectId, 301);
  EXPECT_EQ(effect.fEffectRange, 1.5f);
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 8), nullptr);
  EXPECT_EQ(table.Find(41), nullptr);
  EXPECT_EQ(table.AnimIdByName("F_WALK"), 2);
  EXPECT_EQ(table.SoundIdByName("SE_SLASH2"), 1);
  EXPECT_EQ(table.SoundIdByName("nothing"), 0);
}

// Version 1 parts carry their type flags in the part flag; version 2 parts
// keep the part flag as it is.
TEST_F(BtlActDataTableTest, Version1FlagsMoveIntoTheTypeFlags) {
  struct Case {
    int32_t type;
    uint32_t flag;
    uint32_t version;
    uint32_t partFlag;
    uint32_t typeFlag;
  };
  // In version 1 the upper bits move down into the flag of the part's type and the lower bits
  // stay. For type 1, 0x20003 leaves 3 and gives 0x20003 >> 8 = 0x200; for type 2, 0x1000002
  // leaves 2 and gives 1, a shift by 24; for type 3, 0x6000000 gives 3, a shift by 25. Type 4
  // moves nothing in either version.
  const Case cases[] = {
      {1, 0x10100, 1, 0, 0x101},       {1, 0x10100, 2, 0x10100, 0}, {1, 0x20003, 1, 3, 0x200},
      {2, 0x1000002, 1, 2, 1},         {3, 0x6000000, 1, 0, 3},     {3, 0x2000001, 2, 0x2000001, 0},
      {4, 0x1000100, 1, 0x1000100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " flag " << std::hex << c.flag << " version "
                                    << c.version);
    ChunkWriter w;
    w.Open(0, u"Action").Int(1, u"ID", 7);
    OpenPart(w, 0, c.type, -1).Int(3, u"Flag", static_cast<int32_t>(c.flag)).Close();
    w.Close();
    ASSERT_TRUE(Load(w.Binary(kMagic, c.version)));
    const t_BtlActPart* part = CBtlActDataTable::FindPart(table.Find(7), 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->dwFlag, c.partFlag);
    // Indexed by part type, so the case picks the one flag that belongs to it. Type 0 has none,
    // and its slot only keeps the others in place.
    const uint32_t typeFlags[] = {0, part->dwMoveFlag, part->dwAnimFlag, part->dwEffectFlag,
                                  part->dwSoundFlag};
    EXPECT_EQ(typeFlags[c.type], c.typeFlag);
  }
}

// Unknown chunks are skipped; action id 0, part index -1 and types above 4
// are dropped; repeated ids and indexes keep the first.
TEST_F(BtlActDataTableTest, WhatIsSkippedOrDropped) {
  ChunkWriter w;
  // The action inside the unknown block must be skipped along with it; if the reader looked
  // inside, action 99 would raise the count below to 2.
  w.Int(5, u"Stray", 1).Open(3, u"Other").Open(0, u"Action").Int(1, u"ID", 99).Close().Close();
  w.Open(0, u"Action").Int(1, u"ID", 0).Close();
  w.Open(0, u"Action").Int(1, u"ID", 5).Int(77, u"Unknown", 4).Open(8, u"Other").Close();
  // The nested block has an Index of its own. Were it not skipped whole, its 50 would overwrite
  // the index of part 0.
  OpenPart(w, 0, 1, -1).Int(99, u"Unknown", 1).Open(0, u"Nested").Int(1, u"Index", 50).Close().Close();
  OpenPart(w, 0, 2, -1).Close();
  // Index -1 is reserved for the root that the table adds, so a part from the file may not claim
  // it.
  OpenPart(w, -1, 1, -1).Close();
  OpenPart(w, 1, 5, -1).Close();
  w.Close();
  // Differs from the first action 5 by its flag, so that dwFlags tells which of the two was kept.
  w.Open(0, u"Action").Int(1, u"ID", 5).Dword(2, u"Flag", 1).Close();
  ASSERT_TRUE(Load(w.Binary(kMagic, 2)));
  EXPECT_EQ(table.GetActionNum(), 1u);
  const t_BtlActDef* action = table.Find(5);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->Parts.size(), 2u) << "part 0 and the root";
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 0)->iType, 1) << "the first part 0 stays";
  EXPECT_EQ(CBtlActDataTable::FindPart(action, 50), nullptr);
  EXPECT_EQ(CBtlActDataTable::FindPart(action, -1)->iStartTrigIndex, -2) << "the root is the table's own";
  EXPECT_EQ(action->dwFlags, 0u) << "the first action 5 stays";
}

// Files the table cannot take are refused with a line: the actions read
// from them are dropped, and the table keeps its old actions when asked.
TEST_F(BtlActDataTableTest, RefusedFiles) {
  const std::string good = zorvtest::DefaultBtlActData();
  ChunkWriter unclosed;
  // The good file has no action 3, so Find(3) reveals any action that slipped in from a refused
  // file.
  unclosed.Open(0, u"Action").Int(1, u"ID", 3);
  ChunkWriter wrongType;
  wrongType.Open(0, u"Action").Float(1, u"ID", 3.0f).Close();
  struct Case {
    const char* name;
    std::string bytes;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"version 3", ChunkWriter(unclosed).Close().Binary(kMagic, 3), "a version other than 1 or 2"},
      {"version 0", ChunkWriter(unclosed).Close().Binary(kMagic, 0), "a version other than 1 or 2"},
      {"another magic", good.substr(0, 0) + ChunkWriter(unclosed).Close().Binary(0x42414455, 2),
       "no battle action chunk file"},
      {"cut short", good.substr(0, good.size() - 9), "chunks the reader refuses"},
      {"a block never closed", unclosed.Binary(kMagic, 2), "chunks the reader refuses"},
      {"a value of another type", wrongType.Binary(kMagic, 2), "chunks the reader refuses"},
  };
  // The file with the wrong value type is loaded twice, once for each setting of keepOld, and
  // raises the assertion each time.
  testsupport::ExpectAssert("bSameType", 2);
  for (const Case& c : cases) {
    for (bool keepOld : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (keepOld ? ", keeping" : ""));
      LogCapture log(folder.Path());
      // Loaded anew in every round, because a refusal without keepOld empties the table and the
      // next round needs an old action to keep or lose.
      ASSERT_TRUE(Load(good));
      EXPECT_FALSE(Load(c.bytes, keepOld));
      EXPECT_NE(log.Text().find(std::string("Battle action data ") +
                                fileSys->GetFullPathString("resource/btlact.dat") + " refused: " + c.line),
                std::string::npos)
          << log.Text();
      // The good file holds one action. Without keepOld it is lost even though nothing replaces
      // it, so a failed load can leave the table empty.
      EXPECT_EQ(table.GetActionNum(), keepOld ? 1u : 0u);
      EXPECT_EQ(table.Find(3), nullptr);
    }
  }
}

// A file that cannot be opened is reported by its name in the log; a null path is refused as well.
TEST_F(BtlActDataTableTest, AMissingFileIsRefused) {
  LogCapture log(folder.Path());
  EXPECT_FALSE(table.Load("resource/none.dat", true, false));
  EXPECT_NE(log.Text().find("none.dat refused: cannot be opened"), std::string::npos) << log.Text();
  EXPECT_FALSE(table.Load(nullptr, true, false));
}

}  // namespace
