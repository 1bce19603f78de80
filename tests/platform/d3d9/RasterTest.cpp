// Pixels of the software rasteriser against the drawing rules: coverage,
// blending, tests, sampling, perspective, clipping, 16-bit storage, lines.
#include "DeviceFixture.h"

#include <cmath>
#include <limits>

namespace {

// Draws small primitives on a small target, mostly 16x16, and compares the pixels read back with
// values worked out in the test from the drawing rule. Pixel centres lie at whole-number
// coordinates, and Pixels() answers the target row by row, so pixel (x, y) is at y * width + x.
// Comparisons on 32-bit targets leave out the top byte, which holds no colour in X8R8G8B8. Render
// states and target content outlast a draw, so the loops set what they vary and clear before
// drawing again. The expected values come from plain arithmetic kept apart from the rasteriser's
// own.
class Raster : public DeviceFixture {};

// round(a * b / 255)
uint32_t Scale(uint32_t a, uint32_t b) {
  // For byte inputs the product is at most 65025. The quotient never ends in exactly one half,
  // because 255 is odd, so the rounding direction for ties does not matter. For example,
  // Scale(0x40, 0x80) is 8192 / 255 = 32.1, which gives 32.
  return static_cast<uint32_t>(std::lround(a * b / 255.0));
}

TEST_F(Raster, QuadsCoverPixelCentresInsideTheirHalfOpenRectangle) {
  MakeDevice();
  struct Case {
    float x0, y0, x1, y1;
  } cases[] = {
      {2, 3, 7, 9},              // whole-number edges
      {1.5f, 2.5f, 5.5f, 6.5f},  // the -0.5 form
      {1.2f, 1.7f, 4.2f, 4.7f},  // fractional edges
      {3, 3, 3.4f, 8},           // narrower than a pixel, not over a centre
      {-5, -5, 2, 2},            // reaching past the top-left corner
      {12, 12, 40, 40},          // reaching past the bottom-right corner
  };
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    ASSERT_EQ(Quad(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFF), D3D_OK);
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Left and top edges belong to the rectangle, right and bottom edges do not, so neighbours
        // sharing an edge never both paint a pixel. The rectangle from 1.5 to 5.5 covers columns 2
        // to 5. In the case from 3 to 3.4 the left edge lies on the centre of column 3, so that
        // column is expected to be drawn.
        bool inside = c.x0 <= x && x < c.x1 && c.y0 <= y && y < c.y1;
        EXPECT_EQ(pixels[y * 16 + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u)
            << "rect " << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1 << " pixel " << x << "," << y;
      }
    }
  }
}

