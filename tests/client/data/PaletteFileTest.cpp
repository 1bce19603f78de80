/*
 * Loads palettes from loose files and from archives, first through LoadPaletteFile and then
 * through the character resource manager. Each test writes its own files into the scratch folder
 * and compares a single known colour entry. The fixture's palette and archive handle pass by
 * reference into each Load and carry over to the next, which lets the tests see when a palette is
 * freed and when an archive is reused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "CCharaResManager.h"
#include "DataFolder.h"
#include "DataImageWriter.h"
#include "Gam_CNPkdFileHandle.h"
#include "PaletteFile.h"
#include "PkdfWriter.h"
#include "Sys_CNPaletteEntry.h"
#include "Sys_CustomAssert.h"
#include "TimWriter.h"

namespace {

using namespace zorvtest;

// Entry 3 of the CLT2 palette is red 3, opaque; entry 0 of the TIM colour
// table is pure red, opaque. Entries are kept as ARGB words.
constexpr uint32_t kClt2Entry3 = 0xFF030000;
// The tests write this colour as 0x001F, red at its five-bit maximum of 31; it must widen to the
// full 255, not to 31 * 8 = 248.
constexpr uint32_t kTimEntry0 = 0xFFFF0000;

std::string Clt2() {
  Clt2File clt;
  // Each colour is four bytes with its own index as red, so an entry read from the wrong place
  // shows. Entry 3 is 03 00 00 FF and reads back as 0xFF030000.
  for (int k = 0; k < 256; ++k) clt.colours += std::string{char(k), 0, 0, char(255)};
  return WriteClt2(clt);
}

class PaletteFileTest : public ::testing::Test, protected DataFolder {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
  // The handle that Load stores belongs to the fixture. However many loads shared it, it is
  // released once here.
  void TearDown() override {
    if (archive) archive->Release();
  }
  bool Load(const char* pszArchive, const char* pszFile) {
    return LoadPaletteFile(*fileSys, &pkdMap, pszArchive, pszFile, palette, archive);
  }
  qvk::CNPaletteEntry palette;
  qvk::CNPkdFileHandle* archive = nullptr;
};

TEST_F(PaletteFileTest, LooseFilesByTheirExtension) {
  // The three names pin the choice of reader: an upper-case CL2 is accepted as CLT2, and a file
  // with no extension is read as a TIM colour table. A null archive name and an empty one both
  // mean a loose file.
  folder.Write("data/pal/FACE.CL2", Clt2());
  folder.Write("data/pal/face.tim", WriteTimClutFile(1, 1, {0x001F}));
  folder.Write("data/pal/face", WriteTimClutFile(1, 1, {0x001F}));
  ASSERT_TRUE(Load(nullptr, "pal/FACE.CL2"));
  EXPECT_EQ(palette.GetPalette()[3], kClt2Entry3);
  ASSERT_TRUE(Load("", "pal/face.tim"));
  EXPECT_EQ(palette.GetPalette()[0], kTimEntry0);
  ASSERT_TRUE(Load(nullptr, "pal/face"));
  EXPECT_EQ(palette.GetPalette()[0], kTimEntry0);
  EXPECT_EQ(archive, nullptr);
}

TEST_F(PaletteFileTest, EntriesOfAnArchive) {
  folder.Write("data/pal.pkd",
               BuildPkdf({{"skin.cl2", Clt2()}, {"hair.tim", WriteTimClutFile(1, 1, {0x001F})}}));
  ASSERT_TRUE(Load("pal.pkd", "skin.cl2"));
  EXPECT_EQ(palette.GetPalette()[3], kClt2Entry3);
  ASSERT_NE(archive, nullptr);
  // Remembered to show that the second load reuses the handle already in the holder and that a
  // failed one leaves it alone.
  qvk::CNPkdFileHandle* first = archive;
  ASSERT_TRUE(Load("pal.pkd", "hair.tim"));
  EXPECT_EQ(palette.GetPalette()[0], kTimEntry0);
  EXPECT_EQ(archive, first) << "the archive is shared";
  // The archive opens but has no such entry. The palette from hair.tim is already gone by then, so
  // a failed load does not keep the old colours.
  EXPECT_FALSE(Load("pal.pkd", "none.cl2"));
  EXPECT_EQ(palette.GetPalette(), nullptr) << "the palette stays empty";
  EXPECT_EQ(archive, first) << "the holder keeps the archive it received";
}

TEST_F(PaletteFileTest, Refusals) {
  folder.Write("data/pal/a.cl2", Clt2());
  // Fills the palette first, so that the refusal after it can be seen to empty it.
  ASSERT_TRUE(Load(nullptr, "pal/a.cl2"));
  EXPECT_FALSE(Load("pal.pkd", ""));
  EXPECT_EQ(palette.GetPalette(), nullptr) << "freed before the name is looked at";
  EXPECT_EQ(archive, nullptr) << "the holder untouched";
  EXPECT_FALSE(LoadPaletteFile(*fileSys, nullptr, "pal.pkd", "a.cl2", palette, archive)) << "no archive map";
  // The extension picks the CLT2 reader, which then refuses the TIM content.
  folder.Write("data/pal/wrong.cl2", WriteTimClutFile(1, 1, {0x001F}));
  EXPECT_FALSE(Load(nullptr, "pal/wrong.cl2")) << "a colour table that is no CLT2 file";
  // The expected report has to be announced before the call that raises it.
  testsupport::ExpectAssert("!\"ファイルを開けません\"");
  EXPECT_FALSE(Load(nullptr, "pal/missing.cl2"));
}

// The resource sets' palettes come through the same loader.
TEST_F(PaletteFileTest, CharaPalettesLoadThroughIt) {
  folder.Write("data/chr/hero/hero.cl2", Clt2());
  folder.Write("data/chr/hero/hero.cpd", BuildCpdt({{"BODY", "BODY_01", "", "", "hero.cl2", "b0", ""}}));
  CCharaResManager manager;
  manager.Init(fileSys.get(), &pkdMap, LoadCharaPaletteFile);
  // The part table written above refers to its part id by this name, so the name is registered
  // before the set is created.
  manager.RegisterPartIdName(10, "BODY_01");
  ASSERT_TRUE(manager.CreateSet(1, "chr/hero/", "", "hero.cpd", nullptr));
  const CCharaPalette* loaded = manager.FindPalette(1);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetColours(), nullptr);
  EXPECT_EQ(loaded->GetColours()[3], kClt2Entry3);
  EXPECT_EQ(manager.GetArchiveKeeper().GetKeptNum(), 0u) << "a loose palette keeps no archive";
}

// A palette from an archive leaves the archive kept by the manager.
TEST_F(PaletteFileTest, CharaPaletteArchivesStayKept) {
  folder.Write("data/chr/hero/pal.pkd", BuildPkdf({{"hero.cl2", Clt2()}}));
  folder.Write("data/chr/hero/hero.cpd",
               BuildCpdt({{"BODY", "BODY_01", "pal.pkd", "", "hero.cl2", "b0", ""}}));
  CCharaResManager manager;
  manager.Init(fileSys.get(), &pkdMap, LoadCharaPaletteFile);
  manager.RegisterPartIdName(10, "BODY_01");
  ASSERT_TRUE(manager.CreateSet(1, "chr/hero/", "", "hero.cpd", nullptr));
  ASSERT_NE(manager.FindPalette(1), nullptr);
  ASSERT_NE(manager.FindPalette(1)->GetColours(), nullptr);
  EXPECT_EQ(manager.FindPalette(1)->GetColours()[3], kClt2Entry3);
  // This one is the manager's own hold on pal.pkd; the fixture's archive member plays no part
  // here.
  EXPECT_EQ(manager.GetArchiveKeeper().GetKeptNum(), 1u);
}

}  // namespace
