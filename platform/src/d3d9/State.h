// Everything a device can set, with Direct3D's defaults.
#pragma once

#include <d3d9.h>

#include <array>
#include <bitset>
#include <cstdint>

namespace layer::d3d9 {

class Texture;
class VertexBuffer;
class IndexBuffer;

constexpr int kRenderStates = 256;
constexpr int kSamplers = 16;
constexpr int kSamplerStates = 14;
constexpr int kStages = 8;
constexpr int kStageStates = 33;
constexpr int kTransforms = 3 + kStages;  // world, view, projection, texture 0-7
constexpr int kPalettes = 256;

struct DeviceState {
  DWORD render[kRenderStates];
  DWORD sampler[kSamplers][kSamplerStates];
  DWORD stage[kStages][kStageStates];
  Texture* textures[kSamplers];
  DWORD fvf;
  D3DVIEWPORT9 viewport;
  D3DMATRIX transforms[kTransforms];
  D3DMATERIAL9 material;
  VertexBuffer* stream;
  UINT streamOffset;
  UINT streamStride;
  IndexBuffer* indices;
};

// What a state block holds: one bit for each value it records.
struct StateMask {
  std::bitset<kRenderStates> render;
  std::bitset<kSamplers * kSamplerStates> sampler;
  std::bitset<kStages * kStageStates> stage;
  std::bitset<kSamplers> textures;
  std::bitset<kTransforms> transforms;
  bool fvf = false;
  bool viewport = false;
  bool material = false;
  bool stream = false;
  bool indices = false;

  void SetAll();
};

// Direct3D's defaults: nothing bound, the viewport over the whole target, Z
// on when the device has an automatic depth buffer.
void SetDefaultState(DeviceState* state, UINT width, UINT height, bool autoDepth);

// The index of a transform state in DeviceState::transforms; -1 when the
// device does not keep it.
int TransformIndex(D3DTRANSFORMSTATETYPE type);

// out = a * b (row vectors: a applies first).
void MultiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX* out);

// What the device knows of each render-state number: whether Direct3D 9
// defines it, and for the states a draw's pixel-state check reads, the
// values that pass that check whatever the other states hold (a change
// between two of them leaves an accepted state accepted). Asked on every
// state call, so a table.
struct RenderStateInfo {
  bool defined;
  bool drawChecked;
  uint8_t low, high;  // the passing values, when drawChecked
  bool Passes(DWORD value) const { return value - low <= static_cast<DWORD>(high - low); }
};
extern const std::array<RenderStateInfo, kRenderStates> kRenderStateInfo;

inline const RenderStateInfo& RenderStateInfoOf(DWORD state) {
  static constexpr RenderStateInfo kUndefined{};
  return state < kRenderStates ? kRenderStateInfo[state] : kUndefined;
}

// Whether a render-state number is one Direct3D 9 defines.
inline bool IsRenderState(DWORD state) {
  return RenderStateInfoOf(state).defined;
}

}  // namespace layer::d3d9
