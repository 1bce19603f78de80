// The null reference device: created where no reference rasteriser exists,
// it takes resources, states and draws like the HAL device but renders and
// presents nothing; the Direct3D object's device-type queries refuse it.
#include "DeviceFixture.h"

#include <algorithm>
#include <iterator>

namespace {

// Puts a D3DDEVTYPE_NULLREF device beside the HAL device and checks where the two agree and where
// they part. Queries and device creation go through d3d_, and the other calls go through device_
// once a test has made it. To prove that nothing was painted, the last test first writes a known
// colour into the back buffer through a lock, then clears, draws and presents, and reads the
// pixels back. That test makes both kinds of device in turn in the same device_ pointer, so each
// must be fully released before the next is made.
class NullDevice : public DeviceFixture {
 protected:
  // The default names no depth format, so a test that clears or tests depth has to pass one.
  void MakeNullDevice(D3DFORMAT depth = D3DFMT_UNKNOWN) {
    MakeDevice(16, 16, D3DFMT_X8R8G8B8, depth, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DDEVTYPE_NULLREF);
  }

  // Every pixel of the back buffer set to `colour` through a lock.
  void FillBackBuffer(D3DCOLOR colour) {
    IDirect3DSurface9* back = nullptr;
    // A failing ASSERT_EQ returns from the function it stands in, which is why this helper must
    // return void; the calling test still runs on after it.
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 16; ++y) {
      // Pitch counts bytes and may exceed the 64 bytes of 16 pixels, so the row offset is added to
      // a byte pointer before the cast to 32-bit pixels.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      std::fill_n(row, 16, colour);
    }
    back->UnlockRect();
    // GetBackBuffer hands out a reference. Keeping it would stand in the way of the count of 0
    // that DrawsClearsAndPresentsNothing expects when it releases the device.
    back->Release();
  }
};

TEST_F(NullDevice, TheDirect3DObjectsDeviceTypeQueriesRefuseIt) {
  D3DCAPS9 caps;
  DWORD levels = 0;
  const D3DDEVTYPE kNull = D3DDEVTYPE_NULLREF;
  const D3DFORMAT kX = D3DFMT_X8R8G8B8;
  // All five queries run while the array is filled. The index in a failure message names the query
  // by its place here: 0 is GetDeviceCaps, 4 is CheckDepthStencilMatch.
  const HRESULT results[] = {
      d3d_->GetDeviceCaps(0, kNull, &caps),
      d3d_->CheckDeviceType(0, kNull, kX, kX, TRUE),
      d3d_->CheckDeviceFormat(0, kNull, kX, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
      d3d_->CheckDeviceMultiSampleType(0, kNull, kX, TRUE, D3DMULTISAMPLE_NONE, &levels),
      d3d_->CheckDepthStencilMatch(0, kNull, kX, kX, D3DFMT_D16),
  };
  // Any failure code passes; the test does not fix which one a query answers.
  for (size_t i = 0; i < std::size(results); ++i) EXPECT_TRUE(FAILED(results[i])) << "query " << i;
  // The same queries for the HAL device succeed.
  EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  // Only the device type differs from query 1 above, so that refusal comes from the type and not
  // from the formats or the windowed flag.
  EXPECT_EQ(d3d_->CheckDeviceType(0, D3DDEVTYPE_HAL, kX, kX, TRUE), D3D_OK);
}

TEST_F(NullDevice, ItsCapsMarkItAsANullReferenceDevice) {
  MakeNullDevice();
  D3DCAPS9 caps;
  ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_NULLREF);
  EXPECT_TRUE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE);
  // Resources are those of the HAL device.
  D3DCAPS9 hal;
  // The HAL caps can come from the Direct3D object, while the null device's had to come from the
  // device itself, because the object refuses that type.
  ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &hal), D3D_OK);
  EXPECT_EQ(caps.MaxTextureWidth, hal.MaxTextureWidth);
  EXPECT_EQ(caps.TextureCaps, hal.TextureCaps);
  // With the marker bit masked off, the rest must equal the HAL caps exactly. This also fails if
  // the HAL device ever reports the marker bit, since the left side can no longer contain it.
  EXPECT_EQ(caps.PrimitiveMiscCaps & ~DWORD(D3DPMISCCAPS_NULLREFERENCE), hal.PrimitiveMiscCaps);
}

