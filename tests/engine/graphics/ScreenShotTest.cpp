// Screenshots: a drawn frame saved in all seven formats reads back as the
// frame; names from the local time with numbered suffixes; the BMP writer's
// layout and conversions.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"
#include "LeBytes.h"
#include "ScratchFolder.h"

#include <DX9_NDxScreenShot.h>
#include <d3dx9image.h>
#include <layer/clock.h>

#include <filesystem>

namespace {

using testsupport::ExpectAssert;
using zorvtest::GetLE32;

// 2023-05-06 07:08:09.125 local time is set through the wall clock; the name
// is built from what GetLocalTime reports.
std::string TimeName(const char* prefix) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char name[64];
  // The last field is in hundredths of a second so that it fits two digits: 125 milliseconds give
  // 12.
  std::snprintf(name, sizeof name, "%s%04d%02d%02d%02d%02d%02d%02d", prefix, t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond, t.wMilliseconds / 10);
  return name;
}

// Reads a 24-bit bottom-up BMP by its fields: width, height and ARGB pixels, top row first.
std::vector<uint32_t> ReadBmp24(const std::string& file, uint32_t* width, uint32_t* height) {
  std::vector<uint32_t> out;
  // The size is checked first, so the header reads stay inside the string. Pixels start at 54,
  // after a 14-byte file header and a 40-byte info header. An empty result means the file did not
  // match, and width and height may then be unset.
  if (file.size() < 54 || file.compare(0, 2, "BM") != 0 || GetLE32(file, 10) != 54 ||
      GetLE32(file, 14) != 40 || file[28] != 24)
    return out;
  *width = GetLE32(file, 18);
  *height = GetLE32(file, 22);
  // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and fill 12, while 800 pixels
  // take 2400 and need no padding.
  const uint32_t row = (*width * 3 + 3) & ~3u;
  if (GetLE32(file, 2) != file.size() || file.size() != 54 + size_t(row) * *height) return out;
  for (uint32_t y = 0; y < *height; ++y) {
    // The file stores the bottom row first, so the top row, y 0, is read from the last one.
    const size_t at = 54 + size_t(*height - 1 - y) * row;
    for (uint32_t x = 0; x < *width; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at + x * 3);
      // Bytes lie as blue, green, red; alpha is set to opaque so that the result compares directly
      // with a frame.
      out.push_back(0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]);
    }
  }
  return out;
}

class ScreenShot : public GraphicsFixture {
 protected:
  // A frame of stripes and blocks, presented; the frame as drawn.
  std::vector<uint32_t> DrawFrame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
    for (int i = 0; i < 8; ++i) {
      // Each block is 60 x 300, a step of 100 right and 40 down from the last; the eighth ends at
      // 760, 580, still inside the frame. Its colour, 7 x 0x1F2D3B = 0xDA3C9D, does not reach the
      // alpha byte.
      const D3DRECT r{i * 100, i * 40, i * 100 + 60, i * 40 + 300};
      device_->Clear(1, &r, D3DCLEAR_TARGET, 0xFF000000u | (i * 0x1F2D3B), 1.0f, 0);
    }
    // Read before Present, since what the back buffer holds afterwards depends on the swap effect.
    std::vector<uint32_t> frame = Frame();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    return frame;
  }
};

TEST_F(ScreenShot, FrameSavedInEveryFormatReadsBackAsTheFrame) {
  ScratchFolder folder;
  const std::vector<uint32_t> frame = DrawFrame();
  for (int format = 0; format <= 6; ++format) {
    SCOPED_TRACE(format);
    ASSERT_TRUE(qvk::NDxSaveScreenShot(device_, window_, "shots", "ss", true, format, 0));
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path() / "shots"))
      files.push_back(e.path());
    // The name depends on the clock, so the file is found by listing the folder. Each round
    // removes its file, which leaves exactly one here.
    ASSERT_EQ(files.size(), 1u);
    const std::string bytes = folder.Read("shots/" + files[0].filename().string());
    if (format == 0) {
      uint32_t w = 0, h = 0;
      EXPECT_EQ(ReadBmp24(bytes, &w, &h), frame);
      EXPECT_EQ(w, 800u);
      EXPECT_EQ(h, 600u);
    }
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    // The default size rounds 800 x 600 up to 1024 x 1024, and without a filter the image stays
    // unscaled in the top left corner. That is why texel rows are 1024 apart below, while info
    // reports the size in the file.
    ASSERT_EQ(
        D3DXCreateTextureFromFileInMemoryEx(device_, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT,
                                            D3DX_DEFAULT, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                            D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture),
        D3D_OK);
    EXPECT_EQ(info.Width, 800u);
    EXPECT_EQ(info.Height, 600u);
    const std::vector<uint32_t> texels = Texels(texture);
    texture->Release();
    int worst = 0;
    for (UINT y = 0; y < 600; ++y) {
      for (UINT x = 0; x < 800; ++x) {
        // The texture format has no meaningful alpha, so it is forced on both sides and only the
        // colours are compared.
        const uint32_t a = texels[y * 1024 + x] | 0xFF000000u, b = frame[y * 800 + x] | 0xFF000000u;
        for (int s = 0; s < 24; s += 8)
          worst = std::max(worst, std::abs(int(a >> s & 255) - int(b >> s & 255)));
      }
    }
    EXPECT_LE(worst, format == 1 ? 8 : 0);  // JPEG stays lossy at its best quality
    std::filesystem::remove(files[0]);
  }
}

