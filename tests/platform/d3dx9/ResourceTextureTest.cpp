// Textures from a module's bitmap resources: the two-colour bitmap read as a
// 1-bit bitmap file (palette, image information), converted and keyed as a
// file would be; a missing or damaged resource is refused.
#include <d3dx9image.h>
#include <layer/resources.h>

#include "../d3d9/DeviceFixture.h"

#include <vector>

namespace {

// 10 x 2: row 0 is 1011 0000 01 (bits past the width ignored), row 1 is all ink.
constexpr uint8_t kBits[] = {0xB0, 0x7F, 0xFF, 0xC0};
// Each 10-pixel row takes two bytes, so two rows need four. This array has three and ends halfway
// through row 1.
constexpr uint8_t kShort[] = {0xB0, 0x40, 0xFF};
// The fields are id, width, height, bits and the two colours for a 0 bit and a 1 bit. Bitmap 9 is
// 2 x 1 and so reads just the top two bits of the first byte, 0xB0.
const layer::BitmapResource kBitmaps[] = {
    {7, 10, 2, kBits, {0x000000, 0xFFFFFF}},
    {8, 10, 2, kShort, {0x000000, 0xFFFFFF}},
    {9, 2, 1, kBits, {0x102030, 0x405060}},
};
const layer::ResourceTable kTable = {{}, {}, {}, {}, {}, kBitmaps};

class ResourceTextureTest : public DeviceFixture {
 protected:
  // The table is registered under a null module, while Make asks through
  // GetModuleHandleA(nullptr). The tests rely on both meaning the same module.
  void SetUp() override {
    DeviceFixture::SetUp();
    MakeDevice(8, 4, D3DFMT_X8R8G8B8);
    layer::RegisterResources(nullptr, &kTable);
  }
  // Clears the registration, so that a later test does not find these bitmaps.
  void TearDown() override {
    layer::RegisterResources(nullptr, nullptr);
    DeviceFixture::TearDown();
  }
  // With D3DX_FILTER_NONE the pixels are copied, not stretched, when the default size is larger
  // than the image. That lets the tests compare texels with the source bits one by one.
  HRESULT Make(LPCSTR name, D3DFORMAT format, D3DCOLOR key, IDirect3DTexture9** texture,
               D3DXIMAGE_INFO* info = nullptr) {
    return D3DXCreateTextureFromResourceExA(device_, GetModuleHandleA(nullptr), name, D3DX_DEFAULT, D3DX_DEFAULT,
                                            1, 0, format, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                            key, info, nullptr, texture);
  }
  // Copies level 0 row by row, because Pitch may be larger than the width in bytes. Texel must be
  // as large as one texel of the texture's format.
  template <class Texel>
  static std::vector<Texel> Texels(IDirect3DTexture9* texture) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<Texel> out;
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = reinterpret_cast<const Texel*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
      out.insert(out.end(), row, row + desc.Width);
    }
    texture->UnlockRect(0);
    return out;
  }
};

// The key matches palette colour 0 with full alpha, so 0 bits become 0x0000, while white ink keeps
// its alpha bit and becomes 0xFFFF.
TEST_F(ResourceTextureTest, ABitmapKeyedOnOpaqueBlackGivesInkAndClearTexels) {
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Make(MAKEINTRESOURCEA(7), D3DFMT_A1R5G5B5, D3DCOLOR_ARGB(255, 0, 0, 0), &texture, &info), D3D_OK);
  EXPECT_EQ(info.Width, 10u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.Format, D3DFMT_P8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_A1R5G5B5);
  ASSERT_EQ(desc.Width, 16u) << "the default size rounds up to a power of two";
  const uint16_t I = 0xFFFF, o = 0x0000;
  const std::vector<uint16_t> texels = Texels<uint16_t>(texture);
  EXPECT_EQ(std::vector<uint16_t>(texels.begin(), texels.begin() + 10),
            (std::vector<uint16_t>{I, o, I, I, o, o, o, o, o, I}));
  // The second row starts at texel 16, the texture's width, not at 10, the bitmap's.
  EXPECT_EQ(std::vector<uint16_t>(texels.begin() + 16, texels.begin() + 26), std::vector<uint16_t>(10, I));
  texture->Release();
}

// A key of 0 turns keying off. The bits 1 and 0 pick the second colour, then the first, both with
// alpha 0xFF.
TEST_F(ResourceTextureTest, ThePaletteColoursTheTwoKindsOfBit) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(Make(MAKEINTRESOURCEA(9), D3DFMT_A8R8G8B8, 0, &texture), D3D_OK);
  EXPECT_EQ(Texels<uint32_t>(texture), (std::vector<uint32_t>{0xFF405060, 0xFF102030}));
  texture->Release();
}

TEST_F(ResourceTextureTest, MissingShortAndNamedResourcesAreRefused) {
  for (LPCSTR name : {static_cast<LPCSTR>(MAKEINTRESOURCEA(99)), static_cast<LPCSTR>(MAKEINTRESOURCEA(8)), "FONT"}) {
    // A non-null start value shows that the failing call itself clears the pointer.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(Make(name, D3DFMT_A1R5G5B5, 0, &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
  }
  // Bitmap 7 loads in the first test, so the failure here comes from the table being gone.
  layer::RegisterResources(nullptr, nullptr);
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(Make(MAKEINTRESOURCEA(7), D3DFMT_A1R5G5B5, 0, &texture), D3DXERR_INVALIDDATA) << "no table";
}

}  // namespace
