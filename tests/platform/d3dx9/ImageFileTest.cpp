// D3DX image files: hand-written files of each kind decode to their pixels,
// surfaces saved in each kind read back as they were, damaged files are
// refused, and pixels load into surfaces by format, key and filter.
#include <d3dx9image.h>

#include "../../support/ScratchFolder.h"
#include "../d3d9/DeviceFixture.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds tiny image files byte by byte, loads them through D3DX and compares texels, reported
// formats and result codes. The builders append little-endian fields with this helper (0xF800 in
// two bytes becomes 00 F8) and use resize to zero-fill up to the next header offset they need. The
// tests pass the bytes to one fixture method that returns the decoded texels, or to another that
// returns just the result code. Further tests go through files on disk or load raw pixels straight
// into a surface.
void Put(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class ImageFileTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    MakeDevice(8, 4, D3DFMT_X8R8G8B8);
  }

  // Decodes a file into an A8R8G8B8 texture at the image's own size; the texels.
  std::vector<uint32_t> Decode(const Bytes& file, D3DXIMAGE_INFO* info = nullptr,
                               PALETTEENTRY* palette = nullptr, D3DCOLOR key = 0) {
    IDirect3DTexture9* texture = nullptr;
    // Default sizes round each side up to a power of two, and with no filter the added texels stay
    // transparent black: a 3 x 1 image comes back as four texels, the last one 0.
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device_, file.data(), UINT(file.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
        D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, key, info, palette, &texture);
    EXPECT_EQ(hr, D3D_OK);
    // An empty list makes the caller's comparison fail instead of locking a null texture.
    if (texture == nullptr) return {};
    std::vector<uint32_t> texels = Texels(texture);
    texture->Release();
    return texels;
  }

  // Copies level 0 row by row, stepping by the pitch so that padding between rows is dropped. The
  // texture must have 32-bit texels.
  static std::vector<uint32_t> Texels(IDirect3DTexture9* texture) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> out;
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
      out.insert(out.end(), row, row + desc.Width);
    }
    texture->UnlockRect(0);
    return out;
  }

  HRESULT Refusal(const Bytes& file) {
    // The dummy value must be overwritten with null when the load fails; if it were left, the
    // Release below would be called on address 1.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device_, file.data(), UINT(file.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
        D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
    if (texture != nullptr) texture->Release();
    return hr;
  }
};

// 2 x 2, 24 bits, bottom-up: top row red, green; bottom row blue, white.
Bytes Bmp24() {
  Bytes f = {'B', 'M'};
  // File size, reserved, offset of the pixels, header size, width and height. The positive height
  // makes the rows run bottom-up.
  for (uint32_t v : {54u + 16u, 0u, 54u, 40u, 2u, 2u}) Put(f, v, 4);
  Put(f, 1, 2);
  Put(f, 24, 2);
  // Zeroes the rest of the header, which includes the compression field, so the pixels start at
  // byte 54.
  f.resize(54, 0);
  // Pixels are stored blue, green, red. Two of them take 6 bytes, and rows are padded to a
  // multiple of 4.
  for (uint8_t b : {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}) f.push_back(b);  // bottom row, padded to 8
  for (uint8_t b : {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}) f.push_back(b);        // top row
  return f;
}

// 3 x 1, 8 bits with a 2-entry palette, top-down (negative height).
Bytes Bmp8() {
  Bytes f = {'B', 'M'};
  // The pixels start at 62, after 54 bytes of headers and two 4-byte palette entries. 0xFFFFFFFF
  // is a height of -1.
  for (uint32_t v : {54u + 8u + 4u, 0u, 62u, 40u, 3u, 0xFFFFFFFFu}) Put(f, v, 4);
  Put(f, 1, 2);
  Put(f, 8, 2);
  // The count of used colours sits at byte 46, which is 14 for the file header plus 32 into the
  // info header.
  f.resize(46, 0);
  Put(f, 2, 4);  // colours used
  f.resize(54, 0);
  // Palette entries are blue, green, red and an unused byte, so entry 0 is 0x102030 and entry 1 is
  // white.
  for (uint8_t b : {0x30, 0x20, 0x10, 0, 0xFF, 0xFF, 0xFF, 0}) f.push_back(b);
  // Three indices and one byte of row padding.
  for (uint8_t b : {1, 0, 1, 0}) f.push_back(b);
  return f;
}