// Corners snap to the nearest 1/256 pixel, ties to even, before coverage is
// decided: a right edge just past a pixel centre may snap onto it, and leave it.
TEST_F(Raster, CornersSnapToTheNearest256thOfAPixelTiesToEven) {
  // The offsets are multiples of 1/1024 next to 2, which a float holds exactly, so the ties below
  // are true ties and not products of rounding.
  MakeDevice();
  struct Case {
    float right;
    bool centreInside;  // pixel 2's centre
  } cases[] = {
      {2.0f + 0.75f / 256, true},   // 512.75: 513
      {2.0f + 0.25f / 256, false},  // 512.25: 512, on the centre
      {2.0f + 0.5f / 256, false},   // 512.5: the even 512
      {2.0f + 1.5f / 256, true},    // 513.5: the even 514
      {2.0f - 0.5f / 256, true},    // 511.5: the even 512, on the centre, as a left edge
  };
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    // A value below 2 serves as the left edge of a quad reaching to 8, any other as the right edge
    // of a quad starting at 0. Snapped onto the centre at 512/256, a left edge includes pixel 2
    // and a right edge excludes it.
    const bool leftEdge = c.right < 2.0f;
    ASSERT_EQ(leftEdge ? Quad(c.right, 0, 8, 4, 0xFFFFFFFF) : Quad(0, 0, c.right, 4, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(Pixels()[16 + 2] & 0xFFFFFF, c.centreInside ? 0xFFFFFFu : 0u) << c.right;
  }
}

TEST_F(Raster, ATriangulatedSquareDrawsEveryPixelExactlyOnce) {
  MakeDevice();
  CountDraws();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  // A 4x4 grid of corners from 0.5 to 15.5 with the inner points moved off
  // the lattice, split along alternating diagonals.
  float px[4][4], py[4][4];
  // Outer corners stay at 0.5, 5.5, 10.5 and 15.5, so the outline remains a square. The inner
  // corner i = 1, j = 1 moves to (6.24, 5.14), which gives the shared edges uneven slopes.
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      bool inner = i > 0 && i < 3 && j > 0 && j < 3;
      px[j][i] = 0.5f + 5 * i + (inner ? 0.37f * (i + j) : 0);
      py[j][i] = 0.5f + 5 * j + (inner ? -0.61f * i + 0.25f : 0);
    }
  }
  std::vector<TLVertex> list;
  auto add = [&](int i, int j) {
    list.push_back(TLVertex{px[j][i], py[j][i], 0.5f, 1, 0x00010101, 0, 0, 0});
  };
  // Nine cells of two triangles make 18 triangles. Every one is listed clockwise on screen, so the
  // default cull mode, which drops counter-clockwise triangles, keeps them; a reordered corner
  // would leave a hole.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if ((i + j) % 2) {
        add(i, j), add(i + 1, j), add(i + 1, j + 1), add(i, j), add(i + 1, j + 1), add(i, j + 1);
      } else {
        add(i + 1, j), add(i + 1, j + 1), add(i, j + 1), add(i, j), add(i + 1, j), add(i, j + 1);
      }
    }
  }
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3), list.data(),
                                     sizeof(TLVertex)),
            D3D_OK);
  std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The centres of row 0 and column 0 lie outside the square's edge at 0.5. Elsewhere a gap on
      // a shared edge would read 0, and a pixel drawn twice 0x020202, which needs CountDraws to
      // make the draws add up.
      uint32_t expected = (x >= 1 && y >= 1) ? 0x010101u : 0u;
      EXPECT_EQ(pixels[y * 16 + x] & 0xFFFFFF, expected) << x << "," << y;
    }
  }
}

