// The engine's TIM reader: the four pixel modes, colour tables and given
// palettes, sizes, and damaged files.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"
#include "TimWriter.h"

#include <DX9_fnNCreateTextureTIM.h>

namespace {

using testsupport::ExpectAssert;
using zorvtest::TimImage;

// A TIM colour value as an ARGB texel: 0 transparent, else c * 8 + c / 4 per channel.
uint32_t Tim(uint32_t v) {
  if (v == 0) return 0;
  auto c = [](uint32_t x) { return x * 8 + x / 4; };
  return 0xFF000000u | c(v & 31) << 16 | c((v >> 5) & 31) << 8 | c((v >> 10) & 31);
}

struct Decoded {
  HRESULT hr = E_FAIL;
  UINT width = 0, height = 0;
  std::vector<uint32_t> texels;
  int32_t used = -1;
};

class TimReader : public GraphicsFixture {
 protected:
  Decoded Decode(const std::string& file, UINT width = D3DX_DEFAULT, const PALETTEENTRY* source = nullptr,
                 int valid = 0) {
    Decoded out;
    IDirect3DTexture9* texture = nullptr;
    PALETTEENTRY palette[256];
    out.hr = qvk::fnNCreateTextureTIM(&graphics_, 2, D3DFMT_A8R8G8B8, width, D3DX_DEFAULT, 1, 0,
                                      D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, "t.tim", 0,
                                      file.data(), int32_t(file.size()), D3DFMT_UNKNOWN, 0, 0, source, valid,
                                      palette, &out.used, &texture);
    if (texture == nullptr) return out;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    out.width = desc.Width;
    out.height = desc.Height;
    out.texels = Texels(texture);
    texture->Release();
    return out;
  }
};

TEST_F(TimReader, HandWrittenEightBitImageWithItsColourTable) {
  const std::string file(
      "\x10\0\0\0"
      "\x09\0\0\0"  // magic, 8-bit with a colour table
      "\x10\0\0\0"
      "\0\0\0\0"
      "\x02\0\x01\0"
      "\x1F\0\xE0\x03"  // table: red, green
      "\x0E\0\0\0"
      "\0\0\0\0"
      "\x01\0\x01\0"
      "\x01\x00",  // image: 1 x 1 units, pixels 1, 0
      38);
  const Decoded d = Decode(file);
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.used, 2);
  EXPECT_EQ(d.width, 2u);
  EXPECT_EQ(d.texels, (std::vector<uint32_t>{0xFF00FF00, 0xFFFF0000}));
}

