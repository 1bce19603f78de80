// The device's life: reference counts, loss and reset, state defaults,
// present, and refusals of bad calls.
#include "DeviceFixture.h"

namespace {

// Drives a device through its COM interface and checks the HRESULTs, the counts that Release
// answers and the pixels read back. SetUp supplies the window and the Direct3D object; a test that
// needs a device calls MakeDevice itself. TearDown expects the last Release of the device and of
// the Direct3D object to answer 0, so a reference a test leaves behind fails there even when its
// own checks pass. Loss, failing creation and missing support are switched on through
// layer::d3d9control, shared state that the fixture clears before and after each test.
class Device : public DeviceFixture {};

// Release answers the count after its decrement, so the pair gives the count as it stood before
// the call. The caller must hold a reference, or the Release here would be the last one.
ULONG CountOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST_F(Device, ReferenceCountsFollowEveryHolder) {
  MakeDevice();
  EXPECT_EQ(CountOf(d3d_), 2u);  // the device holds the Direct3D object
  EXPECT_EQ(CountOf(device_), 1u);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  EXPECT_EQ(CountOf(texture), 1u);
  EXPECT_EQ(CountOf(device_), 2u);  // a resource holds its device
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  EXPECT_EQ(CountOf(texture), 2u);  // a level counts on its texture
  // Level and texture share one count, so the 1 answered here is the reference still held in
  // texture, not one left on the level.
  EXPECT_EQ(level->Release(), 1u);
  // Bound and released: gone for the program, kept by the binding.
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  EXPECT_EQ(texture->Release(), 0u);
  // A texture kept only by its binding no longer counts on the device. Otherwise device and
  // texture would hold each other and the final Release could not reach 0.
  EXPECT_EQ(CountOf(device_), 1u);
  IDirect3DBaseTexture9* bound = nullptr;
  // GetTexture hands out a reference of its own: the texture's count goes from 0 back to 1, and
  // with it the device's from 1 to 2.
  ASSERT_EQ(device_->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, texture);
  EXPECT_EQ(CountOf(device_), 2u);
  EXPECT_EQ(bound->Release(), 0u);
  // This drops the binding, the last thing keeping the texture, so neither texture nor bound may
  // be used from here on.
  EXPECT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  // The back buffer belongs to the device; a reference to it holds the device.
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  EXPECT_EQ(CountOf(device_), 2u);
  EXPECT_EQ(back->Release(), 0u);
  EXPECT_EQ(CountOf(device_), 1u);
  EXPECT_EQ(layer::d3d9control::LiveDevices(), 1);
  EXPECT_EQ(device_->Release(), 0u);
  // TearDown releases any device_ that is not null, so without this it would release the device a
  // second time.
  device_ = nullptr;
  EXPECT_EQ(layer::d3d9control::LiveDevices(), 0);
}

TEST_F(Device, ResetIsRefusedWhileADefaultPoolResourceLives) {
  MakeDevice();
  IDirect3DTexture9* dynamic = nullptr;
  IDirect3DTexture9* managed = nullptr;
  ASSERT_EQ(
      device_->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic, nullptr),
      D3D_OK);
  // The managed texture stays alive through both resets, which shows that only the default-pool
  // one stands in the way.
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
  // The value differs from the default, D3DBLEND_ONE, so a reset that was refused can be told from
  // one that restored the states.
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // Width, format and depth buffer all differ from those MakeDevice chose, so the checks at the
  // end can see that the new parameters took effect.
  D3DPRESENT_PARAMETERS p = Parameters(32, 16, D3DFMT_R5G6B5, D3DFMT_D16);
  EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
  DWORD value = 0;
  device_->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, DWORD(D3DBLEND_SRCALPHA));  // nothing changed
  EXPECT_EQ(dynamic->Release(), 0u);
  EXPECT_EQ(device_->Reset(&p), D3D_OK);
  device_->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, DWORD(D3DBLEND_ONE));  // states are back to their defaults
  device_->GetRenderState(D3DRS_ZENABLE, &value);
  // The default of this state follows the parameters: D3DFMT_D16 makes Parameters ask for an
  // automatic depth buffer, and with one depth testing starts enabled.
  EXPECT_EQ(value, DWORD(D3DZB_TRUE));
  D3DSURFACE_DESC desc;
  IDirect3DSurface9* back = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  back->GetDesc(&desc);
  back->Release();
  EXPECT_EQ(desc.Width, 32u);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(managed->Release(), 0u);
}