TEST_F(Raster, CullModesDropTrianglesByTheirWindingOnScreen) {
  MakeDevice();
  // Clockwise on screen (y down): top-left, top-right, bottom-left.
  TLVertex clockwise[3] = {{2, 2, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                           {10, 2, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                           {2, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
  // Swapping the last two corners reverses the winding and leaves the covered area as it was.
  TLVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
  struct Case {
    DWORD cull;
    bool clockwiseDrawn, counterDrawn;
  } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const Case& c : cases) {
    device_->SetRenderState(D3DRS_CULLMODE, c.cull);
    // The deduced pairs hold pointers to the two arrays, not copies, so both arrays must outlive
    // the loop.
    for (auto [triangle, drawn] :
         {std::pair{clockwise, c.clockwiseDrawn}, std::pair{counter, c.counterDrawn}}) {
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
      device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(TLVertex));
      // Pixel (4, 4) is well inside both triangles, whose long edge runs along x + y = 12, so edge
      // rules play no part.
      EXPECT_EQ(Pixels()[4 * 16 + 4] & 0xFFFFFF, drawn ? 0xFFFFFFu : 0u) << "cull " << c.cull;
    }
  }
}

TEST_F(Raster, BlendPresetsFollowTheirEquations) {
  MakeDevice();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  const uint32_t dst[3] = {0x40, 0xC0, 0xFF};
  const uint32_t src[3] = {0xFF, 0x80, 0x10};
  const uint32_t a = 0x80;
  // The case numbers must follow the order of kBlendPresets. Each product is rounded before the
  // sum: for preset 0, red is Scale(0xFF, 0x80) + Scale(0x40, 0x7F) = 128 + 32 = 160. Rounding the
  // sum once instead could differ by one.
  auto expected = [&](int preset, uint32_t s, uint32_t d) -> uint32_t {
    switch (preset) {
      case 0:
        return std::min(255u, Scale(s, a) + Scale(d, 255 - a));
      case 1:
        return std::min(255u, Scale(s, a) + d);
      case 2:
        // The comparison comes first because the values are unsigned and a negative difference
        // would wrap. Red has 0x40 minus 128 here and so ends at 0.
        return d > Scale(s, a) ? d - Scale(s, a) : 0;
      case 3:
        return Scale(d, s);
      case 4:
        return s;
      case 5:
        return std::min(255u, s + d);
      case 6:
        return Scale(s, d);
      default:
        return Scale(s, 255 - d);
    }
  };
  for (int preset = 0; preset < 8; ++preset) {
    SetBlend(kBlendPresets[preset]);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(dst[0], dst[1], dst[2]), 1, 0);
    ASSERT_EQ(Quad(0, 0, 4, 4, D3DCOLOR_ARGB(a, src[0], src[1], src[2])), D3D_OK);
    uint32_t got = Pixels()[0];
    for (int c = 0; c < 3; ++c) {
      // Channel 0 is red at bit 16, channel 2 blue at bit 0. The three channels differ in both
      // source and target, so swapped channels show up too.
      EXPECT_EQ((got >> (16 - 8 * c)) & 255, expected(preset, src[c], dst[c]))
          << "preset " << preset << " channel " << c;
    }
  }
}

TEST_F(Raster, AlphaTestKeepsFragmentsAtOrAboveTheReference) {
  MakeDevice();
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  for (uint32_t ref : {1u, 8u, 0x80u, 0xFFu}) {
    // Each reference is tried with the alpha just below it and its own. The list leaves out 0, for
    // which ref - 1 would wrap around.
    for (uint32_t alpha : {ref - 1, ref}) {
      device_->SetRenderState(D3DRS_ALPHAREF, ref);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
      Quad(0, 0, 4, 4, D3DCOLOR_ARGB(alpha, 255, 255, 255));
      EXPECT_EQ(Pixels()[0] & 0xFFFFFF, alpha >= ref ? 0xFFFFFFu : 0u) << "ref " << ref << " alpha " << alpha;
    }
  }
}

TEST_F(Raster, ZFunctionsCompareAgainstTheStoredDepth) {
  // Each depth format needs a device of its own, so the loop makes one per turn and must release
  // it at the end.
  for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24S8}) {
    MakeDevice(16, 16, D3DFMT_X8R8G8B8, depth);
    struct Case {
      DWORD func;
      bool less, equal, greater;
    } cases[] = {{D3DCMP_NEVER, false, false, false},      {D3DCMP_LESS, true, false, false},
                 {D3DCMP_EQUAL, false, true, false},       {D3DCMP_LESSEQUAL, true, true, false},
                 {D3DCMP_GREATER, false, false, true},     {D3DCMP_NOTEQUAL, true, false, true},
                 {D3DCMP_GREATEREQUAL, false, true, true}, {D3DCMP_ALWAYS, true, true, true}};
    for (const Case& c : cases) {
      device_->SetRenderState(D3DRS_ZFUNC, c.func);
      const std::pair<float, bool> draws[] = {{0.25f, c.less}, {0.5f, c.equal}, {0.75f, c.greater}};
      for (auto [z, drawn] : draws) {
        // Depth is cleared again before each draw because a passing draw stores its own z. The
        // columns less, equal and greater describe the new fragment against the stored 0.5: z 0.25
        // passes D3DCMP_LESS and z 0.75 does not.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
        Quad(0, 0, 4, 4, 0xFFFFFFFF, z);
        EXPECT_EQ(Pixels()[0] & 0xFFFFFF, drawn ? 0xFFFFFFu : 0u) << "func " << c.func << " z " << z;
      }
    }
    // Written depth holds later fragments back; without writes it does not.
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // With writes on, the blue quad stores 0.25 and the green one at 0.5 fails LESSEQUAL, so blue
    // stays. With writes off the stored depth is still 1, so green passes and covers it.
    for (BOOL write : {TRUE, FALSE}) {
      device_->SetRenderState(D3DRS_ZWRITEENABLE, write);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
      Quad(0, 0, 4, 4, 0xFF0000FF, 0.25f);
      Quad(0, 0, 4, 4, 0xFF00FF00, 0.5f);
      EXPECT_EQ(Pixels()[0] & 0xFFFFFF, write ? 0x0000FFu : 0x00FF00u);
    }
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

TEST_F(Raster, PreTransformedDepthOutsideZeroToOneIsDiscarded) {
  MakeDevice();
  // Both ends of the range still draw. Each quad has a single depth, so one outside the range
  // vanishes whole.
  for (auto [z, drawn] :
       {std::pair{0.0f, true}, std::pair{1.0f, true}, std::pair{1.5f, false}, std::pair{-0.1f, false}}) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    Quad(0, 0, 4, 4, 0xFFFFFFFF, z);
    EXPECT_EQ(Pixels()[0] & 0xFFFFFF, drawn ? 0xFFFFFFu : 0u) << z;
  }
}