TEST_F(ScreenShot, NamesFromTheLocalTimeTakeTheFirstFreeNumber) {
  ScratchFolder folder;
  DrawFrame();
  layer::UseTestClock(true);
  layer::SetTestSystemTime(133278808891250000ull);  // a fixed instant
  // Built while the test clock stands still, so it names the same instant as the three saves that
  // follow.
  const std::string name = TimeName("pic");
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(qvk::NDxSaveScreenShot(device_, nullptr, nullptr, "pic", true, 9, 0));
  layer::UseTestClock(false);
  // Format 9 is outside 0 to 6 and still gives a .bmp. The first save takes the plain name, and
  // numbers start at _0001 once that is taken.
  EXPECT_FALSE(folder.Read(name + ".bmp").empty());
  EXPECT_FALSE(folder.Read(name + "_0001.bmp").empty());
  EXPECT_FALSE(folder.Read(name + "_0002.bmp").empty());
  // The front buffer of a full-screen game: the presented frame too.
  ASSERT_TRUE(qvk::NDxSaveScreenShot(device_, nullptr, "front", "f", false, 3, 0));
  // The test never made this folder, so the save did. The clock is running again, so the file is
  // counted and not looked up by name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "front"),
                          std::filesystem::directory_iterator{}),
            1);
}

TEST_F(ScreenShot, BmpWriterConvertsEachFormatAndPadsRows) {
  ScratchFolder folder;
  // Five-bit channels must reach the full range: 31 becomes 255, where a plain shift by 3 would
  // stop at 248, and 1 becomes 8, as 0x0421 shows with a 1 in each channel. The alpha of
  // 0x80ABCDEF is dropped.
  const struct {
    D3DFORMAT format;
    uint32_t pixel;
    uint32_t argb;
  } cases[] = {{D3DFMT_R5G6B5, 0xFFFF, 0xFFFFFFFF},      {D3DFMT_R5G6B5, 0xF800, 0xFFFF0000},
               {D3DFMT_R5G6B5, 0x07E0, 0xFF00FF00},      {D3DFMT_X1R5G5B5, 0x7C00, 0xFFFF0000},
               {D3DFMT_A1R5G5B5, 0x0421, 0xFF080808},    {D3DFMT_X8R8G8B8, 0x00123456, 0xFF123456},
               {D3DFMT_A8R8G8B8, 0x80ABCDEF, 0xFFABCDEF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(3, 2, c.format, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    surface->LockRect(&locked, nullptr, 0);
    const int bytes = c.format == D3DFMT_X8R8G8B8 || c.format == D3DFMT_A8R8G8B8 ? 4 : 2;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        // Rows are stepped by Pitch, which may be larger than three pixels.
        auto* p = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * bytes;
        // Only the top left pixel has a colour, so rows written in the wrong order would leave
        // pixels[0] black.
        const uint32_t v = (x == 0 && y == 0) ? c.pixel : 0;
        // On a little-endian machine the first two bytes are the low half, which is the whole
        // 16-bit pixel.
        std::memcpy(p, &v, bytes);
      }
    }
    surface->UnlockRect();
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    ASSERT_TRUE(qvk::NDxSaveSurfaceToBmp("s.bmp", surface, &desc));
    const std::string file = folder.Read("s.bmp");
    EXPECT_EQ(file.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = ReadBmp24(file, &w, &h);
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], c.argb);
    EXPECT_EQ(pixels[5], 0xFF000000u);
    // The three padding bytes after the first stored row's 9 bytes of pixels must be zero.
    EXPECT_EQ(file.substr(54 + 9, 3), std::string(3, '\0'));
    // Only the description changes, not the surface, so the refusal shows that the writer goes by
    // the format it is told.
    desc.Format = D3DFMT_A2R10G10B10;
    ExpectAssert("!\"未サポートのサーフェースピクセルフォーマット\"");
    EXPECT_FALSE(qvk::NDxSaveSurfaceToBmp("t.bmp", surface, &desc));
    surface->Release();
  }
}

}  // namespace