// Walks the states in order: lost, where even Reset is refused; not reset, where only a successful
// Reset helps; then working again.
TEST_F(Device, LostThenNotResetThenResetRestoresTheDevice) {
  MakeDevice();
  layer::d3d9control::LoseDevices();
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
  EXPECT_EQ(device_->Reset(&p), D3DERR_DEVICELOST);
  // Draws on a lost device succeed and draw nothing.
  EXPECT_EQ(Quad(0, 0, 4, 4, 0xFFFFFFFF), D3D_OK);
  layer::d3d9control::EndDeviceLoss();
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Arms one failure: the next Reset answers D3DERR_DEVICELOST but leaves the device waiting for a
  // reset, and the one after it succeeds.
  layer::d3d9control::FailReset(1);
  EXPECT_EQ(device_->Reset(&p), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device_->Reset(&p), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(Device, PresentShowsTheBackBufferAndKeepsIt) {
  MakeDevice(16, 8, D3DFMT_R5G6B5);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Presents again without drawing in between, so the red frame checked below must have survived
  // the first present.
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
  EXPECT_EQ(frame.count, 2);
  ASSERT_EQ(frame.width, 16);
  ASSERT_EQ(frame.height, 8);
  for (uint32_t pixel : frame.pixels) EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);
  // Pixels gives the raw 16-bit value for this format: full red is 31 << 11 = 0xF800, while the
  // presented frame holds it widened to 0xFF0000.
  EXPECT_EQ(Pixels()[0], 0xF800u);  // the back buffer still holds the frame
  // The front buffer as A8R8G8B8 for screenshots.
  IDirect3DSurface9* copy = nullptr;
  ASSERT_EQ(device_->CreateOffscreenPlainSurface(16, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
            D3D_OK);
  ASSERT_EQ(device_->GetFrontBufferData(0, copy), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The 16-bit target has no alpha, so the copy must fill it in as opaque: 0xFF above the red.
  EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFFFF0000u);
  copy->UnlockRect();
  copy->Release();
}

TEST_F(Device, StateBlocksRecordWithoutApplyingUntilAsked) {
  MakeDevice();
  ASSERT_EQ(device_->BeginStateBlock(), D3D_OK);
  device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
  IDirect3DStateBlock9* block = nullptr;
  ASSERT_EQ(device_->EndStateBlock(&block), D3D_OK);
  // Starts at 1 so that the 0 expected below has to come from GetRenderState and not from the
  // initial value.
  DWORD value = 1;
  device_->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 0u);
  ASSERT_EQ(block->Apply(), D3D_OK);
  device_->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 0x80u);
  // A state block is a default-pool resource.
  D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
  EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
  EXPECT_EQ(block->Release(), 0u);
  EXPECT_EQ(device_->Reset(&p), D3D_OK);
}

TEST_F(Device, PureDevicesDoNotAnswerStateReads) {
  MakeDevice(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN,
             D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
  DWORD value = 0;
  EXPECT_EQ(device_->GetRenderState(D3DRS_ZENABLE, &value), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
  // Affects the creation below; the fixture's Clear in TearDown undoes it for later tests.
  layer::d3d9control::SetPureDeviceSupported(false);
  D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
  IDirect3DDevice9* second = nullptr;
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_,
                               D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, &p, &second),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(second, nullptr);
}

TEST_F(Device, BadCallsAreRefusedAndChangeNothing) {
  MakeDevice(16, 16, D3DFMT_X8R8G8B8);
  // This colour is the witness for the whole table: a refused call that still drew or cleared
  // would change some pixel of it.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1, 0);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  IDirect3DTexture9* fixed = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &fixed, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  // On the 4x4 texture, outside ends at column 5, one past the edge, and inverted has its left
  // side 3 beyond its right side 1.
  RECT outside{2, 2, 5, 4}, inverted{3, 3, 1, 4};
  // A white quad over the whole 16x16 target, so a draw that slipped through would show
  // everywhere. Each vertex takes 32 bytes, the stride that the valid parts of the table pass.
  TLVertex quad[4] = {{0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                      {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                      {16, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                      {16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
  // Four vertices allow the indices 0 to 3; only the last index, 4, is out of range.
  const WORD badIndices[6] = {0, 1, 2, 1, 2, 4};
  // The left edge 8 plus the width 9 gives 17, one column more than the target has.
  D3DVIEWPORT9 tooWide{8, 0, 9, 16, 0, 1};
  // The calls capture the locals above by reference and run later, in table order, on the same
  // device. A case that changes state must therefore put it back, or the cases after it would be
  // refused for the wrong reason.
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
  } cases[] = {
      {"texture out pointer",
       [&] {
         return device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr);
       }},
      {"zero-sized texture",
       [&] {
         IDirect3DTexture9* t;
         return device_->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
       }},
      {"lock of a missing level", [&] { return texture->LockRect(1, &locked, nullptr, 0); }},
      {"lock without a result", [&] { return texture->LockRect(0, nullptr, nullptr, 0); }},
      {"lock past the edge", [&] { return texture->LockRect(0, &locked, &outside, 0); }},
      {"inverted lock", [&] { return texture->LockRect(0, &locked, &inverted, 0); }},
      {"unlock without lock", [&] { return texture->UnlockRect(0); }},
      {"lock of a static default-pool texture", [&] { return fixed->LockRect(0, &locked, nullptr, 0); }},
      {"render state 0", [&] { return device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(0), 1); }},
      {"render state 300", [&] { return device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(300), 1); }},
      {"render-state gap", [&] { return device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(10), 1); }},
      {"sampler 16", [&] { return device_->SetSamplerState(16, D3DSAMP_ADDRESSU, 1); }},
      {"stage 8", [&] { return device_->SetTextureStageState(8, D3DTSS_COLOROP, 1); }},
      {"texture stage 16", [&] { return device_->SetTexture(16, texture); }},
      {"viewport past the target", [&] { return device_->SetViewport(&tooWide); }},
      {"null viewport", [&] { return device_->SetViewport(nullptr); }},
      {"Z clear without a Z buffer",
       [&] { return device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0); }},
      {"rectangles missing", [&] { return device_->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1, 0); }},
      {"draw without data", [&] { return device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, nullptr, 32); }},
      {"draw of no primitives", [&] { return device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, quad, 32); }},
      {"point list", [&] { return device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, quad, 32); }},
      {"stride below the format", [&] { return device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 16); }},
      {"index past the vertices",
       [&] {
         return device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, badIndices, D3DFMT_INDEX16, quad,
                                                32);
       }},
      {"draw from no stream", [&] { return device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); }},
      {"draw without a vertex format",
       [&] {
         device_->SetFVF(0);
         HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 32);
         // Restored before returning, so that later draws in the table do not fail merely for lack
         // of a vertex format.
         device_->SetFVF(kTLFvf);
         return hr;
       }},
      {"fog",
       [&] {
         // Setting the state is not what the case checks: the result it returns is that of the
         // draw made while fog is on.
         device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
         HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 32);
         device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
         return hr;
       }},
      {"lit untransformed vertices",
       [&] {
         device_->SetRenderState(D3DRS_LIGHTING, TRUE);
         device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
         // Position and diffuse take 12 + 4 = 16 bytes, so the stride fits the format and the
         // refusal is due to the lit, untransformed vertices.
         HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, quad, 16);
         device_->SetRenderState(D3DRS_LIGHTING, FALSE);
         device_->SetFVF(kTLFvf);
         return hr;
       }},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and c.what names the
  // one that failed.
  for (const Case& c : cases) EXPECT_EQ(c.call(), D3DERR_INVALIDCALL) << c.what;
  for (uint32_t pixel : Pixels()) ASSERT_EQ(pixel & 0xFFFFFF, 0x123456u);
  D3DVIEWPORT9 viewport;
  device_->GetViewport(&viewport);
  // The refused viewport was 9 wide, so 16 shows that it was not stored.
  EXPECT_EQ(viewport.Width, 16u);
  // The texture still locks after the refusals.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // A level takes one lock at a time; the refused second lock leaves the first in place, so the
  // single unlock below succeeds.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  texture->Release();
  fixed->Release();
}