// 2 x 1, 16 bits with bit-field masks in a 56-byte header, top-down.
Bytes Bmp16(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint16_t left, uint16_t right) {
  Bytes f = {'B', 'M'};
  for (uint32_t v : {70u + 4u, 0u, 70u, 56u, 2u, 0xFFFFFFFFu}) Put(f, v, 4);
  Put(f, 1, 2);
  Put(f, 16, 2);
  Put(f, 3, 4);  // bit fields
  // The masks begin at byte 54 and take 16 bytes, which brings the pixels to the offset of 70
  // given above.
  f.resize(54, 0);
  for (uint32_t mask : {r, g, b, a}) Put(f, mask, 4);
  Put(f, left, 2);
  Put(f, right, 2);
  return f;
}

// TGA type 10 (run-length true colour), 24 bits, 3 x 2, top-left origin:
// a run of 3 red, then a raw packet of blue, green, white.
Bytes TgaRle() {
  Bytes f(18, 0);
  f[2] = 10;
  f[12] = 3;
  f[14] = 2;
  f[16] = 24;
  f[17] = 0x20;
  // The high bit of a packet byte marks a run and the low seven bits hold the count less one: 0x82
  // repeats one pixel three times, 0x02 is followed by three separate pixels.
  for (uint8_t b : {0x82, 0, 0, 0xFF, 0x02, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF}) f.push_back(b);
  return f;
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// DDS with one DXT1 block (4 x 4): colour 0 red, colour 1 blue; texel i uses index i % 4.
Bytes Dxt1() {
  Bytes f = {'D', 'D', 'S', ' '};
  // The header size comes first and height precedes width; the last value is the 8 bytes of the
  // single block.
  for (uint32_t v : {124u, 0x1007u, 4u, 4u, 8u}) Put(f, v, 4);
  // The pixel format block starts at byte 76: the 4-byte magic plus 72 bytes of header.
  f.resize(76, 0);
  for (uint32_t v : {32u, 4u}) Put(f, v, 4);
  f.insert(f.end(), {'D', 'X', 'T', '1'});
  f.resize(128, 0);
  // Colour 0 must be the larger 16-bit value: that order selects the mode with four opaque
  // colours, while the reverse gives three colours and transparency.
  Put(f, 0xF800, 2);
  Put(f, 0x001F, 2);
  // Indices are read from the low bits up, two bits each: 0xE4 is 11 10 01 00, giving 0, 1, 2, 3.
  Put(f, 0xE4E4E4E4u, 4);  // indices 0, 1, 2, 3 in every row
  return f;
}

TEST_F(ImageFileTest, HandWrittenFilesDecodeToTheirPixels) {
  const uint32_t r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF, w = 0xFFFFFFFF;
  // DXT1 four-colour block: 2/3 red + 1/3 blue, then 1/3 red + 2/3 blue.
  const uint32_t third = 0xFF000000 | (170u << 16) | 85u, twoThirds = 0xFF000000 | (85u << 16) | 170u;
  struct Case {
    const char* name;
    Bytes file;
    D3DFORMAT format;
    D3DXIMAGE_FILEFORMAT kind;
    UINT width, height;
    std::vector<uint32_t> texels;  // at the power-of-two texture size
  } cases[] = {
      {"bmp24", Bmp24(), D3DFMT_R8G8B8, D3DXIFF_BMP, 2, 2, {r, g, b, w}},
      {"bmp8", Bmp8(), D3DFMT_P8, D3DXIFF_BMP, 3, 1, {w, 0xFF102030, w, 0}},
      {"tga-rle", TgaRle(), D3DFMT_R8G8B8, D3DXIFF_TGA, 3, 2, {r, r, r, 0, b, g, w, 0}},
      {"ppm-text",
       Text("P3\n# two\n2 1\n255\n255 0 0  0 0 255\n"),
       D3DFMT_X8R8G8B8,
       D3DXIFF_PPM,
       2,
       1,
       {r, b}},
      {"pgm", Text("P5 1 1 255\n\x80"), D3DFMT_L8, D3DXIFF_PPM, 1, 1, {0xFF808080}},
      {"dds-dxt1",
       Dxt1(),
       D3DFMT_DXT1,
       D3DXIFF_DDS,
       4,
       4,
       {r, b, third, twoThirds, r, b, third, twoThirds, r, b, third, twoThirds, r, b, third, twoThirds}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(c.file.data(), UINT(c.file.size()), &info), D3D_OK);
    // The info holds the size stored in the file, while the texel lists below follow the rounded
    // texture: the 3 x 2 TGA is reported as 3 wide but compared as rows of four.
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.ImageFileFormat, c.kind);
    EXPECT_EQ(Decode(c.file), c.texels);
  }
}

