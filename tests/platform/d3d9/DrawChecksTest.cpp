// What a draw checks before it draws, asked again after every change that
// could alter the answer: each state the rasteriser refuses, the vertex
// format and the vertices' bounds, on the HAL device and the null device.
#include "DeviceFixture.h"

#include <string>

namespace {

constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_NULLREF};

class DrawChecks : public DeviceFixture {
 protected:
  void MakeDeviceOf(D3DDEVTYPE type) {
    MakeDevice(16, 16, D3DFMT_X8R8G8B8, D3DFMT_D16, D3DCREATE_SOFTWARE_VERTEXPROCESSING, type);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  void DropDevice() {
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
  HRESULT Draw() { return Quad(0, 0, 16, 16, 0xFF808080u); }
};

// A change the rasteriser refuses, made after an accepted draw, and how to
// take it back. `before` sets up states that alone leave the draw accepted.
struct StateChange {
  const char* what;
  std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> before, refuse, undo;
};

std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> Render(D3DRENDERSTATETYPE state, DWORD value) {
  return [=](IDirect3DDevice9* d, IDirect3DTexture9*) { d->SetRenderState(state, value); };
}
std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> Stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                                 DWORD value) {
  return [=](IDirect3DDevice9* d, IDirect3DTexture9*) { d->SetTextureStageState(stage, type, value); };
}
std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> Sampler(D3DSAMPLERSTATETYPE type, DWORD value) {
  return [=](IDirect3DDevice9* d, IDirect3DTexture9*) { d->SetSamplerState(0, type, value); };
}
std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> Bind(bool bound) {
  return [=](IDirect3DDevice9* d, IDirect3DTexture9* t) { d->SetTexture(0, bound ? t : nullptr); };
}
const std::function<void(IDirect3DDevice9*, IDirect3DTexture9*)> kNothing = [](IDirect3DDevice9*,
                                                                               IDirect3DTexture9*) {};

// A recorded block that turns fog on, applied.
void ApplyFogBlock(IDirect3DDevice9* d, IDirect3DTexture9*) {
  IDirect3DStateBlock9* block = nullptr;
  d->BeginStateBlock();
  d->SetRenderState(D3DRS_FOGENABLE, TRUE);
  d->EndStateBlock(&block);
  block->Apply();
  block->Release();
}

const StateChange kChanges[] = {
    {"fill mode", kNothing, Render(D3DRS_FILLMODE, D3DFILL_WIREFRAME), Render(D3DRS_FILLMODE, D3DFILL_SOLID)},
    {"fog", kNothing, Render(D3DRS_FOGENABLE, TRUE), Render(D3DRS_FOGENABLE, FALSE)},
    {"stencil", kNothing, Render(D3DRS_STENCILENABLE, TRUE), Render(D3DRS_STENCILENABLE, FALSE)},
    {"clip plane", kNothing, Render(D3DRS_CLIPPLANEENABLE, 1), Render(D3DRS_CLIPPLANEENABLE, 0)},
    {"W buffer", kNothing, Render(D3DRS_ZENABLE, D3DZB_USEW), Render(D3DRS_ZENABLE, D3DZB_TRUE)},
    {"separate alpha", kNothing, Render(D3DRS_SEPARATEALPHABLENDENABLE, TRUE),
     Render(D3DRS_SEPARATEALPHABLENDENABLE, FALSE)},
    // A bad blend counts only while blending is on.
    {"blending on", Render(D3DRS_BLENDOP, 0), Render(D3DRS_ALPHABLENDENABLE, TRUE),
     Render(D3DRS_ALPHABLENDENABLE, FALSE)},
    {"blend operation", Render(D3DRS_ALPHABLENDENABLE, TRUE), Render(D3DRS_BLENDOP, D3DBLENDOP_MAX + 1),
     Render(D3DRS_BLENDOP, D3DBLENDOP_ADD)},
    {"source blend", Render(D3DRS_ALPHABLENDENABLE, TRUE), Render(D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR + 1),
     Render(D3DRS_SRCBLEND, D3DBLEND_ONE)},
    {"destination blend", Render(D3DRS_ALPHABLENDENABLE, TRUE), Render(D3DRS_DESTBLEND, 0),
     Render(D3DRS_DESTBLEND, D3DBLEND_ZERO)},
    {"alpha function", kNothing, Render(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS + 1),
     Render(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS)},
    {"Z function", kNothing, Render(D3DRS_ZFUNC, 0), Render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL)},
    {"cull mode", kNothing, Render(D3DRS_CULLMODE, D3DCULL_CCW + 1), Render(D3DRS_CULLMODE, D3DCULL_NONE)},
    {"stage 1", kNothing, Stage(1, D3DTSS_COLOROP, D3DTOP_MODULATE),
     Stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE)},
    {"coordinate index", kNothing, Stage(0, D3DTSS_TEXCOORDINDEX, 1), Stage(0, D3DTSS_TEXCOORDINDEX, 0)},
    {"coordinate transform", kNothing, Stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2 /* two coordinates */),
     Stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE)},
    {"colour operation", kNothing, Stage(0, D3DTSS_COLOROP, D3DTOP_ADD),
     Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE)},
    {"colour argument", kNothing, Stage(0, D3DTSS_COLORARG1, 0x40),
     Stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE)},
    // The alpha operation counts only while the colour operation is on.
    {"colour operation on",
     [](IDirect3DDevice9* d, IDirect3DTexture9*) {
       d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
       d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_ADD);
     },
     Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2), Stage(0, D3DTSS_COLOROP, D3DTOP_DISABLE)},
    {"alpha operation", kNothing, Stage(0, D3DTSS_ALPHAOP, D3DTOP_ADD),
     Stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1)},
    {"alpha argument", kNothing, Stage(0, D3DTSS_ALPHAARG2, D3DTA_SPECULAR + 1),
     Stage(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT)},
    // Sampler states count only while a texture is bound.
    {"binding a texture", Sampler(D3DSAMP_ADDRESSU, 0), Bind(true), Bind(false)},
    {"address mode", Bind(true), Sampler(D3DSAMP_ADDRESSV, D3DTADDRESS_MIRRORONCE + 1),
     Sampler(D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP)},
    {"filter", Bind(true), Sampler(D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC),
     Sampler(D3DSAMP_MINFILTER, D3DTEXF_POINT)},
    {"state block", kNothing, ApplyFogBlock, Render(D3DRS_FOGENABLE, FALSE)},
};

