/*
 * Opens BNKD image banks through CImageBankMap and checks what their handles give back as the data
 * is read, used, purged or damaged. The tests write bank bytes to the data folder, open them with
 * Open, fetch textures by image index and compare the texels with the colours written. Two choices
 * run through the cases: reads are done within the call or queued until fileSys->WaitAll(true),
 * and images are prepared on first use or all together. The fixture holds one reference per
 * successful open and releases them before the graphics go down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "BnkdWriter.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CPaletteKey.h"
#include "DataFolder.h"
#include "GraphicsFixture.h"
#include "LargestAllocation.h"
#include "LeBytes.h"
#include "LogCapture.h"
#include "PaletteFile.h"
#include "TimWriter.h"

#include <DX9_CNDxStdTexture.h>
#include <Sys_CNPaletteEntry.h>

namespace {

using namespace zorvtest;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Keeps the references the tests open, so that a failed assertion, which leaves a test early,
// still has them released in TearDown.
class ImageBankTest : public GraphicsFixture, protected DataFolder {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    map.Init(fileSys.get(), &graphics_);
    // The images cover the lookup cases by position: 0 and 3 have one name in different case, 1
    // alone has 4 x 2 texels, and 2 has no name and is reached by its index.
    folder.Write("data/b.bnd", BuildBnkd({BnkdSolid("Red", 2, 2, kRed), BnkdSolid("green", 4, 2, kGreen),
                                          BnkdSolid("", 2, 2, kBlue), BnkdSolid("RED", 2, 2, kBlue)}));
  }
  // The banks own textures, so they go before the device does. A bank opened twice with sharing
  // stands twice in held and is released twice.
  void TearDown() override {
    for (CImageBankHandle* bank : held) bank->Release();
    GraphicsFixture::TearDown();
  }
  // A refused open leaves bank null and adds nothing to held. A test that releases a bank itself
  // must also take its entry out.
  CImageBankHandle* Open(const char* name, bool whole, bool palette, bool immediate, bool shared = true) {
    CImageBankHandle* bank = nullptr;
    map.Open(&bank, name, whole, palette, immediate, shared);
    if (bank) held.push_back(bank);
    return bank;
  }
  // No texture gives an empty list, so a failed fetch shows as a mismatch of texels and not as a
  // crash.
  static std::vector<uint32_t> TexelsOf(qvk::CNDxStdTexture* texture) {
    return texture ? Texels(texture->GetD3DTexture()) : std::vector<uint32_t>{};
  }
  static D3DFORMAT FormatOf(qvk::CNDxStdTexture* texture) {
    D3DSURFACE_DESC desc{};
    if (!texture || !texture->GetD3DTexture() || FAILED(texture->GetD3DTexture()->GetLevelDesc(0, &desc)))
      return D3DFMT_UNKNOWN;
    return desc.Format;
  }

  CImageBankMap map;
  std::vector<CImageBankHandle*> held;
};

// Every field of a two-image version-2 bank written by hand from the layout.
TEST(BnkdLayout, HandWrittenBankMatchesTheWriter) {
  // Puts the low byte first: le(28, 4) is 1C 00 00 00. The size must not exceed 4, or the shift
  // would reach the width of the value.
  auto le = [](uint32_t value, int size) {
    std::string out;
    for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
  };
  // The header takes 4 + 2 + 2 + 4 = 12 bytes, with the version after the magic and the image
  // count last.
  std::string hand = "BNKD" + le(2, 2) + le(0, 2) + le(2, 4);
  // A name fills 32 bytes, each stored inverted: 'a' (0x61) becomes 0x9E and the zero padding
  // 0xFF. An entry without a name holds plain zeros instead.
  std::string name(32, '\0');
  name[0] = static_cast<char>(~'a');
  for (int i = 1; i < 32; ++i) name[i] = static_cast<char>(0xFF);
  hand += le(28, 4) + le(92, 4) + name;                    // 12: entry 0, its block at 92
  hand += le(29, 4) + le(120, 4) + std::string(32, '\0');  // 52: entry 1, no name
  // 24 bytes of fields and a 4-byte pixel make 28, so the next block starts at 92 + 28 = 120.
  hand += le(1, 2) + le(1, 2) + le(0, 4) + le(21, 4) + le(4, 4) + le(0, 4) + le(0, 4) + le(0xFF112233, 4);
  // An indexed block has its palette before its pixels: 24 bytes of fields, one 4-byte colour and
  // one index byte make 29.
  hand += le(1, 2) + le(1, 2) + le(8, 4) + le(41, 4) + le(1, 4) + le(0, 4) + le(1, 4) + le(0x80FFFFFF, 4) +
          std::string(1, '\0');
  EXPECT_EQ(BuildBnkd({BnkdSolid("a", 1, 1, 0xFF112233), BnkdIndexed("", 1, 1, 0, {0x80FFFFFF})}), hand);
  EXPECT_EQ(BnkdBlockOffset(hand, 1), 120u);
}

TEST_F(ImageBankTest, SharedOpensShareOneBankAndUnsharedOnesGetTheirOwn) {
  CImageBankHandle* a = Open("b.bnd", false, false, true);
  CImageBankHandle* b = Open("b.bnd", false, false, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetUseCount(), 2);
  EXPECT_EQ(map.GetBankKey(a), "imgbnkmap:b.bnd");
  // The same bytes go under both names: the open then finds a file where names are case-sensitive,
  // and elsewhere the rewrite changes nothing.
  folder.Write("data/B.bnd", folder.Read("data/b.bnd"));
  CImageBankHandle* upper = Open("B.bnd", false, false, true);
  EXPECT_NE(upper, a) << "names differing in case are two banks";
  CImageBankHandle* own = Open("b.bnd", false, false, true, false);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, a);
  // rfind from position 0 tests for a prefix. The suffix after it lets the unshared bank stand in
  // the map beside the shared one.
  EXPECT_EQ(map.GetBankKey(own).rfind("imgbnkmap:b.bnd-", 0), 0u);
  EXPECT_EQ(map.GetBankNum(), 3u);
  EXPECT_EQ(Open("missing.bnd", false, false, true), nullptr);
  EXPECT_EQ(Open("", false, false, true), nullptr);
  EXPECT_EQ(map.GetBankNum(), 3u);
  // The two refused opens added nothing to held, so own is still its last entry. Without the pop,
  // TearDown would release it a second time.
  own->Release();
  held.pop_back();
  EXPECT_EQ(map.GetBankNum(), 2u) << "the last release unregisters the bank";
}

TEST_F(ImageBankTest, ImagesAreFoundByNameAndMadeTexturesOnFirstUse) {
  CImageBankHandle* bank = Open("b.bnd", false, false, true);
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(bank->IsReady());
  EXPECT_EQ(bank->GetImageCount(), 4);
  // The negative results tell the causes apart: -3 for no name to look for, -1 for a name not in
  // the table, and -2, in the next test, while the table is not read yet.
  EXPECT_EQ(bank->FindImage(nullptr), -3);
  EXPECT_EQ(bank->FindImage(""), -3);
  EXPECT_EQ(bank->FindImage("GREEN"), 1);
  EXPECT_EQ(bank->FindImage("red"), 0) << "of two entries with one name the first wins";
  EXPECT_EQ(bank->FindImage("blue"), -1);
  EXPECT_EQ(bank->GetImageState(1), 0u) << "nothing read before first use";
  EXPECT_EQ(TexelsOf(bank->GetTexture(1, 0, true)), std::vector<uint32_t>(8, kGreen));
  EXPECT_EQ(TexelsOf(bank->GetTexture(2, 0, true)), std::vector<uint32_t>(4, kBlue)) << "unnamed, by index";
  EXPECT_EQ(bank->GetImageState(1), uint32_t{IMGBNK_READY});
  EXPECT_EQ(bank->GetTexture(4, 0, true), nullptr);
  EXPECT_EQ(bank->GetTexture(-1, 0, true), nullptr);
  // Freeing takes the image back to state 0, as before its first use, so a second free finds
  // nothing to do and says so.
  EXPECT_TRUE(bank->FreeImageByName("GREEN"));
  EXPECT_EQ(bank->GetImageState(1), 0u);
  EXPECT_FALSE(bank->FreeImage(1)) << "no texture left";
}

TEST_F(ImageBankTest, AQueuedBankGivesNothingUntilItsReadsAreHandedOver) {
  CImageBankHandle* bank = Open("b.bnd", false, false, false);
  ASSERT_NE(bank, nullptr);
  EXPECT_FALSE(bank->IsReady());
  EXPECT_EQ(bank->FindImage("green"), -2);
  EXPECT_EQ(bank->GetTexture(1, 0, false), nullptr);
  // Queued work comes in two stages. This wait delivers the table, which makes lookups possible;
  // the fetch after it queues the image's own block, which needs the second wait.
  fileSys->WaitAll(true);
  ASSERT_TRUE(bank->IsReady());
  EXPECT_EQ(bank->GetTexture(1, 0, false), nullptr) << "the image read is queued";
  EXPECT_EQ(bank->GetImageState(1), uint32_t{IMGBNK_LOADING});
  EXPECT_EQ(bank->GetTexture(1, 0, false), nullptr) << "still loading";
  fileSys->WaitAll(true);
  EXPECT_EQ(TexelsOf(bank->GetTexture(1, 0, false)), std::vector<uint32_t>(8, kGreen));
}

// Whole-bank mode prepares every image; one of unknown compression fails
// alone and still counts as ready; a block outside the file keeps the bank
// from ever becoming ready.
TEST_F(ImageBankTest, WholeBanksPrepareEveryImage) {
  BnkdImage odd = BnkdSolid("odd", 2, 2, kRed);
  odd.compression = 3;
  folder.Write("data/w.bnd", BuildBnkd({BnkdSolid("a", 2, 2, kRed), odd, BnkdSolid("c", 2, 2, kBlue)}));
  CImageBankHandle* bank = Open("w.bnd", true, false, true);
  ASSERT_NE(bank, nullptr);
  EXPECT_TRUE(bank->IsReady());
  EXPECT_EQ(bank->GetImageState(1) & IMGBNK_FAILED, uint32_t{IMGBNK_FAILED});
  EXPECT_EQ(bank->GetTexture(1, 0, false), nullptr);
  EXPECT_EQ(TexelsOf(bank->GetTexture(2, 0, false)), std::vector<uint32_t>(4, kBlue));

  std::string cut = BuildBnkd({BnkdSolid("a", 2, 2, kRed), BnkdSolid("b", 2, 2, kRed)});
  // One byte less leaves the last block reaching past the end of the file, while image 0's block
  // is still whole.
  cut.resize(cut.size() - 1);
  folder.Write("data/cut.bnd", cut);
  CImageBankHandle* broken = Open("cut.bnd", true, false, true);
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->IsReady());
  EXPECT_NE(broken->GetImageState(0) & IMGBNK_READY, 0u);
  EXPECT_EQ(broken->GetImageState(1) & IMGBNK_FAILED, uint32_t{IMGBNK_FAILED});
}

// Ready is remembered for the draws, which ask for every image: a purge
// (a whole bank prepares its images again) and a new load forget it.
TEST_F(ImageBankTest, AReadyBankIsAskedAgainAfterAPurgeOrANewLoad) {
  folder.Write("data/w.bnd", BuildBnkd({BnkdSolid("a", 2, 2, kRed), BnkdSolid("c", 2, 2, kBlue)}));
  CImageBankHandle* bank = Open("w.bnd", true, false, true);
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(bank->IsReady());
  EXPECT_EQ(bank->PurgeUnused(0), 2);
  EXPECT_EQ(bank->GetImageState(0), 0u);
  // More than a query here: the call prepares the purged images again before it answers, which
  // takes their states from 0 back to ready.
  EXPECT_TRUE(bank->IsReady());
  EXPECT_NE(bank->GetImageState(0) & IMGBNK_READY, 0u) << "prepared again";
  EXPECT_NE(bank->GetImageState(1) & IMGBNK_READY, 0u) << "prepared again";

  // Loading into a handle in use replaces its table. The old bank had an image 1 too, so the null
  // texture shows that nothing of it is given out while the new table is queued.
  ASSERT_TRUE(bank->Load(&graphics_, fileSys.get(), "b.bnd", false, false, false));
  EXPECT_FALSE(bank->IsReady()) << "the new table is still queued";
  EXPECT_EQ(bank->GetTexture(1, 0, false), nullptr);
  fileSys->WaitAll(true);
  EXPECT_TRUE(bank->IsReady());
  EXPECT_EQ(bank->GetImageCount(), 4);
}

TEST_F(ImageBankTest, DamagedBanksAreRefusedWithALogLine) {
  // A table read that the file system could not complete is reported by it.
  testsupport::ExpectAssert("pHandle->GetStatus() == FS_STATUS_PROCESSWAIT", 6);
  LogCapture log(folder.Path());
  std::string magic = folder.Read("data/b.bnd");
  // Byte 0 belongs to the magic and byte 4 is the low byte of the version. The 40 bytes of
  // short.bnd end inside the first table entry, where four entries need 12 + 4 x 40 = 172.
  magic[0] = 'X';
  std::string version = folder.Read("data/b.bnd");
  version[4] = 3;
  folder.Write("data/magic.bnd", magic);
  folder.Write("data/version.bnd", version);
  folder.Write("data/empty.bnd", BuildBnkd({}));
  folder.Write("data/short.bnd", folder.Read("data/b.bnd").substr(0, 40));
  // How the damage shows depends on the mode: an immediate open on demand gives no bank, a whole
  // one gives a bank with the head error, and a queued one takes the read error once its read is
  // handed over. The last two are unshared, so that the queued open starts a load of its own.
  for (const char* name : {"magic.bnd", "version.bnd", "short.bnd"}) {
    EXPECT_EQ(Open(name, false, false, true), nullptr) << name;
    CImageBankHandle* whole = Open(name, true, false, true, false);
    ASSERT_NE(whole, nullptr) << name;
    EXPECT_EQ(whole->m_dwError, uint32_t{IMGBNK_ERR_HEAD}) << name;
    CImageBankHandle* queued = Open(name, false, false, false, false);
    ASSERT_NE(queued, nullptr) << name;
    fileSys->WaitAll(true);
    EXPECT_FALSE(queued->IsReady()) << name;
    EXPECT_EQ(queued->m_dwError, uint32_t{IMGBNK_ERR_READ}) << name;
  }
  CImageBankHandle* empty = Open("empty.bnd", true, false, true);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->m_dwError, uint32_t{IMGBNK_ERR_NO_IMAGES});
  EXPECT_FALSE(empty->IsReady());
  const std::string text = log.Text();
  EXPECT_NE(text.find("Data image BNKD refused: wrong magic"), std::string::npos) << text;
  EXPECT_NE(text.find("Data image BNKD refused: wrong version"), std::string::npos) << text;
}

TEST_F(ImageBankTest, PurgingFreesImagesNotUsedWithinTheTicks) {
  CImageBankHandle* bank = Open("b.bnd", false, false, true);
  ASSERT_NE(bank, nullptr);
  // Setting the tick by hand gives the images known ages. An image goes when its last use plus the
  // given ticks is below the current tick: with 19, image 0 has 10 + 19 = 29 and goes at 30, while
  // image 1 has 20 + 19 = 39 and stays.
  bank->m_dwUseTick = 10;
  ASSERT_NE(bank->GetTexture(0, 0, true), nullptr);
  bank->m_dwUseTick = 20;
  ASSERT_NE(bank->GetTexture(1, 0, true), nullptr);
  bank->m_dwUseTick = 30;
  EXPECT_EQ(bank->PurgeUnused(20), 0) << "10 + 20 is not below 30";
  EXPECT_EQ(bank->PurgeUnused(19), 1);
  EXPECT_EQ(bank->GetImageState(0), 0u);
  EXPECT_NE(bank->GetImageState(1), 0u);
  EXPECT_EQ(bank->PurgeUnused(0), 1);
  EXPECT_NE(bank->GetTexture(0, 0, true), nullptr) << "made again on the next fetch";
  // The image was last fetched at tick 30, the bank's current one, so the bank's own purge with 0
  // would keep it. The purge through the map frees it.
  map.PurgeUnused(0);
  EXPECT_EQ(bank->GetImageState(0), 0u);
  bank->m_dwUseTick = 0xFFFFFFFF;
  // One more than the highest value would wrap to 0; the tick goes to 1 instead.
  bank->AdvanceUseTick();
  EXPECT_EQ(bank->m_dwUseTick, 1u);
}

TEST_F(ImageBankTest, PaletteBanksMakeOneTexturePerPalette) {
  // Both images consist of index 1 alone, so entry 1 of the palette in use colours the whole
  // texture. A null palette below means the image's own.
  std::vector<uint32_t> own(256, 0xFF000000);
  own[1] = kRed;
  folder.Write("data/p.bnd", BuildBnkd({BnkdIndexed("i", 2, 2, 1, own), BnkdIndexed("bare", 2, 2, 1, {})}));
  CImageBankHandle* bank = Open("p.bnd", true, true, true);
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(bank->IsReady());
  EXPECT_EQ(bank->GetTexture(0, 0, false), nullptr) << "palette banks keep their pixels";
  qvk::CNDxStdTexture* mine = bank->GetPalettedTexture(0, nullptr, D3DFMT_A8R8G8B8);
  EXPECT_EQ(TexelsOf(mine), std::vector<uint32_t>(4, kRed));
  std::vector<uint32_t> other(256, 0xFF000000);
  other[1] = kGreen;
  qvk::CNDxStdTexture* green = bank->GetPalettedTexture(0, other.data(), D3DFMT_A8R8G8B8);
  EXPECT_NE(green, mine);
  EXPECT_EQ(bank->GetPalettedTexture(0, other.data(), D3DFMT_A8R8G8B8), green);
  EXPECT_EQ(TexelsOf(green), std::vector<uint32_t>(4, kGreen));
  EXPECT_EQ(bank->GetPalettedTexture(1, other.data(), D3DFMT_A8R8G8B8),
            bank->GetPalettedTexture(1, nullptr, D3DFMT_A8R8G8B8))
      << "an image without a palette ignores the given one";
  EXPECT_EQ(bank->PurgeUnused(0), 0) << "no plain textures to free";
  EXPECT_NE(bank->GetImageState(0) & IMGBNK_READY, 0u) << "kept pixels stay";

  CImageBankHandle* plain = Open("b.bnd", false, false, true);
  // Outside palette mode the palette and the format are ignored, and the plain texture comes back.
  // The last check is needed because two null pointers would also compare equal.
  EXPECT_EQ(plain->GetPalettedTexture(1, other.data(), D3DFMT_A1R5G5B5), nullptr) << "queued like GetTexture";
  fileSys->WaitAll(true);
  EXPECT_EQ(plain->GetPalettedTexture(1, other.data(), D3DFMT_A1R5G5B5), plain->GetTexture(1, 0, false));
  EXPECT_NE(plain->GetTexture(1, 0, false), nullptr);
}

// An owner's palette, rewritten in place with its key forgotten, finds the
// texture of its new entries through the kept key, the one a lookup without
// a key finds; an image without a palette of its own ignores both.
TEST_F(ImageBankTest, AnOwnersPaletteKeyFindsTheTextureOfItsEntries) {
  folder.Write("data/p.bnd", BuildBnkd({BnkdIndexed("i", 2, 2, 1, std::vector<uint32_t>(256, 0xFF000000)),
                                        BnkdIndexed("bare", 2, 2, 1, {})}));
  CImageBankHandle* bank = Open("p.bnd", true, true, true);
  ASSERT_NE(bank, nullptr);
  std::vector<uint32_t> palette(256, 0xFF000000);
  CPaletteKey key;
  // Red comes twice to show that going back to earlier entries works. The palette keeps its
  // address throughout, so only forgetting the key tells of the change. Image 1 is asked first
  // with the same key and must not spoil it for image 0.
  for (uint32_t colour : {kRed, kGreen, kRed, kBlue}) {
    palette[1] = colour;
    key.Forget();
    EXPECT_EQ(bank->GetPalettedTexture(1, palette.data(), D3DFMT_A8R8G8B8, &key),
              bank->GetPalettedTexture(1, nullptr, D3DFMT_A8R8G8B8));
    qvk::CNDxStdTexture* texture = bank->GetPalettedTexture(0, palette.data(), D3DFMT_A8R8G8B8, &key);
    EXPECT_EQ(TexelsOf(texture), std::vector<uint32_t>(4, colour));
    EXPECT_EQ(texture, bank->GetPalettedTexture(0, palette.data(), D3DFMT_A8R8G8B8));
  }
}

// A table entry claiming a block of 4 GiB is checked against the file before
// the block is read: that image fails, taking no memory, and its neighbour
// loads (in whole-bank mode the bank never becomes ready, as for any image
// whose block cannot be read).
TEST_F(ImageBankTest, ABlockSizeBeyondTheFileFailsItsImageOnly) {
  if (!LargestAllocation::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  std::string bytes = BuildBnkd({BnkdSolid("a", 2, 2, kRed), BnkdSolid("b", 2, 2, kGreen)});
  // The table follows the 12-byte header, and an entry starts with its block size. The second copy
  // of the file has its own name so that the whole-bank open is not given the first, shared bank.
  PutLE32(bytes, 12, 0xFFFFFFFF);  // image 0's size
  folder.Write("data/huge.bnd", bytes);
  folder.Write("data/huge_whole.bnd", bytes);
  LargestAllocation largest;
  CImageBankHandle* bank = Open("huge.bnd", false, false, true);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->GetTexture(0, 0, true), nullptr);
  EXPECT_NE(bank->GetImageState(0) & IMGBNK_FAILED, 0u);
  EXPECT_EQ(TexelsOf(bank->GetTexture(1, 0, true)), std::vector<uint32_t>(4, kGreen));
  CImageBankHandle* whole = Open("huge_whole.bnd", true, false, true);
  ASSERT_NE(whole, nullptr);
  EXPECT_NE(whole->GetImageState(0) & IMGBNK_FAILED, 0u);
  EXPECT_FALSE(whole->IsReady());
  EXPECT_LT(largest.Bytes(), size_t{1} << 20);
}

// A palette read from a palette file of either kind colours a palette bank
// as the file says: its pure red draws pure red.
TEST_F(ImageBankTest, PaletteFilesColourAPaletteBank) {
  std::vector<uint32_t> own(256, 0xFF000000);
  own[1] = kGreen;
  folder.Write("data/p.bnd", BuildBnkd({BnkdIndexed("i", 2, 2, 1, own)}));
  // TIM colours have 16 bits with red in the low five, so 0x001F is full red. The image's own
  // entry 1 is green, so red can come only from the file.
  folder.Write("data/red.tim", WriteTimClutFile(2, 1, {0x0000, 0x001F}));
  Clt2File clt;
  // 4 + 4 + 254 x 4 = 1024 bytes make 256 colours. The literals need their lengths, since a string
  // built without one would end at the first zero byte.
  clt.colours = std::string(4, '\0') + std::string("\xFF\0\0\xFF", 4) + std::string(254 * 4, '\0');
  folder.Write("data/red.cl2", WriteClt2(clt));
  CImageBankHandle* bank = Open("p.bnd", true, true, true);
  ASSERT_NE(bank, nullptr);
  for (const char* file : {"red.tim", "red.cl2"}) {
    SCOPED_TRACE(file);
    qvk::CNPaletteEntry palette;
    qvk::CNPkdFileHandle* archive = nullptr;
    ASSERT_TRUE(LoadPaletteFile(*fileSys, nullptr, nullptr, file, palette, archive));
    EXPECT_EQ(TexelsOf(bank->GetPalettedTexture(0, palette.GetPalette(), D3DFMT_A8R8G8B8)),
              std::vector<uint32_t>(4, kRed));
  }
}

// Partial alphas move a 16-bit target to a format that can show them.
TEST_F(ImageBankTest, PaletteAlphasChooseTheTextureFormat) {
  struct Case {
    std::vector<uint8_t> alphas;
    D3DFORMAT format;
  } cases[] = {{{0x00, 0xFF}, D3DFMT_A1R5G5B5},
               {{0x80}, D3DFMT_A4R4G4B4},
               {{0x81}, D3DFMT_A8R8G8B8},
               {{0x80, 0x81}, D3DFMT_A8R8G8B8}};
  for (size_t n = 0; n < std::size(cases); ++n) {
    std::vector<uint32_t> palette(256, 0xFF000000);
    // The alphas fill the entries from 1 on. The pixels use entry 1 alone, so in the last case
    // 0x81 stands in an entry that no pixel uses and still decides the format.
    for (size_t i = 0; i < cases[n].alphas.size(); ++i)
      palette[i + 1] = uint32_t{cases[n].alphas[i]} << 24 | 0x102030;
    // One file name per case, or the shared open would hand back the first case's bank.
    const std::string name = "pal" + std::to_string(n) + ".bnd";
    folder.Write("data/" + name, BuildBnkd({BnkdIndexed("i", 2, 2, 1, palette)}));
    CImageBankHandle* bank = Open(name.c_str(), true, true, true);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(FormatOf(bank->GetPalettedTexture(0, nullptr, D3DFMT_A1R5G5B5)), cases[n].format) << n;
  }
}

TEST_F(ImageBankTest, DeviceLossAndResetKeepEveryTexture) {
  CImageBankHandle* bank = Open("b.bnd", false, false, true);
  ASSERT_NE(bank, nullptr);
  qvk::CNDxStdTexture* texture = bank->GetTexture(1, 0, true);
  ASSERT_NE(texture, nullptr);
  ResetDevice();
  // Callers may keep the pointer over a reset. The texels are read through this object each time,
  // so the Direct3D texture beneath it is free to change.
  EXPECT_EQ(bank->GetTexture(1, 0, true), texture);
  EXPECT_EQ(TexelsOf(texture), std::vector<uint32_t>(8, kGreen));
  RecreateDevice();
  EXPECT_EQ(TexelsOf(texture), std::vector<uint32_t>(8, kGreen));
}

}  // namespace
