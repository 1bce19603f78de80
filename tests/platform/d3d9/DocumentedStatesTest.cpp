// Render and stage states as Direct3D 9 documents them: D3DRS_LASTPIXEL
// (TRUE by default) lights the pixel of a line's end point, FALSE leaves it;
// a colour operation of D3DTOP_DISABLE disables the stage's alpha operation.
#include "DeviceFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DocumentedStates : public DeviceFixture {
 protected:
  // The pixels a line lights, as "x,y" in row order, each with its count of draws.
  std::vector<std::string> Lit() {
    std::vector<std::string> lit;
    const std::vector<uint32_t> pixels = Pixels();
    for (int i = 0; i < 24 * 24; ++i) {
      const uint32_t count = pixels[static_cast<size_t>(i)] & 0xFF;
      if (count != 0)
        lit.push_back(std::to_string(i % 24) + "," + std::to_string(i / 24) + "x" + std::to_string(count));
    }
    return lit;
  }
  HRESULT Line(float x0, float y0, float x1, float y1) {
    const TLVertex line[2] = {{x0, y0, 0.5f, 1, 0x00010101, 0, 0, 0}, {x1, y1, 0.5f, 1, 0x00010101, 0, 0, 0}};
    return device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(TLVertex));
  }
};

// Each line leaves the diamonds of its pixels from (2,2) on; with the last
// pixel on, the pixel whose diamond holds the end point is lit as well.
TEST_F(DocumentedStates, LastPixelLightsThePixelOfTheEndPoint) {
  MakeDevice(24, 24);
  CountDraws();
  const struct {
    const char* what;
    float x0, y0, x1, y1;
    std::vector<std::string> without;  // the pixels lit with LASTPIXEL FALSE
    std::string last;                  // the one the default adds
  } kLines[] = {
      {"rightwards", 2, 2, 6, 2, {"2,2x1", "3,2x1", "4,2x1", "5,2x1"}, "6,2x1"},
      {"leftwards", 6, 2, 2, 2, {"3,2x1", "4,2x1", "5,2x1", "6,2x1"}, "2,2x1"},
      {"downwards", 2, 2, 2, 5, {"2,2x1", "2,3x1", "2,4x1"}, "2,5x1"},
      {"ending inside a pixel", 2, 2, 5.3f, 2, {"2,2x1", "3,2x1", "4,2x1"}, "5,2x1"},
      {"diagonal", 2, 2, 5, 5, {"2,2x1", "3,3x1", "4,4x1"}, "5,5x1"},
  };
  for (const auto& line : kLines) {
    for (const BOOL lastPixel : {FALSE, TRUE}) {
      SCOPED_TRACE(std::string(line.what) + (lastPixel ? " with the last pixel" : " without it"));
      device_->SetRenderState(D3DRS_LASTPIXEL, lastPixel);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
      ASSERT_EQ(Line(line.x0, line.y0, line.x1, line.y1), D3D_OK);
      std::vector<std::string> want = line.without;
      if (lastPixel) want.push_back(line.last);
      std::vector<std::string> lit = Lit();
      std::sort(want.begin(), want.end());
      std::sort(lit.begin(), lit.end());
      EXPECT_EQ(lit, want);
    }
  }
}

// In a strip every segment has its last pixel, so under the default the
// corners where segments meet are drawn twice; the outline stays the same.
TEST_F(DocumentedStates, AStripDrawsItsJointsTwiceUnderTheDefault) {
  MakeDevice(24, 24);
  CountDraws();
  const TLVertex frame[5] = {{10, 10, 0.5f, 1, 0x00010101, 0, 0, 0},
                             {19, 10, 0.5f, 1, 0x00010101, 0, 0, 0},
                             {19, 19, 0.5f, 1, 0x00010101, 0, 0, 0},
                             {10, 19, 0.5f, 1, 0x00010101, 0, 0, 0},
                             {10, 10, 0.5f, 1, 0x00010101, 0, 0, 0}};
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, frame, sizeof(TLVertex)), D3D_OK);
  const std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inBox = x >= 10 && x <= 19 && y >= 10 && y <= 19;
      const bool outline = inBox && (x == 10 || x == 19 || y == 10 || y == 19);
      const bool corner = (x == 10 || x == 19) && (y == 10 || y == 19);
      const uint32_t draws = !outline ? 0 : corner ? 2 : 1;
      EXPECT_EQ(pixels[static_cast<size_t>(y * 24 + x)] & 0xFFFFFF, 0x010101u * draws) << x << "," << y;
    }
  }
}

// A texture whose alpha is a quarter under an opaque diffuse colour, blended
// by source alpha over white: with the colour operation disabled the stage's
// alpha operation is off too, so the diffuse alpha covers the white fully.
TEST_F(DocumentedStates, ADisabledColourOperationDisablesTheAlphaOperation) {
  MakeDevice(8, 8);
  IDirect3DTexture9* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0x40FFFFFF));
  device_->SetTexture(0, texture);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  SetBlend({D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA});
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  const struct {
    DWORD colourOp;
    uint32_t want;  // black diffuse over white
  } kCases[] = {
      {D3DTOP_DISABLE, 0x000000},
      {D3DTOP_SELECTARG2, 0xBFBFBF},  // the diffuse colour with the texture's alpha: 0x40 of black
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.colourOp);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, c.colourOp);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0);
    ASSERT_EQ(Quad(0, 0, 8, 8, 0xFF000000), D3D_OK);
    EXPECT_EQ(Pixels()[4 * 8 + 4] & 0xFFFFFF, c.want);
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace
