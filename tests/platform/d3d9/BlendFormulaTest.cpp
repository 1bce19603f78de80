// Blending by the documented formula, result = source x source factor (op)
// destination x destination factor, each channel clamped to [0, 1] (MIN and
// MAX take the channels without factors): a table of factors and operations
// over an opaque, a half and a clear source, on 32- and 16-bit targets,
// against values worked out here in floating point. A constant colour over
// a whole row takes the fast fills and stores, so their short cuts are held
// to the formula as well (adding an opaque source keeps the destination).
#include "DeviceFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Rgba {
  double r, g, b, a;
};

double FactorOf(DWORD factor, double s, double sa, double d, double da) {
  switch (factor) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_ONE:
      return 1;
    case D3DBLEND_SRCCOLOR:
      return s;
    case D3DBLEND_INVSRCCOLOR:
      return 1 - s;
    case D3DBLEND_SRCALPHA:
      return sa;
    case D3DBLEND_INVSRCALPHA:
      return 1 - sa;
    case D3DBLEND_DESTALPHA:
      return da;
    case D3DBLEND_INVDESTALPHA:
      return 1 - da;
    case D3DBLEND_DESTCOLOR:
      return d;
    default:  // INVDESTCOLOR
      return 1 - d;
  }
}

double Channel(const BlendPreset& b, double s, double sa, double d, double da) {
  const double x = s * FactorOf(b.srcBlend, s, sa, d, da), y = d * FactorOf(b.destBlend, s, sa, d, da);
  double v = 0;
  switch (b.op) {
    case D3DBLENDOP_SUBTRACT:
      v = x - y;
      break;
    case D3DBLENDOP_REVSUBTRACT:
      v = y - x;
      break;
    case D3DBLENDOP_MIN:
      v = std::min(s, d);
      break;
    case D3DBLENDOP_MAX:
      v = std::max(s, d);
      break;
    default:
      v = x + y;
  }
  return std::clamp(v, 0.0, 1.0);
}

// The destination as the target holds it: 16-bit targets keep 5, 6 and 5
// bits, read back with their top bits repeated; neither target keeps alpha,
// which reads as one.
Rgba Stored(D3DCOLOR c, D3DFORMAT format) {
  const auto bits = [](uint32_t v, int n) {
    const uint32_t q = v >> (8 - n);
    return static_cast<double>((q << (8 - n)) | (q >> (2 * n - 8))) / 255;
  };
  const uint32_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  if (format == D3DFMT_R5G6B5) return {bits(r, 5), bits(g, 6), bits(b, 5), 1};
  return {r / 255.0, g / 255.0, b / 255.0, 1};
}

// A channel of the target as a count of its steps (31, 63 or 255 for one).
int Steps(uint32_t pixel, D3DFORMAT format, int channel) {
  if (format != D3DFMT_R5G6B5) return static_cast<int>((pixel >> (16 - 8 * channel)) & 255);
  const int shifts[] = {11, 5, 0}, masks[] = {31, 63, 31};
  return static_cast<int>((pixel >> shifts[channel]) & static_cast<uint32_t>(masks[channel]));
}

class BlendFormula : public DeviceFixture {};

TEST_F(BlendFormula, FactorsAndOperationsFollowTheFormulaOnBothTargets) {
  const BlendPreset blends[] = {
      {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
      {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
      {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE},
      {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
      {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
      {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
      {D3DBLENDOP_ADD, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
      {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO},
      {D3DBLENDOP_ADD, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},
      {D3DBLENDOP_ADD, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA},
      {D3DBLENDOP_SUBTRACT, D3DBLEND_ONE, D3DBLEND_SRCALPHA},
      {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
      {D3DBLENDOP_MIN, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
      {D3DBLENDOP_MAX, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
  };
  const D3DCOLOR sources[] = {0xFF204060, 0x80204060, 0x00204060};  // opaque, half, clear
  const D3DCOLOR destinations[] = {0xFFFFFFFF, 0xFF80C040};
  for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    MakeDevice(40, 4, format);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (const BlendPreset& blend : blends) {
      SetBlend(blend);
      for (const D3DCOLOR src : sources) {
        for (const D3DCOLOR dst : destinations) {
          char what[96];
          std::snprintf(what, sizeof what, "format %d op %lu src %lu dest %lu: %08X over %08X",
                        static_cast<int>(format), static_cast<unsigned long>(blend.op),
                        static_cast<unsigned long>(blend.srcBlend), static_cast<unsigned long>(blend.destBlend),
                        src, dst);
          ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, dst, 1, 0), D3D_OK);
          ASSERT_EQ(Quad(0, 0, 40, 4, src), D3D_OK);
          const Rgba s{((src >> 16) & 255) / 255.0, ((src >> 8) & 255) / 255.0, (src & 255) / 255.0,
                       (src >> 24) / 255.0};
          const Rgba d = Stored(dst, format);
          const double want[] = {Channel(blend, s.r, s.a, d.r, d.a), Channel(blend, s.g, s.a, d.g, d.a),
                                 Channel(blend, s.b, s.a, d.b, d.a)};
          const std::vector<uint32_t> pixels = Pixels();
          int wrong = 0;
          for (size_t i = 0; i < pixels.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
              const int top = format != D3DFMT_R5G6B5 ? 255 : c == 1 ? 63 : 31;
              const int expected = static_cast<int>(std::lround(want[c] * top));
              if (std::abs(Steps(pixels[i], format, c) - expected) > 1) {
                if (wrong++ == 0)
                  ADD_FAILURE() << what << ": pixel " << i << " channel " << c << " is "
                                << Steps(pixels[i], format, c) << " of " << top << ", the formula gives "
                                << expected;
              }
            }
          }
        }
      }
    }
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

}  // namespace
