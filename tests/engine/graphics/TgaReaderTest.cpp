// The engine's TGA reader: every depth, image type, version and orientation
// decodes to the pixels the format gives; damaged files are refused.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"
#include "LargestAllocation.h"
#include "TgaWriter.h"

#include <DX9_fnNCreateTextureTGA.h>

namespace {

using testsupport::ExpectAssert;
using zorvtest::TgaImage;

uint32_t Widen5(uint32_t c) {
  return (c << 3) | (c >> 2);
}
// A 16-bit file pixel as the texture holds it: its 5-bit channels, always opaque.
uint32_t From16(uint32_t v) {
  return 0xFF000000u | Widen5((v >> 10) & 31) << 16 | Widen5((v >> 5) & 31) << 8 | Widen5(v & 31);
}

struct Decoded {
  HRESULT hr = E_FAIL;
  UINT width = 0, height = 0;
  std::vector<uint32_t> texels;
  PALETTEENTRY palette[256] = {};
  int32_t used = -1;
};

class TgaReader : public GraphicsFixture {
 protected:
  Decoded Decode(const std::string& file, UINT width = D3DX_DEFAULT, UINT height = D3DX_DEFAULT,
                 const PALETTEENTRY* source = nullptr, int sourceValid = 0) {
    Decoded out;
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(8);
    out.hr = qvk::fnNCreateTextureTGA(&graphics_, 3, D3DFMT_A8R8G8B8, width, height, 1, 0, D3DPOOL_MANAGED,
                                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, "t.tga", 0, file.data(),
                                      int32_t(file.size()), D3DFMT_UNKNOWN, 0, 0, source, sourceValid,
                                      out.palette, &out.used, &texture);
    if (FAILED(out.hr)) {
      EXPECT_EQ(texture, nullptr);
      return out;
    }
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    out.width = desc.Width;
    out.height = desc.Height;
    out.texels = Texels(texture);
    texture->Release();
    return out;
  }
};

TEST_F(TgaReader, HandWrittenVersion1TrueColourFile) {
  // Type 2, 24 bits, 2 x 2, bottom-up: the first row of the file is the bottom one.
  const std::string file(
      "\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x18\0"
      "\x01\x02\x03\x04\x05\x06"   // bottom row
      "\x0A\x0B\x0C\x0D\x0E\x0F",  // top row
      30);
  const Decoded d = Decode(file);
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.texels, (std::vector<uint32_t>{0xFF0C0B0A, 0xFF0F0E0D, 0xFF030201, 0xFF060504}));
}

TEST_F(TgaReader, EveryDepthTypeVersionAndOrientation) {
  // 3 x 2 pixels in file order; the texture is 4 x 2.
  const std::vector<uint32_t> p16 = {0x7C00, 0x03E0, 0x001F, 0x0421, 0x7C00, 0x7C00};
  const std::vector<uint32_t> p24 = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xA0B0C0, 0xA0B0C0};
  const std::vector<uint32_t> p32 = {0x80102030, 0x00405060, 0xFF708090, 0x11223344, 0x11223344, 0x55667788};
  const std::vector<uint32_t> p8 = {0, 1, 2, 2, 2, 1};
  const std::vector<uint32_t> map24 = {0x0A141E, 0xFFFFFF, 0x000080};  // blue 10... as B, G, R bytes
  struct Case {
    const char* name;
    uint8_t type, depth, mapBits;
    std::vector<uint32_t> pixels, map;
  } cases[] = {
      {"16", 2, 16, 0, p16, {}},      {"15", 2, 15, 0, p16, {}},      {"16 rle", 10, 16, 0, p16, {}},
      {"24", 2, 24, 0, p24, {}},      {"24 rle", 10, 24, 0, p24, {}}, {"32", 2, 32, 0, p32, {}},
      {"32 rle", 10, 32, 0, p32, {}}, {"8 map", 1, 8, 24, p8, map24}, {"8 map rle", 9, 8, 24, p8, map24},
  };
  for (const Case& c : cases) {
    for (bool version2 : {false, true}) {
      for (uint8_t descriptor : {0x00, 0x20, 0x10, 0x30}) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " v" << (version2 ? 2 : 1) << " descriptor " << int(descriptor));
        TgaImage image;
        image.imageType = c.type;
        image.depth = c.depth;
        image.width = 3;
        image.height = 2;
        image.descriptor = descriptor;
        image.pixels = c.pixels;
        image.map = c.map;
        image.mapBits = c.mapBits;
        image.version2 = version2;
        const Decoded d = Decode(zorvtest::WriteTga(image));
        ASSERT_EQ(d.hr, S_OK);
        ASSERT_EQ(d.width, 4u);
        // Expected: file row r lands on canvas row 1 - r, then the descriptor's turns.
        for (UINT r = 0; r < 2; ++r) {
          for (UINT x = 0; x < 3; ++x) {
            const uint32_t v = c.pixels[r * 3 + x];
            uint32_t want = c.depth == 32 ? v : (c.depth == 24 ? 0xFF000000u | v : From16(v));
            if (c.depth == 8) want = 0xFF000000u | c.map[v];
            UINT y = 1 - r, cx = x;
            if (descriptor & 0x20) y = 1 - y;
            if (descriptor & 0x10) cx = 2 - x;
            EXPECT_EQ(d.texels[y * 4 + cx], want) << x << "," << r;
          }
          EXPECT_EQ(d.texels[r * 4 + 3], 0u);  // past the canvas
        }
      }
    }
  }
}

TEST_F(TgaReader, ColourMapsTheirEntriesAndThePalettesGiven) {
  TgaImage image;
  image.imageType = 1;
  image.depth = 8;
  image.width = 8;
  image.height = 1;
  image.pixels = {0, 1, 0, 0, 0, 0, 0, 0};
  image.mapBits = 24;
  image.map = {0x1E140A};  // bytes 10, 20, 30
  Decoded d = Decode(zorvtest::WriteTga(image));
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.used, 1);
  EXPECT_EQ(d.palette[0].peRed, 30);
  EXPECT_EQ(d.palette[0].peGreen, 20);
  EXPECT_EQ(d.palette[0].peBlue, 10);
  EXPECT_EQ(d.palette[0].peFlags, 255);
  EXPECT_EQ(d.palette[1].peFlags, 255);  // past the map: opaque black
  EXPECT_EQ(d.texels[1], 0xFF000000u);
  const struct {
    uint8_t bits;
    uint32_t entry;
    BYTE r, g, b, a;
  } entries[] = {{15, 0x7C00, 248, 0, 0, 255},
                 {15, 0x8000 | 0x7C00, 248, 0, 0, 255},  // bit 15 means nothing in 15-bit entries
                 {16, 0x8000 | 0x03E0, 0, 248, 0, 128},
                 {16, 0x001F, 0, 0, 248, 255},
                 {32, 0x40102030, 0x10, 0x20, 0x30, 0x40}};
  for (const auto& e : entries) {
    image.mapBits = e.bits;
    image.map = {e.entry};
    d = Decode(zorvtest::WriteTga(image));
    ASSERT_EQ(d.hr, S_OK);
    EXPECT_EQ(d.palette[0].peRed, e.r) << int(e.bits);
    EXPECT_EQ(d.palette[0].peGreen, e.g);
    EXPECT_EQ(d.palette[0].peBlue, e.b);
    EXPECT_EQ(d.palette[0].peFlags, e.a);
  }
  // A valid source palette replaces the file's; without a map the source palette serves.
  PALETTEENTRY source[256] = {};
  source[0] = {1, 2, 3, 4};
  d = Decode(zorvtest::WriteTga(image), D3DX_DEFAULT, D3DX_DEFAULT, source, 1);
  EXPECT_EQ(d.texels[0], 0x04010203u);
  image.map.clear();
  image.mapBits = 0;
  d = Decode(zorvtest::WriteTga(image), D3DX_DEFAULT, D3DX_DEFAULT, source, 0);
  EXPECT_EQ(d.used, 0);
  EXPECT_EQ(d.texels[0], 0x04010203u);
}

TEST_F(TgaReader, OriginIdSizesAndPowerOfTwoRule) {
  TgaImage image;
  image.depth = 32;
  image.width = 1;
  image.height = 1;
  image.xOrigin = 2;
  image.yOrigin = 1;
  image.id = "skip me";
  image.pixels = {0xFFABCDEF};
  Decoded d = Decode(zorvtest::WriteTga(image));
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.width, 4u);  // canvas 3 x 2
  EXPECT_EQ(d.height, 2u);
  std::vector<uint32_t> want(8, 0);
  want[1 * 4 + 2] = 0xFFABCDEF;
  EXPECT_EQ(d.texels, want);
  image = {};
  image.imageType = 1;
  image.depth = 8;
  image.width = 3;
  image.height = 5;
  image.pixels.assign(15, 0);
  d = Decode(zorvtest::WriteTga(image));
  EXPECT_EQ(d.width, 4u);
  EXPECT_EQ(d.height, 8u);
  d = Decode(zorvtest::WriteTga(image), 100, D3DX_DEFAULT);
  EXPECT_EQ(d.hr, qvk::GRAPHICS_ERR_NOT_POW2);
  EXPECT_EQ(Errors().back().second, "fnNCreateTextureTGA::(nW != nWidth)");
  d = Decode(zorvtest::WriteTga(image), 4, 6);
  EXPECT_EQ(Errors().back().second, "fnNCreateTextureTGA::(nH != nHeight)");
  d = Decode(zorvtest::WriteTga(image), 2, 4);  // smaller than the canvas: scaled down
  EXPECT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.width, 2u);
}

// The canvas is (x origin + width) x (y origin + height): a width of 0 with
// an origin leaves a zero-filled canvas; a canvas of width 0 reaches the pitch
// check and its report.
TEST_F(TgaReader, ZeroSizesAndTheOrigin) {
  TgaImage image;
  image.version2 = true;  // the footer makes up the least size of a file
  image.depth = 32;
  image.width = 0;
  image.height = 1;
  image.xOrigin = 2;
  Decoded d = Decode(zorvtest::WriteTga(image));
  ASSERT_EQ(d.hr, S_OK);
  EXPECT_EQ(d.width, 2u);
  EXPECT_EQ(d.height, 1u);
  EXPECT_EQ(d.texels, (std::vector<uint32_t>{0, 0}));

  for (int depth : {8, 16, 24, 32}) {
    SCOPED_TRACE(depth);
    image.depth = uint8_t(depth);
    image.imageType = depth == 8 ? 1 : 2;
    image.mapBits = depth == 8 ? 24 : 0;
    image.map = depth == 8 ? std::vector<uint32_t>{0} : std::vector<uint32_t>{};
    image.xOrigin = 0;
    ExpectAssert("canvas.pitch != 0");
    d = Decode(zorvtest::WriteTga(image));
    EXPECT_EQ(d.hr, D3DERR_INVALIDCALL);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back().second, "fnNCreateTextureTGA::NDxCalcFormatPitch");
  }
}

// A short file claiming the largest canvas is refused before a canvas is
// made for it.
TEST_F(TgaReader, DataIsCheckedAgainstTheFileBeforeTheCanvasIsMade) {
  if (!LargestAllocation::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  for (char type : {'\x02', '\x0A'}) {
    SCOPED_TRACE(int(type));
    std::string file(26, '\0');
    file[2] = type;
    file[13] = file[15] = 0x20;  // 8192 x 8192
    file[16] = 32;
    LargestAllocation largest;
    EXPECT_EQ(Decode(file).hr, D3DERR_INVALIDCALL);
    EXPECT_LT(largest.Bytes(), size_t{1} << 20);
  }
}

TEST_F(TgaReader, DamagedFilesAreRefused) {
  TgaImage image;
  image.depth = 24;
  image.width = 4;
  image.height = 3;
  image.pixels.assign(12, 0x112233);
  image.pixels[5] = 0x445566;
  image.imageType = 10;
  const std::string rle = zorvtest::WriteTga(image);
  image.imageType = 2;
  const std::string raw1 = zorvtest::WriteTga(image);
  image.version2 = true;
  const std::string raw = zorvtest::WriteTga(image);
  // Every cut into the pixels is refused without a read past the end.
  ExpectAssert("0", testsupport::kOneOrMore);
  ExpectAssert("nLeft > 0", testsupport::kOneOrMore);
  for (const std::string& whole : {rle, raw1}) {
    EXPECT_EQ(Decode(whole).hr, S_OK);
    for (size_t n = 0; n < whole.size(); ++n) EXPECT_TRUE(FAILED(Decode(whole.substr(0, n)).hr)) << n;
  }
  // A version 2 file needs its pixels before the footer; without the footer's
  // signature it reads as version 1.
  EXPECT_EQ(Decode(raw).hr, S_OK);
  std::string early = raw1.substr(0, raw1.size() - 1) + raw.substr(raw1.size());
  EXPECT_EQ(Decode(early).hr, D3DERR_INVALIDCALL);
  EXPECT_EQ(Decode(raw.substr(0, raw.size() - 1)).hr, S_OK);
  EXPECT_EQ(Decode(std::string(25, '\0')).hr, D3DERR_INVALIDCALL);
  std::string bad = raw;
  bad[16] = 12;  // version 2, depth 12
  EXPECT_EQ(Decode(bad).hr, E_FAIL);
  image.version2 = false;
  image.depth = 12;
  EXPECT_EQ(Decode(zorvtest::WriteTga(image)).hr, D3DERR_INVALIDCALL);
  // A run that goes past its row is cut there.
  std::string overrun(
      "\0\0\x0A\0\0\0\0\0\0\0\0\0\x02\0\x01\0\x20\0"
      "\x83\x01\x02\x03\x04",
      23);
  overrun += std::string(8, '\0');
  ExpectAssert("sx + iNum <= sw");
  const Decoded cut = Decode(overrun);
  ASSERT_EQ(cut.hr, S_OK);
  EXPECT_EQ(cut.texels, (std::vector<uint32_t>{0x04030201, 0x04030201}));
  // Unsupported types, zero and huge sizes, a colour map past the end.
  ExpectAssert("!\"未対応のTGAフォーマット\"");
  std::string type3 = raw;
  type3[2] = 3;
  EXPECT_EQ(Decode(type3).hr, D3DERR_INVALIDCALL);
  std::string huge = raw;
  huge[8] = huge[9] = '\xFF';  // x origin 65535
  EXPECT_EQ(Decode(huge).hr, D3DERR_INVALIDCALL);
  std::string map = raw;
  map[1] = 1;
  map[5] = map[6] = '\xFF';
  map[7] = 32;
  EXPECT_EQ(Decode(map).hr, D3DERR_INVALIDCALL);
}

}  // namespace