TEST_F(DrawChecks, AChangeAfterAnAcceptedDrawIsCheckedByTheNextDraw) {
  for (D3DDEVTYPE type : kDeviceTypes) {
    for (const StateChange& change : kChanges) {
      SCOPED_TRACE(std::string(change.what) + " on device type " + std::to_string(type));
      MakeDeviceOf(type);
      IDirect3DTexture9* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
      change.before(device_, texture);
      EXPECT_EQ(Draw(), D3D_OK);
      change.refuse(device_, texture);
      EXPECT_EQ(Draw(), D3DERR_INVALIDCALL);
      EXPECT_EQ(Draw(), D3DERR_INVALIDCALL);  // a refusal is not taken for an acceptance
      change.undo(device_, texture);
      EXPECT_EQ(Draw(), D3D_OK);
      device_->SetTexture(0, nullptr);
      texture->Release();
      DropDevice();
    }
  }
}

// The format is read at each draw: its size against the stride, whether it
// is transformed (lighting is refused for untransformed vertices), and
// where it puts what the rasteriser reads.
TEST_F(DrawChecks, EachDrawTakesTheVertexFormatItFinds) {
  const struct {
    const char* what;
    DWORD fvf;
    BOOL lighting;
    HRESULT expected;
  } kSteps[] = {
      {"the vertex format", kTLFvf, TRUE, D3D_OK},
      {"a second set of coordinates past the stride", (kTLFvf & ~D3DFVF_TEXCOUNT_MASK) | D3DFVF_TEX2, TRUE,
       D3DERR_INVALIDCALL},
      {"no position", 0, TRUE, D3DERR_INVALIDCALL},
      {"untransformed and unlit", D3DFVF_XYZ | D3DFVF_DIFFUSE, FALSE, D3D_OK},
      {"untransformed and lit", D3DFVF_XYZ | D3DFVF_DIFFUSE, TRUE, D3DERR_INVALIDCALL},
      {"the vertex format again", kTLFvf, TRUE, D3D_OK},
  };
  for (D3DDEVTYPE type : kDeviceTypes) {
    MakeDeviceOf(type);
    for (const auto& step : kSteps) {
      SCOPED_TRACE(std::string(step.what) + " on device type " + std::to_string(type));
      device_->SetFVF(step.fvf);
      device_->SetRenderState(D3DRS_LIGHTING, step.lighting);
      EXPECT_EQ(Draw(), step.expected);
    }
    DropDevice();
  }
}

// The same vertices under two formats of one size: the colour comes first
// in one and after a point size in the other.
TEST_F(DrawChecks, AFormatChangeBetweenDrawsMovesWhatTheVerticesAreReadFor) {
  MakeDeviceOf(D3DDEVTYPE_HAL);
  struct Vertex {
    float x, y, z, rhw;
    DWORD first, second;
  };
  constexpr D3DCOLOR kFirst = 0xFFFF0000u, kSecond = 0xFF0000FFu;
  const Vertex quad[4] = {{0, 16, 0.5f, 1, kFirst, kSecond},
                          {0, 0, 0.5f, 1, kFirst, kSecond},
                          {16, 16, 0.5f, 1, kFirst, kSecond},
                          {16, 0, 0.5f, 1, kFirst, kSecond}};
  const struct {
    DWORD fvf;
    D3DCOLOR colour;
  } kFormats[] = {
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, kFirst},
      {D3DFVF_XYZRHW | D3DFVF_PSIZE | D3DFVF_DIFFUSE, kSecond},
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, kFirst},
  };
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format.fvf);
    device_->SetFVF(format.fvf);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixels()[8 * 16 + 8] & 0xFFFFFF, format.colour & 0xFFFFFF);
  }
}

// A draw from the stream needs its last vertex whole inside the buffer,
// after the stream's offset, at the stream's stride.
TEST_F(DrawChecks, AStreamDrawEndsInsideTheBuffer) {
  const struct {
    const char* what;
    UINT offset, stride;
    D3DPRIMITIVETYPE primitive;
    UINT start, count;
    HRESULT expected;
  } kDraws[] = {
      {"all four", 0, 32, D3DPT_TRIANGLESTRIP, 0, 2, D3D_OK},
      {"the last three", 0, 32, D3DPT_TRIANGLESTRIP, 1, 1, D3D_OK},
      {"one past the end", 0, 32, D3DPT_TRIANGLESTRIP, 2, 1, D3DERR_INVALIDCALL},
      {"a list of two lines", 0, 32, D3DPT_LINELIST, 0, 2, D3D_OK},
      {"a line past the end", 0, 32, D3DPT_LINELIST, 1, 2, D3DERR_INVALIDCALL},
      {"three after the offset", 32, 32, D3DPT_TRIANGLELIST, 0, 1, D3D_OK},
      {"four after the offset", 32, 32, D3DPT_TRIANGLESTRIP, 0, 2, D3DERR_INVALIDCALL},
      {"a wider stride", 0, 48, D3DPT_TRIANGLELIST, 0, 1, D3DERR_INVALIDCALL},
  };
  for (D3DDEVTYPE type : kDeviceTypes) {
    MakeDeviceOf(type);
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(TLVertex), 0, kTLFvf, D3DPOOL_MANAGED, &buffer, nullptr),
              D3D_OK);
    for (const auto& draw : kDraws) {
      SCOPED_TRACE(std::string(draw.what) + " on device type " + std::to_string(type));
      device_->SetStreamSource(0, buffer, draw.offset, draw.stride);
      EXPECT_EQ(device_->DrawPrimitive(draw.primitive, draw.start, draw.count), draw.expected);
    }
    device_->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
    DropDevice();
  }
}

}  // namespace