TEST_F(TimReader, EveryPixelMode) {
  const std::vector<uint16_t> clut = {0x001F, 0x03E0, 0x7C00, 0x0421};
  struct Case {
    const char* name;
    int mode;
    uint16_t width16;
    std::string pixels;
    std::vector<uint32_t> texels;  // the first row, at the rounded-up width
  } cases[] = {
      {"4-bit",
       0,
       2,
       std::string("\x21\x03\x00\x10", 4),
       {Tim(clut[1]), Tim(clut[2]), Tim(clut[3]), Tim(clut[0]), Tim(clut[0]), Tim(clut[0]), Tim(clut[0]),
        Tim(clut[1])}},
      {"8-bit", 1, 1, std::string("\x03\x02", 2), {Tim(clut[3]), Tim(clut[2])}},
      {"16-bit", 2, 2, std::string("\x1F\x00\x00\x00", 4), {Tim(0x001F), 0}},
      // Three units hold two pixels of red, green and blue bytes.
      {"24-bit", 3, 3, std::string("\x10\x20\x30\x40\x50\x60", 6), {0xFF102030, 0xFF405060}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimImage image;
    image.mode = c.mode;
    image.clut = clut;
    image.width16 = c.width16;
    image.height = 1;
    image.pixels = c.pixels;
    const Decoded d = Decode(zorvtest::WriteTim(image));
    ASSERT_EQ(d.hr, S_OK);
    EXPECT_EQ(d.texels, c.texels);
  }
}

TEST_F(TimReader, PalettesTheTableGivesOrTheCallerGives) {
  TimImage image;
  image.width16 = 1;
  image.height = 1;
  image.pixels = std::string("\xFF\x00", 2);
  image.clut.assign(300, 0x001F);
  Decoded d = Decode(zorvtest::WriteTim(image));
  EXPECT_EQ(d.used, 300);
  EXPECT_EQ(d.texels[0], Tim(0x001F));  // entry 255 from the table
  image.clut.assign(4, 0x001F);
  d = Decode(zorvtest::WriteTim(image));
  EXPECT_EQ(d.texels[0], 0xFF000000u);  // behind the table: opaque black
  PALETTEENTRY source[256] = {};
  source[255] = {1, 2, 3, 4};
  d = Decode(zorvtest::WriteTim(image), D3DX_DEFAULT, source, 1);
  EXPECT_EQ(d.used, 0);
  EXPECT_EQ(d.texels[0], 0x04010203u);
  image.clut.clear();
  d = Decode(zorvtest::WriteTim(image), D3DX_DEFAULT, source, 0);
  EXPECT_EQ(d.texels[0], 0x04010203u);
  EXPECT_EQ(d.used, 0);
}

TEST_F(TimReader, SizesAndDamagedFiles) {
  TimImage image;
  image.clut = {0x001F};
  image.width16 = 3;  // 6 pixels wide
  image.height = 5;
  image.pixels.assign(30, '\0');
  const std::string whole = zorvtest::WriteTim(image);
  Decoded d = Decode(whole);
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.width, 8u);
  EXPECT_EQ(d.height, 8u);
  EXPECT_EQ(Decode(whole, 100).hr, qvk::GRAPHICS_ERR_NOT_POW2);
  EXPECT_EQ(Errors().back().second, "fnNCreateTextureTIM::(nW != nWidth)");
  for (size_t n = 0; n < whole.size(); ++n) EXPECT_EQ(Decode(whole.substr(0, n)).hr, D3DERR_INVALIDCALL) << n;
  std::string shortTable = whole;
  shortTable[8] = 11;  // a colour-table length below its head
  EXPECT_EQ(Decode(shortTable).hr, D3DERR_INVALIDCALL);
  std::string zero = whole;
  zero[8 + 14 + 10] = 0;  // height 0
  EXPECT_EQ(Decode(zero).hr, D3DERR_INVALIDCALL);
  ExpectAssert("!\"Timフォーマットじゃない\"", 2);
  std::string other = whole;
  other[0] = 0x11;
  EXPECT_EQ(Decode(other).hr, E_FAIL);
  EXPECT_EQ(Decode(std::string("\x11\0", 2)).hr, E_FAIL) << "the magic is read before the size";
}

// A width of 0 units gives a pitch of 0, which is reported.
TEST_F(TimReader, ZeroWidthReachesThePitchReport) {
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    TimImage image;
    image.mode = mode;
    image.clut = {0x001F};
    image.width16 = mode == 3 ? 1 : 0;  // one unit is no whole 24-bit pixel
    image.height = 2;
    image.pixels.assign(image.width16 * 4, '\0');
    ExpectAssert("pitch != 0");
    EXPECT_EQ(Decode(zorvtest::WriteTim(image)).hr, D3DERR_INVALIDCALL);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back().second, "fnNCreateTextureTIM::NDxCalcFormatPitch");
  }
}

// A well-formed 24-bit image: rows of width x 2 bytes, width x 2 / 3 pixels.
TEST_F(TimReader, TwentyFourBitImageOfTwoRows) {
  const std::string file(
      "\x10\0\0\0"
      "\x03\0\0\0"  // magic, 24-bit without a colour table
      "\x18\0\0\0"
      "\0\0\0\0"
      "\x03\0\x02\0"           // 3 units wide, 2 rows
      "\xFF\0\0\0\xFF\0"       // red, green
      "\0\0\xFF\x10\x20\x30",  // blue, a grey-blue
      32);
  const Decoded d = Decode(file);
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.width, 2u);
  EXPECT_EQ(d.height, 2u);
  EXPECT_EQ(d.texels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030}));
}

}  // namespace