// The masks of a 16-bit bitmap name its format, which is reported and kept
// when the texture takes the file's format: 4-bit alpha stays 4-bit.
TEST_F(ImageFileTest, SixteenBitBitmapTakesTheFormatItsMasksDescribe) {
  struct Case {
    const char* name;
    uint32_t r, g, b, a;
    D3DFORMAT format;
    uint16_t left, right;
    std::vector<uint32_t> argb;
  } cases[] = {
      {"A4R4G4B4", 0x0F00, 0x00F0, 0x000F, 0xF000, D3DFMT_A4R4G4B4, 0x8F00, 0x30F5, {0x88FF0000, 0x3300FF55}},
      {"A1R5G5B5", 0x7C00, 0x03E0, 0x001F, 0x8000, D3DFMT_A1R5G5B5, 0xFC00, 0x001F, {0xFFFF0000, 0x000000FF}},
      {"R5G6B5", 0xF800, 0x07E0, 0x001F, 0, D3DFMT_R5G6B5, 0xF800, 0x07E0, {0xFFFF0000, 0xFF00FF00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = Bmp16(c.r, c.g, c.b, c.a, c.left, c.right);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
    EXPECT_EQ(info.Format, c.format);
    // Narrow channels widen to the full 8 bits: 0x8F00 in A4R4G4B4 has alpha 8 and red F, which
    // become 0x88 and 0xFF. A format without an alpha mask decodes as opaque.
    EXPECT_EQ(Decode(file), c.argb);

    IDirect3DTexture9* texture = nullptr;
    // D3DFMT_UNKNOWN asks for the file's own format, so the 16-bit texels can be compared
    // unconverted.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device_, file.data(), UINT(file.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                  D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, c.format);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* texels = static_cast<const uint16_t*>(locked.pBits);
    EXPECT_EQ(texels[0], c.left);
    EXPECT_EQ(texels[1], c.right);
    texture->UnlockRect(0);
    texture->Release();
  }
}

TEST_F(ImageFileTest, PalettedFileHandsOutItsPaletteAndKeyedPixelsTurnTransparent) {
  PALETTEENTRY palette[256];
  // Filled with a non-zero pattern, so the zero expected past the file's two entries shows that
  // the loader wrote the whole way there.
  std::memset(palette, 0xAA, sizeof palette);
  D3DXIMAGE_INFO info{};
  // The key is opaque white, which is palette entry 1. Pixels 0 and 2 use it and turn to 0; the
  // fourth texel is padding from the rounded width.
  const std::vector<uint32_t> texels = Decode(Bmp8(), &info, palette, 0xFFFFFFFF);
  EXPECT_EQ(info.Format, D3DFMT_P8);
  EXPECT_EQ(palette[0].peRed, 0x10);
  EXPECT_EQ(palette[0].peBlue, 0x30);
  // The fourth byte of this entry is 0 in the file, yet the palette reports it as opaque.
  EXPECT_EQ(palette[0].peFlags, 255);
  EXPECT_EQ(palette[1].peGreen, 0xFF);
  EXPECT_EQ(palette[2].peRed, 0);  // past the file's entries
  EXPECT_EQ(texels, (std::vector<uint32_t>{0, 0xFF102030, 0, 0}));
}

TEST_F(ImageFileTest, DamagedFilesAreRefusedAtEveryLength) {
  for (const Bytes& whole : {Bmp24(), Bmp8(), TgaRle(), Dxt1()}) {
    // The complete file has to load first, otherwise the refusals below would prove nothing about
    // the missing bytes.
    EXPECT_EQ(Refusal(whole), D3D_OK);
    // Every shorter, non-empty prefix must fail. That includes a file lacking only its last byte,
    // even where that byte is mere row padding, as in both bitmaps.
    for (size_t n = 1; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(Refusal(Bytes(whole.begin(), whole.begin() + long(n))), D3DXERR_INVALIDDATA);
    }
  }
  Bytes bad = Bmp24();
  bad[28] = 12;  // 12 bits a pixel
  EXPECT_EQ(Refusal(bad), D3DXERR_INVALIDDATA);
  Bytes huge = Dxt1();
  // Width is the little-endian field at byte 16, so clearing its lowest byte and setting its third
  // gives 0x00010000.
  huge[16] = 0;
  huge[18] = 1;  // width 65536
  EXPECT_EQ(Refusal(huge), D3DXERR_INVALIDDATA);
  // A width of zero is refused even though the header parses.
  EXPECT_EQ(Refusal(Text("P6 0 1 255\n")), D3DXERR_INVALIDDATA);
  EXPECT_EQ(Refusal(Text("not an image at all")), D3DXERR_INVALIDDATA);
  // A valid signature with the file ending inside the first chunk's header.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  EXPECT_EQ(Refusal(png), D3DXERR_INVALIDDATA);
  // The start marker and the beginning of a segment, cut off before the segment's contents.
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4};
  EXPECT_EQ(Refusal(jpeg), D3DXERR_INVALIDDATA);
}

TEST_F(ImageFileTest, SurfaceSavedInEveryKindReadsBackAsItWas) {
  // Files are saved under a relative name and read back through this folder, so it has to exist
  // before the first save.
  ScratchFolder folder;
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(device_->CreateOffscreenPlainSurface(5, 3, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
            D3D_OK);
  std::vector<uint32_t> frame;
  // The three colour channels follow different patterns, so swapped channels or misplaced pixels
  // show up. Pixel 1 is 0xFF11F628: red 17, green 246, blue 40.
  for (uint32_t i = 0; i < 15; ++i)
    frame.push_back(0xFF000000u | (i * 17u << 16) | ((255 - i * 9) << 8) | (i * 40u % 256));
  D3DLOCKED_RECT locked;
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
  // The source rows are packed at 5 pixels of 4 bytes, which is the 20 copied, while the surface
  // advances by its own pitch.
  for (UINT y = 0; y < 3; ++y)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &frame[y * 5], 20);
  surface->UnlockRect();
  for (D3DXIMAGE_FILEFORMAT kind :
       {D3DXIFF_BMP, D3DXIFF_JPG, D3DXIFF_TGA, D3DXIFF_PNG, D3DXIFF_DDS, D3DXIFF_PPM, D3DXIFF_DIB}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(D3DXSaveSurfaceToFileA("shot", kind, surface, nullptr, nullptr), D3D_OK);
    const std::string bytes = folder.Read("shot");
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device_, "shot", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info,
                                           nullptr, &texture),
              D3D_OK);
    // A DIB is reported as a BMP when read back, so this kind alone does not return its own name.
    EXPECT_EQ(info.ImageFileFormat, kind == D3DXIFF_DIB ? D3DXIFF_BMP : kind);
    EXPECT_EQ(info.Width, 5u);
    EXPECT_EQ(info.Height, 3u);
    const std::vector<uint32_t> texels = Texels(texture);
    texture->Release();
    for (UINT y = 0; y < 3; ++y) {
      for (UINT x = 0; x < 5; ++x) {
        // The 5 x 3 image is loaded into an 8 x 4 texture, hence a row step of 8 for the result
        // against 5 for the source.
        const uint32_t want = frame[y * 5 + x], got = texels[y * 8 + x];
        if (kind != D3DXIFF_JPG) {
          EXPECT_EQ(got, want) << x << "," << y;
          continue;
        }
        // JPEG is lossy, so each channel, alpha included, may be off by up to 8.
        for (int s = 0; s < 32; s += 8)
          EXPECT_NEAR(int(got >> s & 255), int(want >> s & 255), 8) << x << "," << y;
      }
    }
  }
  surface->Release();
}