TEST_F(Raster, StageZeroCombinesTextureDiffuseAndSpecular) {
  MakeDevice();
  IDirect3DTexture9* texture = MakeTexture(1, 1, {0x80402010});
  device_->SetTexture(0, texture);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device_->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  TLVertex v[4] = {{0, 4, 0.5f, 1, 0x80FF8040, 0x00100000, 0, 1},
                   {0, 0, 0.5f, 1, 0x80FF8040, 0x00100000, 0, 0},
                   {4, 4, 0.5f, 1, 0x80FF8040, 0x00100000, 1, 1},
                   {4, 0, 0.5f, 1, 0x80FF8040, 0x00100000, 1, 0}};
  // Blending by ONE and ZERO writes the stage's colour unchanged, so its alpha cannot affect the
  // result, and the second draw replaces the first without a clear.
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), D3D_OK);
  uint32_t got = Pixels()[0];
  // The texture is modulated by the diffuse colour and the specular colour added afterwards: red
  // is 0x40 * 0xFF / 255 + 0x10 = 0x50. Specular has no green or blue, so those channels show the
  // product alone, 16 and 4.
  EXPECT_EQ((got >> 16) & 255, Scale(0x40, 0xFF) + 0x10);
  EXPECT_EQ((got >> 8) & 255, Scale(0x20, 0x80));
  EXPECT_EQ(got & 255, Scale(0x10, 0x40));
  // Without a texture the stage passes the diffuse colour on.
  device_->SetTexture(0, nullptr);
  device_->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), D3D_OK);
  EXPECT_EQ(Pixels()[0] & 0xFFFFFF, 0xFF8040u);
  texture->Release();
}

// Colours interpolate affinely between the corners and round to the nearest
// value at each pixel centre; the same with a white texture modulated by
// them. Red grows along x, green falls along y, the specular blue grows
// along x.
TEST_F(Raster, InterpolatedColoursRoundToTheNearestValueAtPixelCentres) {
  MakeDevice(12, 12);
  IDirect3DTexture9* white = MakeTexture(1, 1, {0xFFFFFFFF});
  device_->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Corners at 0 and 12: red 0 or 100, green 100 or 0, blue 0 or 68 (multiples
  // of 4, so that no twelfth of them ends in a half).
  const auto at = [](float x, float y) {
    // Diffuse blue stays 0 and the blue value goes into the specular colour, so the blue channel
    // shows the specular interpolation by itself.
    const uint32_t red = x > 0 ? 100 : 0, green = y > 0 ? 0 : 100, blue = x > 0 ? 68 : 0;
    return TLVertex{x, y, 0.5f, 1, 0xFF000000u | red << 16 | green << 8, blue, 0, 0};
  };
  const TLVertex v[4] = {at(0, 12), at(0, 0), at(12, 12), at(12, 0)};
  // The cast gives both list elements the same type; a bare nullptr next to a pointer would not
  // let the list's type be deduced.
  for (IDirect3DTexture9* texture : {static_cast<IDirect3DTexture9*>(nullptr), white}) {
    device_->SetTexture(0, texture);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), D3D_OK);
    const std::vector<uint32_t> pixels = Pixels();
    int wrong = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        // At x = 5 red is 500 / 12 = 41.67 and rounds to 42, where truncation would give 41. At y
        // = 5 green is 58.33 and rounds to 58.
        const uint32_t red = static_cast<uint32_t>(std::lround(x * 100.0 / 12));
        const uint32_t green = static_cast<uint32_t>(std::lround(100 - y * 100.0 / 12));
        const uint32_t blue = static_cast<uint32_t>(std::lround(x * 68.0 / 12));
        wrong += (pixels[y * 12 + x] & 0xFFFFFF) != (red << 16 | green << 8 | blue);
      }
    }
    EXPECT_EQ(wrong, 0) << (texture ? "textured" : "untextured");
  }
  // The last turn left the white texture bound, so it is unbound before the test gives up its
  // reference.
  device_->SetTexture(0, nullptr);
  white->Release();
}

