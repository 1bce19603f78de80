// The span fast paths give the reference path's pixels for runs of every
// length around the vector widths, at every start modulo four, on each
// target format, under each blend preset, with and without dither and
// alpha test.
#include "DeviceFixture.h"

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
    // Alpha 0 and 255 often, other values otherwise.
    for (uint32_t& t : texels) {
      const uint32_t pick = random();
      const uint32_t alpha = pick % 3 == 0 ? 0 : pick % 3 == 1 ? 255 : pick >> 24;
      t = (random() & 0xFFFFFF) | (alpha << 24);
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

}  // namespace
