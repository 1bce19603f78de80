/*
 * Exercises the cache that hands out sprite animation data, from loose files and from archive
 * members. A cache is set up with Init, and each successful Get gives the caller one use of an
 * entry, which the caller must Release; the last release removes the entry from the cache. Init's
 * flag decides whether a load is done when Get returns or waits in the file system's queue. The
 * fixture's own Get records what it took for TearDown to release, while tests about releasing call
 * the map directly and balance the uses themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnmdWriter.h"
#include "CPkdKeepMap.h"
#include "CSprAnimMap.h"
#include "DataFolder.h"
#include "Gam_CNPkdFileHandle.h"
#include "LeBytes.h"
#include "LogCapture.h"
#include "PkdfWriter.h"

namespace {

using namespace zorvtest;

// One cell and one animation: the counts that the tests read back from a loaded entry.
std::string SmallAnim() {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}}}, {{10, {{10, {{0, 0}}}}}});
}

class SprAnimMapTest : public ::testing::Test, protected DataFolder {
 protected:
  void SetUp() override {
    folder.Write("data/a.amd", SmallAnim());
    // The two bad files fail at different checks. The loose one is whole but for its magic; the
    // archived one has the right magic and stops after 16 bytes, before the offset that a head
    // holds at byte 16.
    folder.Write("data/bad.amd", "ANMX" + SmallAnim().substr(4));
    folder.Write("data/p.pkd", BuildPkdf({{"a.amd", SmallAnim()},
                                          {"bad.amd", std::string("ANMD\x01", 5) + std::string(11, '\0')}}));
  }
  // A cache's entry, released at the end of the test.
  CSprAnimData* Get(CSprAnimMap& map, const char* name, const char* archive, bool shared) {
    CSprAnimData* data = nullptr;
    map.Get(&data, name, archive, shared);
    // The same pointer is recorded once per request, so a shared entry taken twice is also
    // released twice.
    if (data) held.push_back(data);
    return data;
  }
  // The caches are locals of the test bodies and are gone by now, so these releases rely on
  // entries outliving their cache.
  void TearDown() override {
    for (CSprAnimData* data : held) data->Release();
  }
  std::vector<CSprAnimData*> held;
};

TEST_F(SprAnimMapTest, SharedRequestsShareOneEntryAndUnsharedOnesGetNumberedKeys) {
  CSprAnimMap map;
  map.Init(fileSys.get(), &pkdMap, true, nullptr);
  CSprAnimData* first = Get(map, "a.amd", nullptr, true);
  // A null and an empty archive name both mean a loose file, and so give the same key.
  CSprAnimData* second = Get(map, "a.amd", "", true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetUseCount(), 2u);
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_EQ(map.GetEntryKey(first), "spranimmap:a.amd");

  CSprAnimData* u1 = Get(map, "a.amd", nullptr, false);
  CSprAnimData* u2 = Get(map, "a.amd", nullptr, false);
  ASSERT_NE(u1, nullptr);
  ASSERT_NE(u2, nullptr);
  EXPECT_NE(u1, u2);
  EXPECT_EQ(u1->GetUseCount(), 1u);
  const std::string k1 = map.GetEntryKey(u1), k2 = map.GetEntryKey(u2);
  ASSERT_EQ(k1.rfind("spranimmap:a.amd-", 0), 0u) << k1;
  // The prefix "spranimmap:a.amd-" is 17 characters long, so the number starts at index 17. Only
  // the step of one is checked, not where the numbering starts.
  EXPECT_EQ(std::stoi(k2.substr(17)), std::stoi(k1.substr(17)) + 1) << k1 << " " << k2;

  CSprAnimData* member = Get(map, "a.amd", "p.pkd", true);
  ASSERT_NE(member, nullptr);
  EXPECT_NE(member, first);
  EXPECT_EQ(map.GetEntryKey(member), "spranimmap:p.pkd::a.amd");
  EXPECT_STREQ(member->GetFileName(), "a.amd");
  EXPECT_STREQ(member->GetArchiveName(), "p.pkd");
  EXPECT_TRUE(member->IsLoaded());
  EXPECT_EQ(member->GetImage().GetCellCount(), 1u);
  // One shared loose entry, two unshared ones and the archive member.
  EXPECT_EQ(map.GetEntryNum(), 4u);
}

TEST_F(SprAnimMapTest, TheLastReleaseTakesTheEntryOutOfItsCache) {
  CSprAnimMap map;
  map.Init(fileSys.get(), &pkdMap, true, nullptr);
  CSprAnimData* data = nullptr;
  // Both calls yield the same pointer but take two uses, so two releases are due. The fixture's
  // Get would release them again in TearDown.
  map.Get(&data, "a.amd", nullptr, true);
  map.Get(&data, "a.amd", nullptr, true);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Release(), 1u);
  EXPECT_EQ(map.GetEntryNum(), 1u);
  EXPECT_EQ(data->Release(), 0u);
  EXPECT_EQ(map.GetEntryNum(), 0u);
}

TEST_F(SprAnimMapTest, RequestsThatCannotLoadGiveNone) {
  CSprAnimMap map;
  map.Init(fileSys.get(), &pkdMap, true, nullptr);
  EXPECT_EQ(Get(map, nullptr, nullptr, true), nullptr);
  EXPECT_EQ(Get(map, "", nullptr, true), nullptr);
  // A missing loose file gives no entry at all, unlike a name missing from an archive, which
  // leaves a failed entry.
  EXPECT_EQ(Get(map, "missing.amd", nullptr, true), nullptr);
  CSprAnimMap bare;
  bare.Init(nullptr, nullptr, true, nullptr);
  EXPECT_EQ(Get(bare, "a.amd", nullptr, true), nullptr) << "no file system";
  EXPECT_EQ(Get(bare, "a.amd", "p.pkd", true), nullptr) << "no archive map";
  EXPECT_EQ(map.GetEntryNum(), 0u);
  EXPECT_EQ(bare.GetEntryNum(), 0u);
}

// A file that arrives and is refused leaves a failed entry, and a shared
// request gets that entry until every holder let it go.
TEST_F(SprAnimMapTest, RefusedFilesLeaveAFailedEntryWithALogLine) {
  // Must exist before the first request, so that the refusals are logged while it captures.
  LogCapture log(folder.Path());
  CSprAnimMap map;
  map.Init(fileSys.get(), &pkdMap, true, nullptr);
  CSprAnimData* loose = Get(map, "bad.amd", nullptr, true);
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(loose->IsFailed());
  EXPECT_FALSE(loose->IsLoading());
  EXPECT_EQ(Get(map, "bad.amd", nullptr, true), loose);
  CSprAnimData* member = Get(map, "bad.amd", "p.pkd", true);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->IsFailed());
  // The archive opens but lacks this name. The caller gets a pointer all the same and has to ask
  // IsFailed.
  CSprAnimData* absent = Get(map, "none.amd", "p.pkd", true);
  ASSERT_NE(absent, nullptr);
  EXPECT_TRUE(absent->IsFailed());
  const std::string text = log.Text();
  EXPECT_NE(text.find("Data image ANMD refused: wrong magic"), std::string::npos) << text;
  EXPECT_NE(text.find("Data image ANMD refused: head cut short"), std::string::npos) << text;
}

// The flag of a checked image in a file proves nothing: the cache checks
// every file itself. A flagged file whose cell claims 2^31 - 1 parts fails,
// loose or in an archive; a flagged file that is whole loads; an archive
// member another cache checked passes the second check.
TEST_F(SprAnimMapTest, FilesArrivingMarkedCheckedAreCheckedAgain) {
  std::string flagged = SmallAnim();
  flagged[6] = 1;
  std::string huge = flagged;
  // Follows two offsets: the word at 16 leads to a table whose first word leads to the cell, and
  // the part count is 4 bytes into that cell.
  zorvtest::PutLE32(huge, GetLE32(huge, GetLE32(huge, 16)) + 4, 0x7FFFFFFF);
  folder.Write("data/huge.amd", huge);
  folder.Write("data/flagged.amd", flagged);
  folder.Write("data/f.pkd", BuildPkdf({{"huge.amd", huge}, {"flagged.amd", flagged}}));
  CSprAnimMap map;
  map.Init(fileSys.get(), &pkdMap, true, nullptr);
  // One cache serves both rounds, as the archive name is part of the key and the failed loose
  // entry is not met again.
  for (const char* archive : {"", "f.pkd"}) {
    SCOPED_TRACE(archive);
    CSprAnimData* bad = Get(map, "huge.amd", archive, true);
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->IsFailed());
    CSprAnimData* whole = Get(map, "flagged.amd", archive, true);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->IsLoaded());
  }
  // Both caches use the same archive map. The other one loads the member first, so this test's
  // first cache meets data that has already been checked.
  CSprAnimMap other;
  other.Init(fileSys.get(), &pkdMap, true, nullptr);
  CSprAnimData* again = Get(other, "a.amd", "p.pkd", true);
  CSprAnimData* first = Get(map, "a.amd", "p.pkd", true);
  ASSERT_TRUE(again && first);
  EXPECT_NE(again, first);
  EXPECT_TRUE(again->IsLoaded());
  EXPECT_TRUE(first->IsLoaded());
}

TEST_F(SprAnimMapTest, QueuedLoadsStayLoadingUntilTheFileSystemHandsThemOver) {
  CSprAnimMap map;
  // With false, Get returns an entry that is still loading; its data may be read only once WaitAll
  // has delivered it.
  map.Init(fileSys.get(), &pkdMap, false, nullptr);
  CSprAnimData* data = Get(map, "a.amd", nullptr, true);
  CSprAnimData* member = Get(map, "a.amd", "p.pkd", true);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(data->IsLoading());
  EXPECT_TRUE(member->IsLoading());
  fileSys->WaitAll(true);
  EXPECT_TRUE(data->IsLoaded());
  EXPECT_TRUE(member->IsLoaded());
  EXPECT_EQ(data->GetImage().GetAnimCount(), 1u);
}

TEST_F(SprAnimMapTest, ReleasingAQueuedEntryGivesUpItsLoad) {
  CSprAnimMap map;
  map.Init(fileSys.get(), &pkdMap, false, nullptr);
  CSprAnimData* data = nullptr;
  map.Get(&data, "a.amd", nullptr, true);
  CSprAnimData* member = nullptr;
  map.Get(&member, "a.amd", "p.pkd", true);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(member, nullptr);
  data->Release();
  member->Release();
  EXPECT_EQ(map.GetEntryNum(), 0u);
  // Runs after both entries were given up: the queue must drain without delivering to them.
  fileSys->WaitAll(true);
  EXPECT_EQ(fileSys->GetRequestNum(), 0u);
  EXPECT_EQ(pkdMap.GetRecordNum(), 0u) << "the archive went with its last user";
}

TEST_F(SprAnimMapTest, TheKeeperHoldsArchivesAfterTheirEntriesGo) {
  // Declared outside the block so that it outlives the cache that uses it.
  CPkdKeepMap keep;
  {
    CSprAnimMap map;
    map.Init(fileSys.get(), &pkdMap, true, &keep);
    CSprAnimData* data = nullptr;
    map.Get(&data, "a.amd", "p.pkd", true);
    CSprAnimData* again = nullptr;
    map.Get(&again, "a.amd", "p.pkd", false);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(again, nullptr);
    data->Release();
    again->Release();
  }
  // Two entries came from one archive, and it is kept once. Without a keeper the record count
  // falls to 0, as in the test before.
  EXPECT_EQ(keep.GetKeptNum(), 1u);
  EXPECT_EQ(pkdMap.GetRecordNum(), 1u);
  EXPECT_FALSE(keep.Keep(nullptr, 0, 0));
}

// Entries outlive a cache that forgot them, or went away.
TEST_F(SprAnimMapTest, EntriesOutliveTheirCache) {
  CSprAnimData* data = nullptr;
  {
    CSprAnimMap map;
    map.Init(fileSys.get(), &pkdMap, true, nullptr);
    map.Get(&data, "a.amd", nullptr, true);
    ASSERT_NE(data, nullptr);
    map.Clear();
    EXPECT_EQ(map.GetEntryNum(), 0u);
    CSprAnimData* none = nullptr;
    map.Get(&none, "a.amd", nullptr, true);
    EXPECT_EQ(none, nullptr) << "Clear forgot the file system";
  }
  EXPECT_TRUE(data->IsLoaded());
  // The last use is given back with the cache already destroyed, so the release must not reach
  // into it.
  EXPECT_EQ(data->Release(), 0u);
}

}  // namespace