TEST_F(Raster, MinusHalfQuadsCopyTexturesOneToOneUnderBothFilters) {
  MakeDevice();
  std::vector<uint32_t> texels(16);
  // The factor is small enough that no channel carries into the next: texel 15 has 225, 105 and
  // 45. All sixteen texels therefore differ, and a shift by one texel is noticed.
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 0x0F0703);
  IDirect3DTexture9* texture = MakeTexture(4, 4, texels);
  device_->SetTexture(0, texture);
  for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    // The quad runs from 1.5 to 5.5 across, so the centre of pixel 2 lies half a pixel inside it
    // and samples u = 0.5 / 4, the centre of texel 0. There the linear filter gives all its weight
    // to one texel and must agree with the point filter.
    ASSERT_EQ(Quad(2 - 0.5f, 3 - 0.5f, 6 - 0.5f, 7 - 0.5f, 0xFFFFFFFF), D3D_OK);
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixels[(y + 3) * 16 + x + 2] & 0xFFFFFF, texels[y * 4 + x] & 0xFFFFFF);
    }
  }
  texture->Release();
}

TEST_F(Raster, ALockedSubRectangleIsSampledAfterItsUnlock) {
  MakeDevice();
  IDirect3DTexture9* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF000010));
  device_->SetTexture(0, texture);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF), D3D_OK);  // samples (and converts) the texture
  // Left 1, top 2, right 3, bottom 3, with the far sides excluded: two texels of row 2. The draw
  // before this lock matters, because only a texture already sampled can show whether an old copy
  // is still in use after the unlock.
  RECT area{1, 2, 3, 3};
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, &area, 0), D3D_OK);
  // pBits points at the first texel of the locked rectangle, so x = 0 and 1 write columns 1 and 2
  // of the texture.
  for (int x = 0; x < 2; ++x) static_cast<uint32_t*>(locked.pBits)[x] = 0xFF0000F0u + x;
  texture->UnlockRect(0);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF), D3D_OK);
  std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool changed = y == 2 && (x == 1 || x == 2);
      EXPECT_EQ(pixels[y * 16 + x] & 0xFFFFFF, changed ? 0x0000F0u + (x - 1) : 0x000010u) << x << "," << y;
    }
  }
  texture->Release();
}