TEST_F(Device, TheAdapterOffersItsFixedModesAndFormats) {
  EXPECT_EQ(d3d_->GetAdapterCount(), 1u);
  UINT modes = d3d_->GetAdapterModeCount(0, D3DFMT_R5G6B5);
  ASSERT_GE(modes, 7u);
  D3DDISPLAYMODE mode;
  bool has800 = false;
  for (UINT i = 0; i < modes; ++i) {
    ASSERT_EQ(d3d_->EnumAdapterModes(0, D3DFMT_R5G6B5, i, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 60u);
    has800 = has800 || (mode.Width == 800 && mode.Height == 600);
  }
  EXPECT_TRUE(has800);
  // Valid mode indices run from 0 to modes - 1, so the count itself is the first one refused.
  EXPECT_EQ(d3d_->EnumAdapterModes(0, D3DFMT_R5G6B5, modes, &mode), D3DERR_INVALIDCALL);
  // A format with alpha is no display format, so it has no modes, though the loop below accepts it
  // for textures.
  EXPECT_EQ(d3d_->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
  for (D3DFORMAT ok : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R5G6B5}) {
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, ok), D3D_OK);
  }
  for (D3DFORMAT no : {D3DFMT_P8, D3DFMT_DXT1, D3DFMT_R8G8B8}) {
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, no),
              D3DERR_NOTAVAILABLE);
  }
  // The same format passes as a plain texture above, so the refusal comes from the render-target
  // usage.
  EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                    D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8),
            D3DERR_NOTAVAILABLE);
  D3DCAPS9 caps;
  ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_FALSE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE);
  EXPECT_TRUE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP);
}

TEST_F(Device, CreationFailsOnDemandAndForUnknownVersions) {
  EXPECT_EQ(Direct3DCreate9(30), nullptr);
  // Arms one failure for creations with hardware vertex processing, which the first CreateDevice
  // below uses up.
  layer::d3d9control::FailCreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, 1);
  D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
  IDirect3DDevice9* device = nullptr;
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
            D3DERR_NOTAVAILABLE);
  // MakeDevice succeeds below with the same software processing on a HAL device, so the reference
  // device type is what is refused here.
  EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
            D3DERR_NOTAVAILABLE);
  // A normal creation still works after the failures. TearDown then expects the Direct3D object's
  // count to reach 0, so the failed attempts must not have kept a reference to it.
  MakeDevice();
}

}  // namespace
