// Colour tables: TIM colour values, TIM colour-table files and CLT2 palette
// files, from memory and from disk, with their damaged forms refused.
#include "AssertRecorder.h"
#include "ScratchFolder.h"
#include "TimWriter.h"

#include <DX9_NTimClut.h>

#include <gtest/gtest.h>

#include <array>

namespace {

using testsupport::ExpectAssert;
using Palette = std::array<PALETTEENTRY, 256>;

// Gives the wanted value of a palette entry, which the tests compare with what the TIM and CLT2
// readers wrote. A test builds a file in memory or in a scratch folder, runs a reader over a
// palette prefilled by Filled, and looks at chosen entries. Those include entries past the file's
// colours, which must come out as zero. Damaged input is fed to the same readers and must make
// them return false.
struct Rgba {
  int r, g, b, a;
};

// Alpha is compared with peFlags, the field in which these palettes carry it.
void ExpectEntry(const PALETTEENTRY& e, Rgba want) {
  EXPECT_EQ(e.peRed, want.r);
  EXPECT_EQ(e.peGreen, want.g);
  EXPECT_EQ(e.peBlue, want.b);
  EXPECT_EQ(e.peFlags, want.a);
}

// The start values are all non-zero, so an entry that a reader leaves untouched cannot pass for
// one it has zeroed.
Palette Filled() {
  Palette p;
  p.fill({1, 2, 3, 4});
  return p;
}

// Borrows the string's buffer; the string must live until the reader has returned.
const BYTE* Data(const std::string& bytes) {
  return reinterpret_cast<const BYTE*>(bytes.data());
}

TEST(TimClutTest, TimColourValuesBecomeEntries) {
  // Red sits in the low five bits, then green, then blue. A channel of 31 becomes 255 and a
  // channel of 1 becomes 8, as 0x0421 shows. Black is transparent when bit 15 is clear (0x0000)
  // and opaque when it is set (0x8000).
  const struct {
    uint16_t value;
    Rgba entry;
  } cases[] = {{0x0000, {0, 0, 0, 0}},     {0x8000, {0, 0, 0, 255}},   {0x001F, {255, 0, 0, 255}},
               {0x03E0, {0, 255, 0, 255}}, {0x7C00, {0, 0, 255, 255}}, {0x0421, {8, 8, 8, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ExpectEntry(qvk::NTimColorToEntry(c.value), c.entry);
  }
}

TEST(TimClutTest, ColourTableFileFillsItsEntriesAndZeroesTheRest) {
  // Kind 17, flags, length, x, y, width 2, height 1, then red and green.
  const std::string file(
      "\x11\0\0\0"
      "\0\0\0\0"
      "\x10\0\0\0"
      "\0\0\0\0"
      "\x02\0\x01\0"
      "\x1F\0\xE0\x03",
      24);
  Palette p = Filled();
  ASSERT_TRUE(qvk::NConvertTimClut(Data(file), uint32_t(file.size()), p.data()));
  ExpectEntry(p[0], {255, 0, 0, 255});
  ExpectEntry(p[1], {0, 255, 0, 255});
  ExpectEntry(p[2], {0, 0, 0, 0});
  ExpectEntry(p[255], {0, 0, 0, 0});
  // One byte short of the colours is refused; another kind too.
  EXPECT_FALSE(qvk::NConvertTimClut(Data(file), uint32_t(file.size() - 1), p.data()));
  std::string other = file;
  other[0] = 16;
  EXPECT_FALSE(qvk::NConvertTimClut(Data(other), uint32_t(other.size()), p.data()));
  // 19 bytes end one short of the 20 that precede the colours.
  EXPECT_FALSE(qvk::NConvertTimClut(Data(file), 19, p.data()));
  // More than 256 colours fill all entries; 16 x 1 fills 16.
  std::vector<uint16_t> colours(300, 0x001F);
  const std::string big = zorvtest::WriteTimClutFile(300, 1, colours);
  ASSERT_TRUE(qvk::NConvertTimClut(Data(big), uint32_t(big.size()), p.data()));
  // With 300 colours in the file, the last entry must be filled and the other 44 colours ignored.
  ExpectEntry(p[255], {255, 0, 0, 255});
  const std::string small = zorvtest::WriteTimClutFile(16, 1, std::vector<uint16_t>(16, 0x7C00));
  ASSERT_TRUE(qvk::NConvertTimClut(Data(small), uint32_t(small.size()), p.data()));
  ExpectEntry(p[15], {0, 0, 255, 255});
  ExpectEntry(p[16], {0, 0, 0, 0});
}

TEST(TimClutTest, Clt2SixteenBitEntriesOfAShortTable) {
  // Head at 16: sizes, head size 20, 8 colours, colour type 1, image type 4; colours at 36.
  std::string file("CLT2\x01\0", 6);
  // Pads the six bytes to 16, where the head has to start.
  file.resize(16, '\0');
  file += std::string(
      "\0\0\0\0"
      "\0\0\0\0"
      "\0\0\0\0"
      "\x14\0\x08\0"
      "\0\0\x01\x04",
      20);
  file += std::string(
      "\x1F\x80"
      "\xE0\x03",
      4);
  // Adds zeros for the six colours not spelled out: 8 colours of 2 bytes end at 36 + 16 = 52.
  file.resize(36 + 16, '\0');
  Palette p = Filled();
  ASSERT_TRUE(qvk::NReadClt2Palette(Data(file), uint32_t(file.size()), p.data()));
  // The value is 0x801F: red 31 becomes 248 here, not 255 as in a TIM table, and the set bit 15
  // gives alpha 128. The next colour, 0x03E0, has bit 15 clear and so alpha 0.
  ExpectEntry(p[0], {248, 0, 0, 128});
  ExpectEntry(p[1], {0, 248, 0, 0});
  // Entry 7 is the last colour of the file, entry 8 the first past it; both are zero, the latter
  // because the reader clears the rest.
  ExpectEntry(p[7], {0, 0, 0, 0});
  ExpectEntry(p[8], {0, 0, 0, 0});
  ExpectEntry(p[255], {0, 0, 0, 0});
  EXPECT_FALSE(qvk::NReadClt2Palette(Data(file), uint32_t(file.size() - 1), p.data()));
  EXPECT_FALSE(qvk::NReadClt2Palette(Data(file), 35, p.data()));
}

// Red holds the colour's own index, so the red of a palette entry tells which file colour landed
// there. This works up to 256 colours, where a byte runs out.
std::string Colours32(int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += std::string{char(k), 0, 0, char(255)};
  return out;
}

TEST(TimClutTest, Clt2MiddleGroupsSwapOnlyForTheirLayouts) {
  // In each swapped block of 32, entries 8 to 15 trade places with 16 to 23: entry 40 is 32 + 8
  // and takes colour 32 + 16 = 48, while entry 7 stays. Image type 5 swaps with colour type 0x03
  // but not with 0x83; image type 4 swaps with 0x43 but not with 0x03.
  const struct {
    uint8_t colourType, imageType;
    int entry, fileColour;
  } cases[] = {{0x03, 5, 16, 8},  {0x03, 5, 8, 16}, {0x03, 5, 40, 48}, {0x03, 5, 7, 7},
               {0x83, 5, 16, 16}, {0x43, 4, 8, 16}, {0x03, 4, 8, 8},   {0x02, 5, 9, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.colourType) << "/" << int(c.imageType) << " entry " << c.entry);
    zorvtest::Clt2File clt;
    clt.alignment = 1;
    clt.colourType = c.colourType;
    clt.imageType = c.imageType;
    clt.imageSize = 64;
    // The low six bits give the bytes per colour less one: 0x83 & 0x3F is 3, so 4 bytes, and 0x02
    // means 3 bytes without alpha.
    const int bytes = (c.colourType & 0x3F) + 1;
    std::string colours = Colours32(256);
    if (bytes == 3) {
      colours.clear();
      for (int k = 0; k < 256; ++k) colours += std::string{char(k), 0, 0};
    }
    clt.colours = colours;
    const std::string file = zorvtest::WriteClt2(clt);
    Palette p = Filled();
    ASSERT_TRUE(qvk::NReadClt2Palette(Data(file), uint32_t(file.size()), p.data()));
    EXPECT_EQ(p[c.entry].peRed, c.fileColour);
  }
}

TEST(TimClutTest, Clt2RefusalsAndTheFileLoaders) {
  ScratchFolder folder;
  zorvtest::Clt2File clt;
  clt.colours = Colours32(256);
  clt.imageType = 6;
  Palette p = Filled();
  ExpectAssert("!\"clt2のImageTypeがおかしい\"");
  std::string bad = zorvtest::WriteClt2(clt);
  EXPECT_FALSE(qvk::NReadClt2Palette(Data(bad), uint32_t(bad.size()), p.data()));
  EXPECT_FALSE(qvk::NReadClt2Palette(Data("CLT3xx"), 6, p.data()));
  clt.imageType = 5;
  folder.Write("face.cl2", zorvtest::WriteClt2(clt));
  ASSERT_TRUE(qvk::NLoadClt2PaletteFile("face.cl2", p.data()));
  // Entry 3 lies in the first group of eight, which the swap never moves, so it holds file colour
  // 3.
  ExpectEntry(p[3], {3, 0, 0, 255});
  folder.Write("dmg.clt", zorvtest::WriteTimClutFile(1, 1, {0x001F}));
  ASSERT_TRUE(qvk::NLoadTimClutFile("dmg.clt", p.data()));
  ExpectEntry(p[0], {255, 0, 0, 255});
  folder.Write("empty.clt", "");
  EXPECT_FALSE(qvk::NLoadTimClutFile("empty.clt", p.data()));
  EXPECT_FALSE(qvk::NLoadTimClutFile("", p.data()));
  // Registered only now because the refusals above are not expected to raise this assert.
  ExpectAssert("!\"ファイルを開けません\"");
  EXPECT_FALSE(qvk::NLoadClt2PaletteFile("missing.cl2", p.data()));
}

}  // namespace