TEST_F(Raster, SamplingAtTexelEdgesFollowsAddressModesAndBilinearWeights) {
  MakeDevice();
  // One row of four texels: red channel 0x10, 0x30, 0x70, 0xF0.
  IDirect3DTexture9* texture = MakeTexture(4, 1, {0xFF100000, 0xFF300000, 0xFF700000, 0xFFF00000});
  device_->SetTexture(0, texture);
  device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0xFF550000);
  // A half rounds up: between 0xF0 and the border's 0x55 the mean is 162.5 and the expected value
  // 163.
  auto mid = [](uint32_t a, uint32_t b) { return (a + b + 1) / 2; };
  struct Case {
    DWORD filter, address;
    float u;  // at the pixel centre
    uint32_t red;
  } cases[] = {
      {D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 0.25f, mid(0x10, 0x30)},  // the edge between texels 0 and 1
      {D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 0.375f, 0x30},            // the centre of texel 1
      {D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 0.0f, mid(0xF0, 0x10)},   // wraps to texel 3
      {D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 0.0f, 0x10},             // clamps to texel 0
      {D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 1.0f, 0xF0},
      {D3DTEXF_LINEAR, D3DTADDRESS_BORDER, 1.0f, mid(0xF0, 0x55)},
      {D3DTEXF_POINT, D3DTADDRESS_WRAP, 1.1f, 0x10},
      {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 1.1f, 0xF0},
      {D3DTEXF_POINT, D3DTADDRESS_MIRROR, 1.1f, 0xF0},
      {D3DTEXF_POINT, D3DTADDRESS_MIRROR, 1.3f, 0x70},
      {D3DTEXF_POINT, D3DTADDRESS_BORDER, 1.1f, 0x55},
      {D3DTEXF_POINT, D3DTADDRESS_MIRRORONCE, -0.1f, 0x10},
  };
  // The linear filter blends around u * 4 - 0.5: u = 0.25 gives 0.5, half of texel 0 and half of
  // texel 1, and u = 0 gives -0.5, where the address mode chooses the left neighbour. The point
  // filter takes the whole part of u * 4: u = 1.3 gives texel 5, which mirrors back to texel 2.
  for (const Case& c : cases) {
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, c.filter);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, c.filter);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
    // The texture has one row and v is its centre, so the vertical direction adds nothing to the
    // red value.
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    // Constant u over a large quad: pixel (0, 0) samples exactly u.
    ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF, 0.5f, c.u, 0.5f, c.u, 0.5f), D3D_OK);
    EXPECT_EQ((Pixels()[0] >> 16) & 255, c.red)
        << "filter " << c.filter << " address " << c.address << " u " << c.u;
  }
  texture->Release();
}

TEST_F(Raster, TextureCoordinatesArePerspectiveCorrectWhenRhwVaries) {
  MakeDevice();
  // Eight rows of texels, row r has red = 16 r.
  std::vector<uint32_t> texels;
  for (int r = 0; r < 8; ++r) texels.push_back(0xFF000000u | (r * 16u) << 16);
  IDirect3DTexture9* texture = MakeTexture(1, 8, texels);
  device_->SetTexture(0, texture);
  const float rhwTop = 1.0f, rhwBottom = 0.25f;
  ASSERT_EQ(Quad(0, 0, 16, 16, 0xFFFFFFFF, 0.5f, 0, 0, 1, 1, rhwTop, rhwBottom), D3D_OK);
  std::vector<uint32_t> pixels = Pixels();
  int checked = 0;
  for (int y = 0; y < 16; ++y) {
    double a = y / 16.0;
    // The numerator interpolates v * rhw and the denominator rhw, both linearly on screen. In row
    // 8 this gives 0.125 / 0.625 = 0.2, so texel 1.6 and red 16; plain interpolation of v would
    // give texel 4 and red 64.
    double v = (0 * rhwTop * (1 - a) + 1 * rhwBottom * a) / (rhwTop * (1 - a) + rhwBottom * a);
    double texel = v * 8;
    // Rows sampling within a hundredth of a texel edge are skipped, since small rounding
    // differences may choose either neighbour there.
    if (texel - std::floor(texel) < 0.01 || texel - std::floor(texel) > 0.99) continue;
    EXPECT_EQ((pixels[y * 16 + 5] >> 16) & 255, 16u * static_cast<uint32_t>(texel)) << "row " << y;
    ++checked;
  }
  // This keeps the skip above from emptying the test: at least 11 of the 16 rows must have been
  // compared.
  EXPECT_GT(checked, 10);
  texture->Release();
}

