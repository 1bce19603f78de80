/*
 * Checks the manager that ties character resource files to numeric ids. Names of motions,
 * directions, parts and part kinds are registered first; CreateSet then loads a folder's motion
 * and part tables and writes the matching ids, direction codes and palette numbers into the loaded
 * images, where FindEntry finds them by id. Names registered after a set was created therefore
 * come too late for its tables. Palettes are shared by the whole manager, while each set caches
 * its own animations. The tests build the files in a scratch folder and read the images at byte
 * offsets.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CCharaResManager.h"
#include "CGameIDData.h"
#include "CSprAnimData.h"
#include "DataFolder.h"
#include "DataImageWriter.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "GameDataFiles.h"
#include "LeBytes.h"
#include "PkdfWriter.h"
#include "ScratchFolder.h"

namespace {

using namespace zorvtest;

// A palette loader that counts its calls and gives colours i * 3.
int g_loads = 0;
// Looks at no path and always succeeds, so the tests can name palettes without writing the files.
// It is passed as a plain function, which is why its count is a global that SetUp has to reset.
bool CountingLoader(const qvk::CNFileSys*, qvk::CNPkdFileMap*, const char*, const char*,
                    std::vector<uint32_t>* colours, qvk::CNPkdFileHandle**) {
  ++g_loads;
  colours->resize(256);
  for (uint32_t i = 0; i < 256; ++i) (*colours)[i] = i * 3;
  return true;
}

class CharaResManagerTest : public ::testing::Test, protected DataFolder {
 protected:
  void SetUp() override {
    g_loads = 0;
    manager.Init(fileSys.get(), &pkdMap, CountingLoader);
    // Only some names are registered: F_JUMP, UL, GHOST_01 and HEAD turn up in the test files
    // without one, for the cases with unknown names.
    manager.RegisterMotionName(1, "F_WAIT");
    manager.RegisterMotionName(3, "F_RUN");
    manager.RegisterDirName(0, "D");
    manager.RegisterDirName(7, "DR");
    manager.RegisterPartIdName(10, "BODY_01");
    manager.RegisterPartIdName(11, "HAIR_01");
    // A part kind code packs the group into the high half and the slot into the low half, here
    // group 1 and slot 3.
    manager.RegisterPartKindName(1 << 16 | 3, "BODY");
  }
  void TearDown() override {
    manager.Clear();
    // The ID data is global and outlives the fixture. Left in place, it would reach a later test
    // that expects none.
    ReleaseGameIDData();
  }
  CDataImage Image(CResImageTable& table) { return table.GetImage(); }

  CCharaResManager manager;
};

TEST_F(CharaResManagerTest, RegistrationsAndLookups) {
  EXPECT_FALSE(manager.RegisterMotionName(2, "F_WAIT")) << "a name registered already";
  // Ids of motions and parts start at 1, because 0 is what a table entry holds when its name was
  // not recognised.
  EXPECT_FALSE(manager.RegisterPartIdName(0, "ZERO"));
  EXPECT_FALSE(manager.RegisterMotionName(-1, "NEG"));
  // D already has code 0, so this also shows that two names may share one direction code.
  EXPECT_TRUE(manager.RegisterDirName(0, "DOWN")) << "directions may have code 0";
  EXPECT_EQ(manager.FindMotionId("F_RUN"), 3);
  EXPECT_EQ(manager.FindDirCode("DR"), 7);
  EXPECT_EQ(manager.FindPartKindCode("BODY"), 0x10003);
  EXPECT_EQ(manager.FindPartId("NOPE"), -1);

  // A key is the pair of archive and file, numbered from 1 in order of registration. The same
  // a.cl2 in an archive is a key of its own, a null archive counts as an empty one, and a key
  // without a file name is refused with -1.
  EXPECT_EQ(manager.RegisterPaletteKey("", "a.cl2"), 1);
  EXPECT_EQ(manager.RegisterPaletteKey("/x/arc.pkd", "a.cl2"), 2);
  EXPECT_EQ(manager.FindPaletteKey(nullptr, "a.cl2"), 1);
  EXPECT_EQ(manager.FindPaletteKey("/x/arc.pkd", "a.cl2"), 2);
  EXPECT_EQ(manager.FindPaletteKey("/x/arc.pkd", "b.cl2"), -1);
  EXPECT_EQ(manager.RegisterPaletteKey("x", ""), -1);
  EXPECT_EQ(manager.FindPaletteKey("x", ""), -1);

  EXPECT_TRUE(manager.LoadPalette(1, "", "a.cl2", "name"));
  EXPECT_FALSE(manager.LoadPalette(1, "", "a.cl2", nullptr)) << "the number has a palette";
  EXPECT_FALSE(manager.LoadPalette(5, "", "", nullptr));
  ASSERT_NE(manager.FindPalette(1), nullptr);
  EXPECT_EQ(manager.FindPalette(1)->GetColours()[255], 765u);
  // The two refused calls never reached the loader.
  EXPECT_EQ(g_loads, 1);
}

TEST_F(CharaResManagerTest, MotionTableIndexesKnownMotionsAndWritesDirectionCodes) {
  // The rows cover a known motion with one unknown direction, an unknown motion, a repeated motion
  // and a known motion without directions.
  folder.Write("data/chr/hero/hero.atd",
               BuildAtdt({{"F_WAIT", "", 1, {{"D", "a.pkd", "w_d"}, {"DR", "", "w_dr"}, {"UL", "", "w_ul"}}},
                          {"F_JUMP", "", 1, {{"D", "", "j"}}},
                          {"F_WAIT", "", 1, {{"D", "", "again"}}},
                          {"F_RUN", "", 0, {}}}));
  ASSERT_TRUE(manager.CreateSet(4, "chr/hero/", "hero.atd", "", "hero"));
  CCharaResSet* set = manager.FindSet(4);
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->m_bFailed);
  CDataImage image = Image(set->m_MotionTable);
  // FindEntry gives an offset into the image, with 0 for an id that is not indexed.
  const uint32_t wait = set->m_MotionTable.FindEntry(1);
  ASSERT_NE(wait, 0u);
  EXPECT_STREQ(image.StringAt(wait + 4), "F_WAIT");
  // The word at 24 of a 28-byte motion entry leads to its direction records. Each record takes 16
  // bytes, with the direction code in byte 3 and a text at 8, so the second record's code is at 16
  // + 3.
  const uint32_t records = image.Read32(wait + 24);
  EXPECT_EQ(image.Read8(records + 3), 0);
  EXPECT_EQ(image.Read8(records + 16 + 3), 7);
  EXPECT_EQ(image.Read8(records + 32 + 3), 255) << "a direction the manager does not know";
  EXPECT_STREQ(image.StringAt(records + 16 + 8), "w_dr") << "texts deciphered";
  // A motion without direction records is indexed all the same.
  EXPECT_NE(set->m_MotionTable.FindEntry(3), 0u);
  EXPECT_EQ(set->m_MotionTable.FindEntry(2), 0u);
  // The second F_WAIT gets the id but stays out of the index.
  const uint32_t again = image.EntryAt(20, 24, 28, 2);
  EXPECT_EQ(image.Read32(again), 1u);
  EXPECT_NE(again, wait);
  EXPECT_EQ(image.Read32(image.EntryAt(20, 24, 28, 1)), 0u) << "an unknown motion keeps id 0";

  EXPECT_FALSE(manager.CreateSet(4, "chr/other/", "", "", nullptr)) << "the id has a set";
  EXPECT_EQ(manager.FindSet(4)->m_strFolder, "chr/hero/");
}

TEST_F(CharaResManagerTest, PartTableIndexesPartsAndSharesPalettes) {
  // Against the first row, the second has an unknown part id, the third repeats the part id, and
  // the fourth has an unknown kind but the same palette file.
  folder.Write("data/chr/hero/hero.cpd", BuildCpdt({
                                             {"BODY", "BODY_01", "", "", "body.cl2", "b0", "b1"},
                                             {"BODY", "GHOST_01", "", "", "ghost.cl2", "g0", ""},
                                             {"BODY", "BODY_01", "", "", "other.cl2", "x0", ""},
                                             {"HEAD", "HAIR_01", "", "", "body.cl2", "h0", ""},
                                         }));
  ASSERT_TRUE(manager.CreateSet(4, "chr/hero/", "", "hero.cpd", nullptr));
  CCharaResSet* set = manager.FindSet(4);
  CDataImage image = Image(set->m_PartTable);
  const uint32_t body = set->m_PartTable.FindEntry(10);
  const uint32_t hair = set->m_PartTable.FindEntry(11);
  ASSERT_NE(body, 0u);
  ASSERT_NE(hair, 0u);
  // A part entry takes 56 bytes: slot at 0, group at 4, part id at 8 and palette number at 36.
  // BODY was registered as 1 << 16 | 3, hence slot 3 and group 1.
  EXPECT_EQ(image.Read32(body), 3u) << "slot";
  EXPECT_EQ(image.Read32(body + 4), 1u) << "group";
  EXPECT_EQ(image.Read32(body + 8), 10u);
  EXPECT_EQ(image.Read32(hair), 0u) << "a part kind the manager does not know";
  EXPECT_EQ(image.Read32(body + 36), image.Read32(hair + 36)) << "one palette for one key";
  EXPECT_EQ(image.Read32(body + 36), 1u);
  // One load for four rows: body.cl2 is shared, and the palettes of the unknown and the repeated
  // part are never asked for.
  EXPECT_EQ(g_loads, 1);
  const uint32_t ghost = image.EntryAt(20, 24, 56, 1);
  EXPECT_EQ(image.Read32(ghost + 8), 0u) << "an unknown part id leaves the entry untouched";
  const uint32_t second = image.EntryAt(20, 24, 56, 2);
  EXPECT_EQ(image.Read32(second + 8), 10u) << "a repeated id keeps its part id";
  EXPECT_EQ(image.Read32(second), 0u);
  EXPECT_EQ(image.Read32(second + 36), 0u) << "but no slot or palette";
  const CCharaPalette* palette = manager.FindPalette(1);
  ASSERT_NE(palette, nullptr);
  // The table gives only the file name; the set's folder is put in front of it.
  EXPECT_EQ(palette->GetFile(), fileSys->GetFullPathString("chr/hero/body.cl2"));
}

TEST_F(CharaResManagerTest, FailedTablesMarkTheSetAndStayStored) {
  folder.Write("data/chr/bad/bad.cpd", BuildCpdt({{"BODY", "BODY_01", "", "", "", "b0", ""}}).substr(0, 60));
  // A set whose table fails is still stored and keeps its id, so a set returned by FindSet is no
  // proof of success; m_bFailed has to be checked.
  EXPECT_FALSE(manager.CreateSet(5, "chr/none/", "missing.atd", "", nullptr));
  ASSERT_NE(manager.FindSet(5), nullptr);
  EXPECT_TRUE(manager.FindSet(5)->m_bFailed);
  EXPECT_FALSE(manager.CreateSet(6, "chr/bad/", "", "bad.cpd", nullptr));
  EXPECT_TRUE(manager.FindSet(6)->m_bFailed);
  EXPECT_FALSE(manager.FindSet(6)->m_PartTable.IsLoaded());

  std::string blocks = BuildAtdt({{"F_WAIT", "", 1, {{"D", "", "w"}}}});
  // The header word at 16 leads to the word holding the block's size. Taking 4 off leaves a size
  // that is no whole number of cipher units.
  PutLE32(blocks, GetLE32(blocks, 16), GetLE32(blocks, GetLE32(blocks, 16)) - 4);
  // The digest is made to match the changed bytes again; otherwise the load could fail on the
  // digest before the block size matters.
  ResealDataImage(blocks, kAtdtDigestAt);
  folder.Write("data/chr/cut/cut.atd", blocks);
  EXPECT_FALSE(manager.CreateSet(7, "chr/cut/", "cut.atd", "", nullptr))
      << "a block not in whole cipher units";

  CCharaResManager bare;
  EXPECT_FALSE(bare.CreateSet(1, "chr/", "", "", nullptr)) << "without Init";
}

TEST_F(CharaResManagerTest, RegistrationFollowsTheResourceSetTable) {
  CCharaResManager fresh;
  fresh.Init(fileSys.get(), &pkdMap, nullptr);
  EXPECT_FALSE(RegisterCharaResSetsOfKind(fresh, 2, false)) << "no ID data";
  // The names of directions, motions and part kinds are built in and need no ID data, unlike the
  // part names and the sets checked further down.
  EXPECT_TRUE(RegisterCharaResources(fresh, false));
  EXPECT_EQ(fresh.FindDirCode("UL"), 3);
  EXPECT_EQ(fresh.FindMotionId("B_JUMP_ATTACK"), 164);
  EXPECT_EQ(fresh.FindPartKindCode("HELM_NH"), 14 << 16 | 6);
  EXPECT_EQ(fresh.FindPartKindCode("BOOTS"), 1 << 16 | 13);

  WriteIdDataFiles(folder, "data");
  // The files have to exist before RegisterCharaResources runs, since it creates the sets and
  // loads their tables at once.
  folder.Write("data/chr/hero/hero.atd", BuildAtdt({{"F_WAIT", "", 1, {{"D", "", "w"}}}}));
  folder.Write("data/chr/hero/hero.cpd", BuildCpdt({{"BODY", "BODY_01", "", "", "", "b0", ""}}));
  ASSERT_TRUE(CreateGameIDData(*fileSys, "resource/cid0.idt", "resource/crsid.crs", "resource/cty2rs.nnt",
                               "resource/cid1.idt"));
  CCharaResManager named;
  named.Init(fileSys.get(), &pkdMap, nullptr);
  EXPECT_TRUE(RegisterCharaResources(named, true));
  EXPECT_EQ(named.FindPartId("HAIR_01"), 11);
  ASSERT_NE(named.FindSet(1), nullptr);
  EXPECT_EQ(named.FindSet(1)->m_strName, "hero");
  EXPECT_NE(named.FindSet(1)->m_PartTable.FindEntry(10), 0u);
  EXPECT_EQ(named.FindSet(2), nullptr) << "kind 2 waits for its own step";
  EXPECT_FALSE(RegisterCharaResSetsOfKind(named, 2, false)) << "mage.atd is missing";
  EXPECT_TRUE(named.FindSet(2)->m_bFailed);
}

// Every set has a cache of its own for the animations its tables name,
// loading through the file system's queue; the archives those come from stay
// kept by the manager after the animations are let go.
TEST_F(CharaResManagerTest, EachSetHasItsOwnAnimationCache) {
  folder.Write("data/chr/anim.pkd", BuildPkdf({{"walk.amd", BuildAnmd({1}, {1})}}));
  // A set without table names is valid: both names are empty and CreateSet still succeeds.
  ASSERT_TRUE(manager.CreateSet(1, "chr/", "", "", nullptr));
  ASSERT_TRUE(manager.CreateSet(2, "chr/", "", "", nullptr));
  CSprAnimData* first = nullptr;
  CSprAnimData* second = nullptr;
  manager.FindSet(1)->m_AnimMap.Get(&first, "walk.amd", "chr/anim.pkd", true);
  manager.FindSet(2)->m_AnimMap.Get(&second, "walk.amd", "chr/anim.pkd", true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "sets share no entries";
  EXPECT_TRUE(first->IsLoading()) << "queued";
  // Both sets asked for the same archive, yet it is kept only once.
  EXPECT_EQ(manager.GetArchiveKeeper().GetKeptNum(), 1u);
  // The animations were only queued; waiting for the queue is what finishes them, so their images
  // may not be read earlier.
  fileSys->WaitAll(true);
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_EQ(first->GetImage().GetAnimCount(), 1u);
  // Get hands out a reference that the caller must release. When the last one goes, the entry
  // leaves the set's cache, but the manager's keeper still holds the archive.
  first->Release();
  second->Release();
  EXPECT_EQ(manager.FindSet(1)->m_AnimMap.GetEntryNum(), 0u);
  EXPECT_EQ(pkdMap.GetRecordNum(), 1u) << "the archive stays loaded";
}

}  // namespace