TEST_F(NullDevice, CreationAsksForTheSameParametersAsTheHalDevice) {
  D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
  IDirect3DDevice9* device = nullptr;
  // Behaviour flags of 0 name no kind of vertex processing, and Direct3D 9 requires one.
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_NULLREF, window_, 0, &p, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(
      d3d_->CreateDevice(1, D3DDEVTYPE_NULLREF, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
      D3DERR_INVALIDCALL);
  p.BackBufferFormat = D3DFMT_A4R4G4B4;
  EXPECT_EQ(
      d3d_->CreateDevice(0, D3DDEVTYPE_NULLREF, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
      D3DERR_INVALIDCALL);
  // The pointer began as null, so this shows that none of the three refused calls wrote a device
  // to it.
  EXPECT_EQ(device, nullptr);
  // No reference rasteriser stands behind it.
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  // The valid back buffer format is restored first, so the different error code here is due to the
  // device type alone.
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
            D3DERR_NOTAVAILABLE);
}

TEST_F(NullDevice, TakesResourcesStatesAndCallsAsTheHalDeviceDoes) {
  // D16 holds depth but no stencil bits, which lets the table below clear depth with success and
  // have a stencil clear refused.
  MakeNullDevice(D3DFMT_D16);
  IDirect3DTexture9* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF336699u));
  ASSERT_NE(texture, nullptr);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<const uint32_t*>(locked.pBits), 0xFF336699u);  // the content is kept
  texture->UnlockRect(0);
  IDirect3DVertexBuffer9* vertices = nullptr;
  // Four vertices are just enough for a strip of two triangles from vertex 0. The same strip from
  // vertex 1 would need a fifth, which is the refused draw below.
  ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(TLVertex), 0, kTLFvf, D3DPOOL_MANAGED, &vertices, nullptr),
            D3D_OK);
  IDirect3DIndexBuffer9* indices = nullptr;
  DWORD value = 0;
  const TLVertex tri[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                           {16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 1, 0},
                           {0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 1}};
  // Index 7 lies outside the three vertices that the indexed draw declares.
  const WORD badIndices[3] = {0, 1, 7};
  struct Call {
    const char* what;
    HRESULT result;
    HRESULT expected;
  };
  // A braced list is evaluated in order, so these calls run from top to bottom on one device and
  // later rows depend on earlier ones: the second BeginScene is refused because the first
  // succeeded, and the last Present succeeds because EndScene ran before it.
  const Call calls[] = {
      {"set a render state", device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK},
      {"read it back", device_->GetRenderState(D3DRS_SRCBLEND, &value), D3D_OK},
      {"bind the texture", device_->SetTexture(0, texture), D3D_OK},
      {"bind the stream", device_->SetStreamSource(0, vertices, 0, sizeof(TLVertex)), D3D_OK},
      {"an index buffer of a bad format",
       device_->CreateIndexBuffer(6, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &indices, nullptr),
       D3DERR_INVALIDCALL},
      {"begin the scene", device_->BeginScene(), D3D_OK},
      {"begin it again", device_->BeginScene(), D3DERR_INVALIDCALL},
      {"clear target and depth", device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0),
       D3D_OK},
      {"clear a stencil it lacks", device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0), D3DERR_INVALIDCALL},
      {"clear rects it is not given", device_->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1, 0),
       D3DERR_INVALIDCALL},
      // Drawing from memory unbinds the stream: the stream first.
      {"draw the stream", device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK},
      {"draw past the stream", device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL},
      {"draw from memory", device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(TLVertex)), D3D_OK},
      {"draw from no memory", device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, sizeof(TLVertex)),
       D3DERR_INVALIDCALL},
      {"draw an index past the vertices",
       device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, badIndices, D3DFMT_INDEX16, tri,
                                       sizeof(TLVertex)),
       D3DERR_INVALIDCALL},
      {"present inside the scene", device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL},
      {"end the scene", device_->EndScene(), D3D_OK},
      {"present", device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK},
  };
  // The calls are already made by now; the loop only compares, so one wrong result does not hide
  // the others.
  for (const Call& call : calls) EXPECT_EQ(call.result, call.expected) << call.what;
  EXPECT_EQ(value, DWORD(D3DBLEND_SRCALPHA));
  EXPECT_EQ(indices, nullptr);
  device_->SetTexture(0, nullptr);
  device_->SetStreamSource(0, nullptr, 0, 0);
  vertices->Release();
  texture->Release();
}

// The same clear, draw and present on each device: the HAL device paints and
// presents, the null reference device leaves its back buffer and the window
// as they were.
TEST_F(NullDevice, DrawsClearsAndPresentsNothing) {
  const struct {
    D3DDEVTYPE type;
    bool renders;
  } kDevices[] = {{D3DDEVTYPE_HAL, true}, {D3DDEVTYPE_NULLREF, false}};
  constexpr D3DCOLOR kBefore = 0xFF102030u, kCleared = 0xFF0000FFu, kQuad = 0xFFFF0000u;
  for (const auto& kind : kDevices) {
    // The count belongs to the window and carries over from the first device to the second, so
    // only the difference is checked.
    const int presented = layer::headless::LastPresentedFrame(window_).count;
    MakeDevice(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, D3DCREATE_SOFTWARE_VERTEXPROCESSING, kind.type);
    FillBackBuffer(kBefore);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kCleared, 1, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(Quad(0, 0, 8, 16, kQuad), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The read comes after the present, so the check relies on the back buffer keeping its content
    // through it.
    const std::vector<uint32_t> pixels = Pixels();
    const int newFrames = layer::headless::LastPresentedFrame(window_).count - presented;
    // The left half from the quad, the right half from the clear; X8 reads back as opaque.
    const uint32_t left = kind.renders ? kQuad : kBefore, right = kind.renders ? kCleared : kBefore;
    int wrong = 0;
    // i % 16 is the column: i = 20 is row 1, column 4, in the left half. The top byte of an X8
    // pixel holds no colour, so it is set before comparing.
    for (int i = 0; i < 256; ++i) wrong += (pixels[i] | 0xFF000000u) != (i % 16 < 8 ? left : right);
    EXPECT_EQ(wrong, 0) << "device type " << kind.type;
    EXPECT_EQ(newFrames, kind.renders ? 1 : 0) << "device type " << kind.type;
    // A count of 0 shows that no reference is left, and the cleared pointer keeps the released
    // device from being used again.
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

}  // namespace