TEST_F(Raster, PrimitivesAreScissoredToTheViewport) {
  MakeDevice();
  D3DVIEWPORT9 viewport{4, 5, 6, 7, 0, 1};
  ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);  // only the viewport
  // Clear is bounded by the viewport, so the viewport is opened to the full target before the next
  // clear; otherwise blue from the first one could not be told from the triangle's.
  viewport = D3DVIEWPORT9{0, 0, 16, 16, 0, 1};
  device_->SetViewport(&viewport);
  std::vector<uint32_t> cleared = Pixels();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  viewport = D3DVIEWPORT9{4, 5, 6, 7, 0, 1};
  device_->SetViewport(&viewport);
  // Far larger than the target: the guard band clips it first.
  TLVertex huge[3] = {{-1e6f, -1e6f, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                      {3e6f, -1e6f, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                      {-1e6f, 3e6f, 0.5f, 1, 0xFF0000FF, 0, 0, 0}};
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, huge, sizeof(TLVertex)), D3D_OK);
  std::vector<uint32_t> drawn = Pixels();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The viewport starts at (4, 5) and is 6 wide and 7 high, so it covers columns 4 to 9 and
      // rows 5 to 11. The triangle covers the whole target, which makes any pixel outside this box
      // a scissoring error.
      bool inside = x >= 4 && x < 10 && y >= 5 && y < 12;
      EXPECT_EQ(drawn[y * 16 + x] & 0xFFFFFF, inside ? 0xFFu : 0u) << x << "," << y;
      EXPECT_EQ(cleared[y * 16 + x] & 0xFFFFFF, inside ? 0xFFu : 0u) << x << "," << y;
    }
  }
}

TEST_F(Raster, TransformedGeometryIsClippedAtTheNearPlane) {
  MakeDevice(12, 12);
  // Near plane at view z 1: zc = z - 1, wc = z.
  D3DMATRIX projection{};
  // The rest of the matrix stays 0, including _44, so w is the view z alone. The lower corners get
  // w = -1; dividing by it without clipping would turn y = -2 into +2 and throw them above the
  // screen.
  projection._11 = projection._22 = 1;
  projection._33 = 1;
  projection._34 = 1;
  projection._43 = -1;
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  struct Vertex {
    float x, y, z;
    D3DCOLOR diffuse;
  };
  // Top edge at z 2 (on the viewport's top), bottom edge behind the eye (z -1):
  // the near plane meets it at y 2/3, z 1, which is screen row 2.
  Vertex quad[4] = {
      {-2, -2, -1, 0xFFFFFFFF}, {-2, 2, 2, 0xFFFFFFFF}, {2, -2, -1, 0xFFFFFFFF}, {2, 2, 2, 0xFFFFFFFF}};
  device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
  std::vector<uint32_t> pixels = Pixels();
  // Rows 0 and 1 are full across: x is -2 or 2 at the sides while z runs from 2 down to 1, so x /
  // z never falls inside the viewport's edges.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(pixels[y * 12 + x] & 0xFFFFFF, y < 2 ? 0xFFFFFFu : 0u) << x << "," << y;
  }
}

TEST_F(Raster, SixteenBitTargetsTruncateOrDitherWithTheFourByFourMatrix) {
  MakeDevice(16, 16, D3DFMT_R5G6B5);
  const uint8_t bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // 132 leaves a remainder of 4 when cut to five bits and none when cut to six. Without dither red
  // and blue are 16 and green is 33. With dither, matrix entries of 8 and more lift red and blue
  // to 17, and green stays 33 because t >> 2 adds at most 3.
  const uint32_t value = 132;
  for (BOOL dither : {FALSE, TRUE}) {
    device_->SetRenderState(D3DRS_DITHERENABLE, dither);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    Quad(0, 0, 16, 16, D3DCOLOR_XRGB(value, value, value));
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        uint32_t t = dither ? bayer[y & 3][x & 3] : 0;
        // No clamp is needed for 132, but a value close to 255 would need one: 255 + 7 shifted
        // right by 3 is 32, which does not fit in five bits.
        uint32_t five = (value + (t >> 1)) >> 3, six = (value + (t >> 2)) >> 2;
        // A 16-bit target is compared whole and unmasked, since all its bits hold colour.
        EXPECT_EQ(pixels[y * 16 + x], (five << 11) | (six << 5) | five)
            << "dither " << dither << " " << x << "," << y;
      }
    }
  }
}