TEST_F(ImageFileTest, MissingFileAndTextureSizes) {
  ScratchFolder folder;
  IDirect3DTexture9* texture = nullptr;
  // The expected code is the Windows "file not found" error wrapped as an HRESULT.
  EXPECT_EQ(
      D3DXCreateTextureFromFileExA(device_, "none.png", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                   D3DPOOL_MANAGED, 1, 1, 0, nullptr, nullptr, &texture),
      HRESULT(0x80070002));
  EXPECT_EQ(texture, nullptr);
  // Sides of 3 and 5 round up to 4 and 8, and an unknown format falls back to A8R8G8B8.
  ASSERT_EQ(D3DXCreateTexture(device_, 3, 5, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Height, 8u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  texture->Release();
  ASSERT_EQ(D3DXCreateTexture(device_, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                              D3DPOOL_MANAGED, &texture),
            D3D_OK);
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  // A default level count gives the full chain, halving from 256 down to 1, which is nine levels.
  EXPECT_EQ(texture->GetLevelCount(), 9u);
  texture->Release();
}

TEST_F(ImageFileTest, LoadSurfaceFromMemoryByFormatKeyAndFilter) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  // This is level 0 of the texture itself, so what is loaded into the surface can be read by
  // locking the texture.
  texture->GetSurfaceLevel(0, &surface);
  PALETTEENTRY palette[256] = {};
  // The fourth member is used as alpha here: 10, 20, 30, 40 comes out as 0x280A141E. Entry 2 is
  // opaque red and so matches the colour key of the first load.
  palette[1] = {10, 20, 30, 40};
  palette[2] = {255, 0, 0, 255};
  const uint8_t indices[2] = {1, 2};
  const RECT two{0, 0, 2, 1};
  // No filter: the source lands at the top-left, the rest is transparent black; the key blanks red.
  ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, indices, D3DFMT_P8, 2, palette, &two,
                                      D3DX_FILTER_NONE, 0xFFFF0000),
            D3D_OK);
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0x280A141E, 0, 0, 0, 0, 0, 0, 0}));
  // Point filter: each 24-bit source pixel fills a 2 x 2 block.
  const uint8_t bgr[6] = {0xFF, 0, 0, 0, 0xFF, 0};
  ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, bgr, D3DFMT_R8G8B8, 6, nullptr, &two,
                                      D3DX_FILTER_POINT, 0),
            D3D_OK);
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00,
                                                    0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00}));
  // Box filter halves: the average of the pair.
  const uint16_t pixels565[2] = {0xF800, 0x0000};
  const RECT wide{0, 0, 2, 1};
  const RECT one{0, 0, 1, 1};
  ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &one, pixels565, D3DFMT_R5G6B5, 4, nullptr, &wide,
                                      D3DX_FILTER_BOX, 0),
            D3D_OK);
  EXPECT_EQ(Texels(texture)[0], 0xFF800000u);
  // Bad calls.
  EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, indices, D3DFMT_P8, 2, nullptr, &two, 1, 0),
            D3DERR_INVALIDCALL);
  // Two 24-bit pixels need 6 bytes, so a pitch of 5 is too short for the source row.
  EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, bgr, D3DFMT_R8G8B8, 5, nullptr, &two, 1, 0),
            D3DERR_INVALIDCALL);
  // The right edge of 5 lies beyond the surface's 4 columns; the call is refused, not clipped.
  const RECT outside{0, 0, 5, 1};
  EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &outside, bgr, D3DFMT_R8G8B8, 6, nullptr, &two, 1, 0),
            D3DERR_INVALIDCALL);
  surface->Release();
  texture->Release();
}

}  // namespace
