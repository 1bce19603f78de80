// D3DX fonts: what they keep of their description and of their device.
#include <d3dx9core.h>

#include "../d3d9/DeviceFixture.h"

#include <cstring>
#include <string>

namespace {

using FontTest = DeviceFixture;

// Creates D3DX fonts on the fixture's device and checks their description, reference counts and
// refusals. The helper here reads a device's count by adding a reference and returning what
// Release reports, which leaves the count as it was. The lifetime test takes that number before
// the font exists, while it lives and after its last release.
ULONG CountOf(IDirect3DDevice9* device) {
  device->AddRef();
  return device->Release();
}

TEST_F(FontTest, AFontKeepsItsDescriptionAndHoldsItsDeviceUntilReleased) {
  MakeDevice();
  const ULONG alone = CountOf(device_);
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateFontA(device_, -12, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &font),
            D3D_OK);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(CountOf(device_), alone + 1);
  D3DXFONT_DESCA desc{};
  ASSERT_EQ(font->GetDescA(&desc), D3D_OK);
  EXPECT_EQ(desc.Height, -12);
  EXPECT_EQ(desc.Weight, 700u);
  EXPECT_FALSE(desc.Italic);
  EXPECT_EQ(desc.CharSet, DEFAULT_CHARSET);
  EXPECT_STREQ(desc.FaceName, "Arial");
  IDirect3DDevice9* back = nullptr;
  ASSERT_EQ(font->GetDevice(&back), D3D_OK);
  EXPECT_EQ(back, device_);
  // GetDevice added a reference, which would otherwise upset the final count.
  back->Release();
  EXPECT_EQ(font->OnLostDevice(), D3D_OK);
  EXPECT_EQ(font->OnResetDevice(), D3D_OK);
  void* same = nullptr;
  EXPECT_EQ(font->QueryInterface(IID_ID3DXFont, &same), S_OK);
  EXPECT_EQ(same, font);
  // QueryInterface added a second reference, so the font takes two releases to go.
  EXPECT_EQ(font->Release(), 1u);
  EXPECT_EQ(font->Release(), 0u);
  EXPECT_EQ(CountOf(device_), alone);
}

TEST_F(FontTest, BadArgumentsAreRefusedWithNothingMade) {
  MakeDevice();
  // Starts as a non-null dummy, so the null seen after the refusal must have been written by the
  // call.
  ID3DXFont* font = reinterpret_cast<ID3DXFont*>(0x1);
  EXPECT_EQ(D3DXCreateFontA(nullptr, -12, 0, 400, 0, FALSE, 0, 0, 0, 0, "Arial", &font), D3DERR_INVALIDCALL);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(D3DXCreateFontA(device_, -12, 0, 400, 0, FALSE, 0, 0, 0, 0, "Arial", nullptr),
            D3DERR_INVALIDCALL);
  // A face name longer than a description holds is cut, never overrun.
  const std::string longName(100, 'x');
  ASSERT_EQ(D3DXCreateFontA(device_, -12, 0, 400, 0, FALSE, 0, 0, 0, 0, longName.c_str(), &font), D3D_OK);
  D3DXFONT_DESCA desc{};
  font->GetDescA(&desc);
  // LF_FACESIZE is 32, which leaves 31 characters and the terminator.
  EXPECT_EQ(std::strlen(desc.FaceName), static_cast<size_t>(LF_FACESIZE - 1));
  EXPECT_EQ(font->GetDescA(nullptr), D3DERR_INVALIDCALL);
  font->Release();
}

}  // namespace
