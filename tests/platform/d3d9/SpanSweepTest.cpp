// The span fast paths give the reference path's pixels for runs of every
// length around the vector widths, at every start modulo four, on each
// target format, under each blend preset, with and without dither and
// alpha test.
#include "DeviceFixture.h"

#include <algorithm>

namespace {

constexpr int kLongest = 40;
constexpr int kStarts = 4;
constexpr UINT kWidth = kStarts + kLongest + 4;
constexpr UINT kHeight = kLongest * kStarts;

class SpanSweep : public DeviceFixture {
 protected:
  // One 1:1 textured run per row: length 1 + row / kStarts, starting at
  // row % kStarts, over a background of random texels.
  std::vector<uint32_t> Scene(bool fast, D3DFORMAT format, const BlendPreset& preset, bool dither,
                              D3DCOLOR diffuse, bool alphaTest) {
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(kWidth, kHeight, format);
    Random random(format * 131 + preset.destBlend * 17 + preset.srcBlend + dither);
    std::vector<uint32_t> background(64 * 256), texels(64 * 256);
    for (uint32_t& t : background) t = random();
    // Alpha 0 and 255 often, other values otherwise, in stretches of one to
    // thirty-two texels, so that whole vector groups are clear or opaque too.
    for (size_t i = 0; i < texels.size();) {
      const uint32_t kind = random() % 3;
      for (size_t end = std::min(texels.size(), i + 1 + random.Pick(32)); i < end; ++i) {
        const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() >> 24;
        texels[i] = (random() & 0xFFFFFF) | (alpha << 24);
      }
    }
    IDirect3DTexture9* back = MakeTexture(64, 256, background);
    IDirect3DTexture9* front = MakeTexture(64, 256, texels);
    device_->SetRenderState(D3DRS_DITHERENABLE, dither);
    device_->SetTexture(0, back);
    Quad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFFFFFF, 0.5f, 0, 0, kWidth / 64.0f,
         kHeight / 256.0f);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlend(preset);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetTexture(0, front);
    for (UINT row = 0; row < kHeight; ++row) {
      const float x = static_cast<float>(row % kStarts), length = static_cast<float>(1 + row / kStarts);
      const float y = static_cast<float>(row);
      Quad(x - 0.5f, y - 0.5f, x + length - 0.5f, y + 0.5f, diffuse, 0.5f, x / 64, y / 256, (x + length) / 64,
           (y + 1) / 256);
    }
    std::vector<uint32_t> pixels = Pixels();
    back->Release();
    front->Release();
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    return pixels;
  }
};

TEST_F(SpanSweep, GivesTheReferencePixelsForEveryLengthStartFormatPresetDitherAndAlphaTest) {
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8}) {
    for (const BlendPreset& preset : kBlendPresets) {
      for (bool dither : {false, true}) {
        for (D3DCOLOR diffuse : {0xFFFFFFFFu, 0xC0FFFFFFu, 0x80C04020u}) {
          for (bool alphaTest : {false, true}) {
            ExpectFastMatchesReference(
                [&](bool fast) { return Scene(fast, format, preset, dither, diffuse, alphaTest); },
                "format " + std::to_string(format) + " blend " + std::to_string(preset.srcBlend) + "/" +
                    std::to_string(preset.destBlend) + " dither " + std::to_string(dither) + " diffuse " +
                    std::to_string(diffuse) + " alpha test " + std::to_string(alphaTest));
          }
        }
      }
    }
  }
}

// Alpha tests of every function, with references at and beside the ends of
// the range, on runs that cross the 64-pixel chunks: alphas at, just below
// and just above the reference are common in the texture.
TEST_F(SpanSweep, AlphaTestsOfEveryFunctionAndReferenceKeepTheReferencePixels) {
  constexpr UINT kRun = 150;
  for (DWORD func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
    for (uint32_t reference : {0u, 1u, 0x80u, 0xFEu, 0xFFu}) {
      auto scene = [&](bool fast) {
        layer::d3d9control::UseFastSpans(fast);
        MakeDevice(kRun + 8, 8);
        Random random(func * 7 + reference);
        std::vector<uint32_t> texels(256 * 8);
        for (uint32_t& t : texels) {
          const uint32_t near = std::min(255u, std::max(1u, reference) - 1 + random.Pick(3));
          const uint32_t alpha = random.Pick(4) == 0 ? random() >> 24 : near;
          t = (random() & 0xFFFFFF) | (alpha << 24);
        }
        IDirect3DTexture9* texture = MakeTexture(256, 8, texels);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
        device_->SetTexture(0, texture);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHAFUNC, func);
        device_->SetRenderState(D3DRS_ALPHAREF, reference);
        for (UINT row = 0; row < 8; ++row) {
          const float x = static_cast<float>(row), y = static_cast<float>(row);
          Quad(x - 0.5f, y - 0.5f, x + kRun - 0.5f, y + 0.5f, 0xFFFFFFFF, 0.5f, 0, y / 8, kRun / 256.0f,
               (y + 1) / 8);
        }
        return PixelsAndRelease(texture);
      };
      ExpectFastMatchesReference(
          scene, "function " + std::to_string(func) + " reference " + std::to_string(reference));
    }
  }
}

}  // namespace
