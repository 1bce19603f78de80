// The alpha test's fast paths against the reference path for every alpha:
// each function with references at and beside the ends and the middle of
// the range, colour bits all clear, all set and random, on runs of lengths
// around the vector steps and past a chunk.
#include "DeviceFixture.h"

namespace {

constexpr UINT kAlphas = 256;
constexpr UINT kRows = 24;

class AlphaPass : public DeviceFixture {};

TEST_F(AlphaPass, EveryAlphaPassesAsOnTheReferencePath) {
  for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
    for (uint32_t reference : {0u, 1u, 0x7Fu, 0x80u, 0x81u, 0xFEu, 0xFFu}) {
      auto scene = [&](bool fast) {
        layer::d3d9control::UseFastSpans(fast);
        MakeDevice(kAlphas + 8, kRows);
        // Texel column a has alpha a; rows alternate the colour bits.
        Random random(func * 17 + reference);
        std::vector<uint32_t> texels(kAlphas * 3);
        for (UINT i = 0; i < texels.size(); ++i) {
          const uint32_t colour = i / kAlphas == 0 ? 0 : i / kAlphas == 1 ? 0xFFFFFF : random() & 0xFFFFFF;
          texels[i] = (i % kAlphas) << 24 | colour;
        }
        IDirect3DTexture9* texture = MakeTexture(kAlphas, 3, texels);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
        device_->SetTexture(0, texture);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHAFUNC, func);
        device_->SetRenderState(D3DRS_ALPHAREF, reference);
        // Every alpha in each row, from a shifting first one (the texture
        // wraps); every third row a run of its own length instead.
        for (UINT row = 0; row < kRows; ++row) {
          const float x = static_cast<float>(row % 8), y = static_cast<float>(row);
          const float length = row % 3 == 2 ? static_cast<float>(row * 3 + 1) : static_cast<float>(kAlphas);
          const float u0 = static_cast<float>(row * 37 % kAlphas) / kAlphas, v = (row % 3 + 0.5f) / 3;
          Quad(x - 0.5f, y - 0.5f, x + length - 0.5f, y + 0.5f, 0xFFFFFFFF, 0.5f, u0, v,
               u0 + length / kAlphas, v);
        }
        return PixelsAndRelease(texture);
      };
      ExpectFastMatchesReference(
          scene, "function " + std::to_string(func) + " reference " + std::to_string(reference));
    }
  }
}

}  // namespace
