// The immediate 2D primitives and GDI bitmaps in textures, drawn by the
// software device.
#include "../../platform/d3d9/DeviceFixture.h"
#include "AssertRecorder.h"

#include <DX9_NDxBitmapTexture.h>
#include <DX9_NDxDraw.h>
#include <Sys_CustomAssert.h>

#include <cstring>

namespace {

// Each test runs on a fresh 32x32 device. SetUp initialises the draw module before it makes that
// device, and an assertion that fails there ends SetUp and skips the test body. TearDown closes
// the draw module first, while the base class still has its device.
class Draw2D : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    qvk::NSetAssertOptions(11);
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    MakeDevice(32, 32);
  }
  void TearDown() override {
    qvk::NDxDrawTerm();
    DeviceFixture::TearDown();
  }
  // Counts pixels with any colour. The top byte is masked off, because it is not colour and may be
  // set on a cleared target.
  int Lit(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += (p & 0xFFFFFF) != 0;
    return n;
  }
};

// The accepted depths are above 0 and up to 1, with 1 included. A depth outside that range still
// returns S_OK, so only the pixels tell whether anything was drawn.
TEST_F(Draw2D, FillRectDrawsOnlyForDepthsInZeroToOne) {
  for (auto [z, drawn] :
       {std::pair{0.0f, false}, std::pair{1.5f, false}, std::pair{1.0f, true}, std::pair{0.5f, true}}) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    EXPECT_EQ(qvk::NDxFillRect(device_, 2, 3, z, 5, 4, 0xFFFFFFFF), S_OK);
    std::vector<uint32_t> pixels = Pixels();
    // The rectangle is 5 wide and 4 high, so 20 pixels are lit when it is drawn.
    EXPECT_EQ(Lit(pixels), drawn ? 20 : 0) << z;
    EXPECT_EQ(pixels[3 * 32 + 2] & 0xFFFFFF, drawn ? 0xFFFFFFu : 0u);
  }
  // Right and bottom are exclusive: 4 to 8 by 4 to 6 gives 4 * 2 = 8 pixels.
  RECT rect{4, 4, 8, 6};
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  EXPECT_EQ(qvk::NDxFillRectR(device_, &rect, 1.0f, 0xFFFFFFFF), S_OK);
  EXPECT_EQ(Lit(Pixels()), 8);
  // The expected assertion is announced before the call that raises it. A null rectangle is
  // reported and returns E_FAIL.
  testsupport::ExpectAssert("prc != 0");
  EXPECT_EQ(qvk::NDxFillRectR(device_, nullptr, 1.0f, 0xFFFFFFFF), E_FAIL);
}

// Under the device's default last-pixel state each side ends on the next
// side's first pixel, so the corners are drawn twice.
TEST_F(Draw2D, FrameRectOutlinesTenToNineteen) {
  CountDraws();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  RECT rect{10, 10, 20, 20};
  // A draw adds 0x010101 to what is there, so the value read back counts the draws: 1 along a
  // side, 2 at a corner.
  ASSERT_EQ(qvk::NDxFrameRect(device_, &rect, 1.0f, 0x00010101), S_OK);
  std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The rectangle ends at 20 exclusive, so the far sides lie on 19.
      bool outline = x >= 10 && x <= 19 && y >= 10 && y <= 19 && (x == 10 || x == 19 || y == 10 || y == 19);
      bool corner = (x == 10 || x == 19) && (y == 10 || y == 19);
      EXPECT_EQ(pixels[y * 32 + x] & 0xFFFFFF, !outline ? 0u
                                               : corner ? 0x020202u
                                                        : 0x010101u)
          << x << "," << y;
    }
  }
}

TEST_F(Draw2D, TexRectPxCopiesTheSourceRectangleOneToOne) {
  std::vector<uint32_t> texels(64 * 64);
  // The unsigned product wraps, and the shift leaves 24 colour bits below the opaque alpha; i = 1
  // gives 0xFF9E3779. Neighbouring texels differ, so a copy that is off by one pixel fails.
  for (int i = 0; i < 64 * 64; ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  IDirect3DTexture9* texture = MakeTexture(64, 64, texels);
  device_->SetTexture(0, texture);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  // u and v run 0..0.5; positions are cut and moved by -0.5, so texels land 1:1.
  ASSERT_EQ(qvk::NDxDrawTexRectPx(device_, 0.7f, 0.2f, 1.0f, 32, 32, 0, 0, 32, 32, 64, 64, 0xFFFFFFFF, 0, 0),
            S_OK);
  std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 32; ++y) {
    // The target has 32 pixels to a row and the texture 64, hence the two different strides.
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(pixels[y * 32 + x] & 0xFFFFFF, texels[y * 64 + x] & 0xFFFFFF) << x << "," << y;
  }
  texture->Release();
}

// Corners run top-left, top-right, bottom-right, bottom-left. Bit 1 swaps left and right, and bit
// 2 swaps top and bottom. Bit 4 gives a corner the coordinates of the one before it, bit 8 those
// of the one after it. With both set, as in 12, the result is that of 4 alone.
TEST_F(Draw2D, QuadUVFollowTheOrientationBits) {
  const float L = 0.1f, T = 0.2f, R = 0.3f, B = 0.4f;
  struct Case {
    uint8_t orientation;
    float uv[8];
  } cases[] = {
      {0, {L, T, R, T, R, B, L, B}}, {1, {R, T, L, T, L, B, R, B}}, {2, {L, B, R, B, R, T, L, T}},
      {4, {L, B, L, T, R, T, R, B}}, {8, {R, T, R, B, L, B, L, T}}, {12, {L, B, L, T, R, T, R, B}},
  };
  for (const Case& c : cases) {
    float out[8];
    qvk::NDxMakeQuadUV(out, L, T, R, B, c.orientation);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], c.uv[i]) << int(c.orientation) << " " << i;
  }
}