TEST_F(Raster, LineStripsWithoutTheLastPixelDrawEachPixelOnce) {
  MakeDevice(24, 24);
  CountDraws();
  // Each of the four sides then draws 9 pixels and leaves its end to the next side, 36 in all,
  // which is the whole outline of a 10x10 box. The closing point (10, 10) is drawn only by the
  // first side. Drawn ends would count the corners twice.
  device_->SetRenderState(D3DRS_LASTPIXEL, FALSE);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  TLVertex frame[5] = {{10, 10, 0.5f, 1, 0x00010101, 0, 0, 0},
                       {19, 10, 0.5f, 1, 0x00010101, 0, 0, 0},
                       {19, 19, 0.5f, 1, 0x00010101, 0, 0, 0},
                       {10, 19, 0.5f, 1, 0x00010101, 0, 0, 0},
                       {10, 10, 0.5f, 1, 0x00010101, 0, 0, 0}};
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, frame, sizeof(TLVertex)), D3D_OK);
  std::vector<uint32_t> pixels = Pixels();
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      bool inBox = x >= 10 && x <= 19 && y >= 10 && y <= 19;
      bool outline = inBox && (x == 10 || x == 19 || y == 10 || y == 19);
      EXPECT_EQ(pixels[y * 24 + x] & 0xFFFFFF, outline ? 0x010101u : 0u) << x << "," << y;
    }
  }
}

TEST_F(Raster, ColourWriteMaskKeepsMaskedChannels) {
  MakeDevice();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1, 0);
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE);
  Quad(0, 0, 4, 4, 0xFFFFFFFF);
  // White passes only in red and blue, so green keeps the cleared 0x20.
  EXPECT_EQ(Pixels()[0] & 0xFFFFFF, 0xFF20FFu);
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  // Black would lower any channel it could write, so the unchanged pixel shows that an empty mask
  // stops all three.
  Quad(0, 0, 4, 4, 0xFF000000);
  EXPECT_EQ(Pixels()[0] & 0xFFFFFF, 0xFF20FFu);
}

}  // namespace

// A vertex that is not a number or infinite draws nothing of its primitive
// (and never reaches the pixel arithmetic, where it would overflow).
TEST_F(Raster, PrimitivesWithANonFiniteVertexDrawNothing) {
  MakeDevice();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The bad value stands in x for the triangle, in y for the strip's last corner and in both for
  // the line, so either coordinate alone must be enough to drop a primitive. The calls still
  // answer D3D_OK.
  for (float bad : {nan, inf, -inf}) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    const TLVertex triangle[3] = {{bad, 1, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                                  {8, 1, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                                  {1, 8, 0.5f, 1, 0xFF0000FF, 0, 0, 0}};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(TLVertex)), D3D_OK);
    const TLVertex quad[4] = {{0, 0, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                              {16, 0, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                              {0, 16, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                              {16, bad, 0.5f, 1, 0xFF0000FF, 0, 0, 0}};
    // The strip's first triangle is whole and draws; the second does not.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TLVertex)), D3D_OK);
    // The line is green and starts inside the blue triangle, so a single pixel of it would break
    // the comparison below.
    const TLVertex line[2] = {{1, 1, 0.5f, 1, 0xFF00FF00, 0, 0, 0}, {bad, bad, 0.5f, 1, 0xFF00FF00, 0, 0, 0}};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(TLVertex)), D3D_OK);
    const std::vector<uint32_t> drawn = Pixels();
    // The strip's first triangle has its long edge along x + y = 16. Centres on that edge are
    // outside, so pixel (15, 0) is drawn and (15, 1) is not.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        EXPECT_EQ(drawn[y * 16 + x] & 0xFFFFFF, x + y < 16 ? 0xFFu : 0u) << bad << " " << x << "," << y;
  }
}
