/*
 * Builds the device's starting state and the table of facts about render-state numbers.
 * SetDefaultState clears the whole record and then writes defaults over it, so kRenderDefaults
 * lists just render states that do not start at zero. MakeRenderStateInfo marks the defined
 * numbers with IsGap, then lays the kDrawChecked ranges over them; the result, kRenderStateInfo,
 * is read through RenderStateInfoOf. TransformIndex fixes the slot a matrix takes in
 * DeviceState::transforms.
 */
#include "State.h"

#include <cstring>

namespace layer::d3d9 {
namespace {

// Float-valued states travel as raw DWORD bits: 1.0f is kept as 0x3F800000, where a cast would
// store 1.
DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

void SetIdentity(D3DMATRIX* m) {
  std::memset(m, 0, sizeof(*m));
  m->_11 = m->_22 = m->_33 = m->_44 = 1.0f;
}

struct RenderDefault {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

// ZENABLE is absent because its default depends on the depth buffer; SetDefaultState sets it after
// this table. A state whose default is not zero has to be written there or listed here, or the
// memset leaves it at 0.
const RenderDefault kRenderDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_FOGEND, FloatBits(1.0f)},
    {D3DRS_FOGDENSITY, FloatBits(1.0f)},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILMASK, 0xFFFFFFFF},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_POINTSIZE, FloatBits(1.0f)},
    {D3DRS_POINTSIZE_MIN, FloatBits(1.0f)},
    {D3DRS_POINTSCALE_A, FloatBits(1.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
    {D3DRS_POINTSIZE_MAX, FloatBits(64.0f)},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_POSITIONDEGREE, D3DDEGREE_CUBIC},
    {D3DRS_NORMALDEGREE, D3DDEGREE_LINEAR},
    {D3DRS_MINTESSELLATIONLEVEL, FloatBits(1.0f)},
    {D3DRS_MAXTESSELLATIONLEVEL, FloatBits(1.0f)},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, 0xF},
    {D3DRS_COLORWRITEENABLE2, 0xF},
    {D3DRS_COLORWRITEENABLE3, 0xF},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFF},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

// Render-state numbers Direct3D 9 leaves unused.
constexpr bool IsGap(DWORD s) {
  switch (s) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
    case 18:
    case 21:
    case 30:
    case 31:
    case 32:
    case 33:
    case 138:
    case 144:
    case 149:
    case 150:
    case 153:
    case 164:
    case 169:
    case 177:
    case 196:
    case 197:
      return true;
  }
  return (s >= 39 && s <= 47) || (s >= 49 && s <= 51) || (s >= 61 && s <= 127);
}

// The render states a draw's pixel-state check reads
// (Device::PixelStateRefusal), with the values that always pass it. Blending
// on lets the blend states refuse, so it passes only while off.
struct DrawChecked {
  D3DRENDERSTATETYPE state;
  // Both ends are inclusive and must fit in 8 bits, as MakeRenderStateInfo narrows them to
  // uint8_t.
  DWORD low, high;
};
// RenderStateInfo::Passes tests a range with one unsigned subtraction: for ZFUNC, 1 to 8, the
// value 0 gives 0 - 1 = 0xFFFFFFFF, above 8 - 1 = 7, and fails.
constexpr DrawChecked kDrawChecked[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID, D3DFILL_SOLID},
    {D3DRS_FOGENABLE, FALSE, FALSE},
    {D3DRS_STENCILENABLE, FALSE, FALSE},
    {D3DRS_CLIPPLANEENABLE, 0, 0},
    {D3DRS_ZENABLE, D3DZB_FALSE, D3DZB_TRUE},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE, FALSE},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD, D3DBLENDOP_MAX},
    {D3DRS_SRCBLEND, D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR},
    {D3DRS_ALPHAFUNC, D3DCMP_NEVER, D3DCMP_ALWAYS},
    {D3DRS_ZFUNC, D3DCMP_NEVER, D3DCMP_ALWAYS},
    {D3DRS_CULLMODE, D3DCULL_NONE, D3DCULL_CCW},
};

constexpr std::array<RenderStateInfo, kRenderStates> MakeRenderStateInfo() {
  std::array<RenderStateInfo, kRenderStates> info{};
  // IsGap knows just the holes between the first and last state, so the loop's bounds keep numbers
  // below 7 or above 209 undefined.
  for (DWORD s = D3DRS_ZENABLE; s <= D3DRS_BLENDOPALPHA; ++s) info[s].defined = !IsGap(s);
  // Runs second because it replaces whole entries; states not listed keep drawChecked false.
  for (const DrawChecked& c : kDrawChecked)
    info[c.state] = RenderStateInfo{true, true, static_cast<uint8_t>(c.low), static_cast<uint8_t>(c.high)};
  return info;
}

}  // namespace

const std::array<RenderStateInfo, kRenderStates> kRenderStateInfo = MakeRenderStateInfo();

void StateMask::SetAll() {
  render.set();
  sampler.set();
  stage.set();
  textures.set();
  transforms.set();
  fvf = viewport = material = stream = indices = true;
}

void SetDefaultState(DeviceState* state, UINT width, UINT height, bool autoDepth) {
  // The old texture, stream and index pointers are dropped without Unbind, so bindings still held
  // must be given up before the call.
  std::memset(state, 0, sizeof(*state));
  for (const RenderDefault& d : kRenderDefaults) state->render[d.state] = d.value;
  state->render[D3DRS_ZENABLE] = autoDepth ? D3DZB_TRUE : D3DZB_FALSE;
  for (auto& sampler : state->sampler) {
    sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MAXANISOTROPY] = 1;
  }
  // Stage 0 multiplies the texture's colour by the current colour and takes the texture's alpha;
  // the disabled COLOROP of stage 1 ends the chain there.
  for (int i = 0; i < kStages; ++i) {
    DWORD* stage = state->stage[i];
    stage[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    stage[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    stage[D3DTSS_COLORARG1] = stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_COLORARG2] = stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    stage[D3DTSS_COLORARG0] = stage[D3DTSS_ALPHAARG0] = stage[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    stage[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(i);
  }
  state->viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
  for (D3DMATRIX& m : state->transforms) SetIdentity(&m);
}

// Texture matrices follow the three fixed ones: D3DTS_TEXTURE2 gives 3 + 2 = 5. Further world
// matrices, such as D3DTS_WORLD1, give -1, so check the result before indexing.
int TransformIndex(D3DTRANSFORMSTATETYPE type) {
  if (type == D3DTS_WORLD) return 0;
  if (type == D3DTS_VIEW) return 1;
  if (type == D3DTS_PROJECTION) return 2;
  if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) return 3 + (type - D3DTS_TEXTURE0);
  return -1;
}

void MultiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX* out) {
  // Built in a local so that out may be the same matrix as a or b.
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  *out = r;
}

}  // namespace layer::d3d9