// While the loss lasts the draw returns D3DERR_DEVICELOST. Once it ends the device still needs a
// Reset, which this test does not do, so the code changes to D3DERR_DEVICENOTRESET.
TEST_F(Draw2D, DrawWrappersReturnTheLossAndDrawNothing) {
  layer::d3d9control::LoseDevices();
  EXPECT_EQ(qvk::NDxFillRect(device_, 0, 0, 1.0f, 4, 4, 0xFFFFFFFF), D3DERR_DEVICELOST);
  layer::d3d9control::EndDeviceLoss();
  EXPECT_EQ(qvk::NDxFillRect(device_, 0, 0, 1.0f, 4, 4, 0xFFFFFFFF), D3DERR_DEVICENOTRESET);
}

// A 24-bit bitmap whose rows (top first) hold the given RGB pixels.
HBITMAP Bitmap24(int width, int height, const std::vector<COLORREF>& topDown) {
  // The caller owns the bitmap and deletes it.
  HBITMAP bitmap = qvk::NDxCreateDIBSection24(width, height);
  BITMAP record{};
  GetObjectA(bitmap, sizeof(record), &record);
  for (int y = 0; y < height; ++y) {
    // The bitmap's rows are stored bottom up. In a 2x2 bitmap with 8-byte rows, the top row starts
    // at byte 8.
    auto* row = static_cast<uint8_t*>(record.bmBits) + (height - 1 - y) * record.bmWidthBytes;
    for (int x = 0; x < width; ++x) {
      COLORREF c = topDown[y * width + x];
      // COLORREF holds blue in its high byte and the bitmap stores blue first, so 0x00203040
      // becomes the bytes 20, 30, 40.
      row[x * 3] = static_cast<uint8_t>(c >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c);
    }
  }
  return bitmap;
}

TEST_F(Draw2D, BitmapsCopyIntoTexturesWithTheColourKey) {
  constexpr COLORREF kMagenta = 0x00FF00FF;  // RGB(255, 0, 255)
  HBITMAP bitmap = Bitmap24(2, 2, {kMagenta, 0x00203040, 0x00FFFFFF, 0x00000000});
  ASSERT_NE(bitmap, nullptr);
  BITMAP record{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof(record), &record), int(sizeof(record)));
  EXPECT_EQ(record.bmWidthBytes, 8);  // rows padded to 4 bytes
  struct Case {
    D3DFORMAT format;
    // A pixel of the key colour keeps its colour and gets alpha 0, and the others become opaque.
    // COLORREF 0x00203040 is red 40, green 30, blue 20, which gives 0xFF403020 in 32 bits and
    // 0xF432 in four bits a channel. R5G6B5 has no alpha, so its keyed pixel stays plain magenta.
    uint32_t expected[4];  // top-left, top-right, bottom-left, bottom-right
  } cases[] = {
      {D3DFMT_A8R8G8B8, {0x00FF00FF, 0xFF403020, 0xFFFFFFFF, 0xFF000000}},
      {D3DFMT_R5G6B5, {0xF81F, (0x40 >> 3) << 11 | (0x30 >> 2) << 5 | (0x20 >> 3), 0xFFFF, 0x0000}},
      {D3DFMT_A4R4G4B4, {0x0F0F, 0xF432, 0xFFFF, 0xF000}},
  };
  for (const Case& c : cases) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(qvk::NDxCopyBitmapToTexture(texture, bitmap, kMagenta, nullptr), S_OK);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    const int bytes = c.format == D3DFMT_A8R8G8B8 ? 4 : 2;
    for (int i = 0; i < 4; ++i) {
      // A 16-bit format fills just the low two bytes, so the rest has to start at zero.
      uint32_t value = 0;
      std::memcpy(&value, static_cast<uint8_t*>(locked.pBits) + (i / 2) * locked.Pitch + (i % 2) * bytes,
                  bytes);
      EXPECT_EQ(value, c.expected[i]) << "format " << c.format << " pixel " << i;
    }
    texture->UnlockRect(0);
    texture->Release();
  }
  DeleteObject(bitmap);
}

TEST_F(Draw2D, BitmapCopiesRefuseWhatDoesNotFitAndStayInsideTheBitmap) {
  HBITMAP small = Bitmap24(2, 2, {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF});
  HBITMAP large = qvk::NDxCreateDIBSection24(8, 2);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  // The bitmap is 8 wide and the texture 4, so the copy is refused.
  EXPECT_EQ(qvk::NDxCopyBitmapToTexture(texture, large, 0, nullptr), E_FAIL);
  // A rectangle larger than the bitmap copies only the bitmap's pixels.
  RECT whole{0, 0, 4, 4};
  ASSERT_EQ(qvk::NDxCopyBitmapToTexture(texture, small, 0, &whole), S_OK);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  const auto* row3 =
      reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.pBits) + 3 * locked.Pitch);
  // Pixel (3, 3) lies outside the 2x2 bitmap and reads 0, although the rectangle covers it.
  EXPECT_EQ(row3[3], 0u);
  EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFFFFFFFFu);
  texture->UnlockRect(0);
  BITMAPINFO info{};
  // A 32-bit bitmap is refused even though its 2x2 size would fit.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP deep = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  EXPECT_EQ(qvk::NDxCopyBitmapToTexture(texture, deep, 0, nullptr), E_FAIL);
  for (HBITMAP b : {small, large, deep}) EXPECT_TRUE(DeleteObject(b));
  texture->Release();
}

}  // namespace
