// The rasteriser's span fast paths give exactly the pixels of the reference
// path: random quads, triangles and states drawn both ways.
#include "DeviceFixture.h"

#include <cstring>

namespace {

// Draws one scene with the fast spans switched on and again with them off, and has
// ExpectFastMatchesReference compare the pixels. A scene is a callable that takes the flag: it
// sets the switch, makes a device, seeds a Random of its own, draws, and answers through
// PixelsAndRelease. The comparison rests on both runs making the same calls with the same numbers,
// so past the switch nothing in a scene may depend on the flag. The first test mixes states at
// random; the later ones hold most states still and go through address modes, colour maps,
// interpolated colours and stage arguments.
class FastSpans : public DeviceFixture {
 protected:
  // Draws the scene with the given seed and answers the back buffer.
  std::vector<uint32_t> Scene(uint32_t seed, bool fast, D3DFORMAT format) {
    // The switch is set before the device is made, so that the whole run, its first clear
    // included, happens under one setting.
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(48, 40, format, D3DFMT_D24S8);
    // Seeded afresh in each run: the fast and the reference scene take the same numbers in the
    // same order. A call to random made in one run alone would shift every later choice and make
    // the images differ for no fault of the spans.
    Random random(seed);
    IDirect3DTexture9* texture = MakeTexture(16, 8, random.Texels(16 * 8));
    // Depth is cleared to the far value because about half the draws test against it; without
    // that, what passes would depend on what the buffer held before.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0);
    // Each row is the operation, the source factor and the destination factor, in the order the
    // loop hands them to the render states. The second row, one and zero, simply replaces the
    // target, so blending is on but has no visible effect.
    const DWORD blends[][3] = {{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                               {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
                               {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                               {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
    for (int i = 0; i < 60; ++i) {
      device_->SetTexture(0, random.Pick(4) == 0 ? nullptr : texture);
      // One filter serves both minification and magnification, so a draw is point or bilinear
      // throughout, whichever way its texture is scaled.
      const DWORD filter = random.Pick(2) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
      device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
      device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
      device_->SetSamplerState(0, D3DSAMP_ADDRESSU, random.Pick(2) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, random.Pick(4) != 0);
      const DWORD* blend = blends[random.Pick(4)];
      device_->SetRenderState(D3DRS_BLENDOP, blend[0]);
      device_->SetRenderState(D3DRS_SRCBLEND, blend[1]);
      device_->SetRenderState(D3DRS_DESTBLEND, blend[2]);
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, random.Pick(3) == 0);
      // With the test on, an alpha of 0x80 is kept and 0x7F is dropped, so the random alphas fall
      // on both sides of the reference.
      device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
      device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      // The values 0 and 1 are D3DZB_FALSE and D3DZB_TRUE. The range must not grow to 2,
      // D3DZB_USEW, since a draw with a W buffer is refused and would compare nothing.
      device_->SetRenderState(D3DRS_ZENABLE, random.Pick(2));
      device_->SetRenderState(D3DRS_DITHERENABLE, random.Pick(2));
      device_->SetRenderState(D3DRS_SPECULARENABLE, random.Pick(2));
      // The mask 0x5 is red (1) plus blue (4): now and then a draw has to leave the target's green
      // and alpha as they were.
      device_->SetRenderState(D3DRS_COLORWRITEENABLE, random.Pick(5) == 0 ? 0x5 : 0xF);
      device_->SetTextureStageState(0, D3DTSS_ALPHAOP, random.Pick(2) ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
      // Setting bit 30 keeps a random diffuse alpha at 0x40 or more, so no such draw is wholly
      // transparent before the texture has its say.
      const D3DCOLOR diffuse = random.Pick(2) ? 0xFFFFFFFF : (random() | 0x40000000u);
      const D3DCOLOR specular = random.Pick(2) ? 0 : (random() & 0x00FFFFFFu);
      // Whole-pixel quads at -0.5 (1:1), scaled quads, and free triangles.
      const float x = static_cast<float>(random.Pick(40) - 4), y = static_cast<float>(random.Pick(32) - 4);
      const float w = static_cast<float>(random.Pick(20) + 1), h = static_cast<float>(random.Pick(16) + 1);
      const float z = random.Real(0.0f, 1.0f);
      const int kind = random.Pick(3);
      if (kind == 0) {
        // The texture is 16 by 8, so steps of 1/16 and 1/8 start the quad on a texel's edge. With
        // x = 5 and u0 = 3/16 the left edge lies at 4.5, and the centre of pixel 5 reads u =
        // 3.5/16, the middle of texel 3. A width of 20 spans 1.25 of the texture, so wrapping and
        // clamping come into play too.
        const float u0 = static_cast<float>(random.Pick(16)) / 16,
                    v0 = static_cast<float>(random.Pick(8)) / 8;
        // Bottom left, top left, bottom right, top right: the strip turns clockwise on the screen
        // and so passes Direct3D's default culling of counter-clockwise faces.
        TLVertex v[4] = {{x - 0.5f, y + h - 0.5f, z, 1, diffuse, specular, u0, v0 + h / 8},
                         {x - 0.5f, y - 0.5f, z, 1, diffuse, specular, u0, v0},
                         {x + w - 0.5f, y + h - 0.5f, z, 1, diffuse, specular, u0 + w / 16, v0 + h / 8},
                         {x + w - 0.5f, y - 0.5f, z, 1, diffuse, specular, u0 + w / 16, v0}};
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
      } else if (kind == 1) {
        Quad(random.Real(-4, 44), random.Real(-4, 36), random.Real(-4, 52), random.Real(-4, 44), diffuse, z,
             random.Real(-1, 1), random.Real(-1, 1), random.Real(-1, 2), random.Real(-1, 2));
      } else {
        TLVertex v[3];
        // Corners may lie outside the 48 by 40 target and depths outside 0 to 1, so the spans get
        // cut at the edges and by depth. An rhw that differs from corner to corner makes the
        // interpolation perspective.
        for (TLVertex& p : v)
          p = TLVertex{random.Real(-8, 56),
                       random.Real(-8, 48),
                       random.Real(-0.2f, 1.2f),
                       random.Real(0.2f, 1.0f),
                       random(),
                       random() & 0xFFFFFF,
                       random.Real(-1, 2),
                       random.Real(-1, 2)};
        // Random corners wind either way, and culling would drop many of them. Nothing in the loop
        // turns it back on, so it stays off for the draws that follow; both runs reach this point
        // at the same draw.
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TLVertex));
      }
    }
    return PixelsAndRelease(texture);
  }
};

TEST_F(FastSpans, GiveTheReferencePixelsOnEveryTarget) {
  // Four formats by twelve seeds make 48 comparisons. The two 16-bit formats are the ones where
  // dithering has colour bits to lose.
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      ExpectFastMatchesReference([&](bool fast) { return Scene(seed, fast, format); },
                                 "format " + std::to_string(format) + " seed " + std::to_string(seed));
    }
  }
}

// Triangles whose texture coordinates follow no screen axis (turned, or in
// perspective) sample each pixel on its own: every address mode on each
// axis, point and bilinear, textures whose sizes are powers of two and not,
// coordinates reaching several repeats out either way.
TEST_F(FastSpans, SampleEachPixelInEveryAddressMode) {
  const DWORD modes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER,
                         D3DTADDRESS_MIRRORONCE};
  // The sizes are powers of two on both axes, on neither, and a texture one texel wide, where
  // neighbouring columns are the same texel unless the border comes in.
  const UINT sizes[][2] = {{16, 8}, {12, 5}, {1, 32}};
  for (const auto& size : sizes) {
    for (DWORD u : modes) {
      for (DWORD v : modes) {
        auto scene = [&](bool fast) {
          layer::d3d9control::UseFastSpans(fast);
          MakeDevice(40, 40, D3DFMT_X8R8G8B8);
          // The modes run from 1 to 5, so u * 7 + v differs for each pair within one size: modes 1
          // and 5 give 12, modes 2 and 1 give 15. The flag has no part in the seed.
          Random random(u * 7 + v + size[0]);
          IDirect3DTexture9* texture = MakeTexture(size[0], size[1], random.Texels(size[0] * size[1]));
          device_->SetTexture(0, texture);
          device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
          device_->SetSamplerState(0, D3DSAMP_ADDRESSU, u);
          device_->SetSamplerState(0, D3DSAMP_ADDRESSV, v);
          // An opaque colour with unequal channels, so that a border sample shows up as such and
          // swapped channels would be seen.
          device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0xFF20C040);
          for (int i = 0; i < 8; ++i) {
            const DWORD filter = i % 2 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
            device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
            device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
            TLVertex corners[3];
            // The unequal rhw values bring the perspective, and the white diffuse leaves the texel
            // unchanged when the stage modulates by it, so a difference points to the sampling.
            for (TLVertex& c : corners) {
              c = {random.Real(-8, 48), random.Real(-8, 48), 0.5f, random.Real(0.3f, 1.0f), 0xFFFFFFFF, 0,
                   random.Real(-3, 4),  random.Real(-3, 4)};
            }
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(TLVertex));
          }
          return PixelsAndRelease(texture);
        };
        ExpectFastMatchesReference(scene, "size " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                              " modes " + std::to_string(u) + " " + std::to_string(v));
      }
    }
  }
}

// The stage's texel-to-colour maps are kept from draw to draw by their
// inputs: draws that differ in one input each, many more of them than maps
// are kept, drawn round after round, each with its own map.
TEST_F(FastSpans, GiveEachStageItsOwnColourMap) {
  struct Stage {
    DWORD colourOp, colourArg1, alphaOp, factor;
    D3DCOLOR diffuse, specular;
    BOOL specularOn;
  };
  const Stage base{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_MODULATE, 0xFFFFFFFF, 0xC0A08060, 0, FALSE};
  std::vector<Stage> stages;
  for (const Stage& one :
       {Stage{D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTOP_MODULATE, 0xFFFFFFFF, 0xC0A08060, 0, FALSE},
        Stage{D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTOP_MODULATE, 0x80FF4020, 0xC0A08060, 0, FALSE},
        Stage{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, 0xFFFFFFFF, 0xC0A08060, 0, FALSE},
        Stage{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_MODULATE, 0xFFFFFFFF, 0xC0A08060, 0x304050, TRUE},
        Stage{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_MODULATE, 0xFFFFFFFF, 0xC0A08060, 0x304050, FALSE},
        Stage{D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTOP_MODULATE, 0x80FF4021, 0xC0A08060, 0, FALSE}})
    stages.push_back(one);
  for (uint32_t i = 0; i < 1100; ++i) {
    Stage one = base;
    // The multiplier is odd, so the products stay distinct even where they wrap past 32 bits, and
    // no two of these stages share a diffuse colour: i = 0 gives 0x40000000, i = 1 gives
    // 0x41010305.
    one.diffuse = 0x40000000u + i * 0x01010305u;
    stages.push_back(one);
  }
  auto scene = [&](bool fast) {
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(64, 64, D3DFMT_X8R8G8B8);
    Random random(7);
    std::vector<uint32_t> texels(8 * 8);
    for (uint32_t& t : texels) t = random();
    IDirect3DTexture9* texture = MakeTexture(8, 8, texels);
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlend(kBlendPresets[0]);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    for (int round = 0; round < 3; ++round) {
      for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& st = stages[(i * 7 + static_cast<size_t>(round)) % stages.size()];
        device_->SetTextureStageState(0, D3DTSS_COLOROP, st.colourOp);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, st.colourArg1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, st.alphaOp);
        device_->SetRenderState(D3DRS_TEXTUREFACTOR, st.factor);
        device_->SetRenderState(D3DRS_SPECULARENABLE, st.specularOn);
        // The draws fill a grid of 8 by 8 cells, each 8 pixels wide, so the 8 by 8 texture lands
        // 1:1. Draw 13 goes to column 5, row 1, at (39.5, 7.5); draw 64 is back in the first cell
        // and blends over what is there.
        const float x = static_cast<float>(i % 8 * 8) - 0.5f, y = static_cast<float>(i / 8 % 8 * 8) - 0.5f;
        TLVertex v[4] = {{x, y + 8, 0.5f, 1, st.diffuse, st.specular, 0, 1},
                         {x, y, 0.5f, 1, st.diffuse, st.specular, 0, 0},
                         {x + 8, y + 8, 0.5f, 1, st.diffuse, st.specular, 1, 1},
                         {x + 8, y, 0.5f, 1, st.diffuse, st.specular, 1, 0}};
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
      }
    }
    return PixelsAndRelease(texture);
  };
  ExpectFastMatchesReference(scene, "colour maps");
}

// Colours that vary over the triangle: the stages that modulate the texture
// by the diffuse colour take their own step, the others (near misses among
// them) the general one; both give the reference pixels.
TEST_F(FastSpans, ModulateInterpolatedColoursAsTheReferenceDoes) {
  struct Stage {
    DWORD colourArg1, colourArg2, alphaOp, alphaArg1;
  };
  // At stage 0 the current colour is the diffuse one, so the first three rows hold the same colour
  // product written three ways, the third with the diffuse alpha multiplied by itself. Each later
  // row departs from the first in a single field.
  const Stage stages[] = {
      {D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE},
      {D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_TEXTURE},
      {D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_DIFFUSE},
      {D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE},
      {D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, D3DTOP_MODULATE, D3DTA_TEXTURE},
      {D3DTA_TEXTURE, D3DTA_SPECULAR, D3DTOP_MODULATE, D3DTA_TEXTURE},
      {D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE},
      {D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TFACTOR},
  };
  auto scene = [&](bool fast) {
    layer::d3d9control::UseFastSpans(fast);
    MakeDevice(64, 64, D3DFMT_X8R8G8B8);
    Random random(11);
    IDirect3DTexture9* texture = MakeTexture(8, 8, random.Texels(8 * 8));
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FF8040);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    for (int i = 0; i < 160; ++i) {
      const Stage& st = stages[i % std::size(stages)];
      device_->SetTextureStageState(0, D3DTSS_COLORARG1, st.colourArg1);
      device_->SetTextureStageState(0, D3DTSS_COLORARG2, st.colourArg2);
      device_->SetTextureStageState(0, D3DTSS_ALPHAOP, st.alphaOp);
      device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, st.alphaArg1);
      device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      // The quotient moves on after each pass over the eight stages: specular alternates every 8
      // draws and the alpha test every 16, so 32 draws give each stage all four combinations, and
      // 160 draws do so five times. Draw 27 is stage 3 with both on.
      device_->SetRenderState(D3DRS_SPECULARENABLE, i / std::size(stages) % 2);
      device_->SetRenderState(D3DRS_ALPHATESTENABLE, i / std::size(stages) % 4 >= 2);
      device_->SetRenderState(D3DRS_ALPHAREF, 0x40);
      device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      SetBlend(kBlendPresets[random.Pick(static_cast<int>(std::size(kBlendPresets)))]);
      TLVertex v[3];
      // Three unrelated colours at the corners make diffuse and specular change from pixel to
      // pixel, while an rhw of 1 keeps the interpolation linear on the screen.
      for (TLVertex& corner : v) {
        corner = {random.Real(-8, 72), random.Real(-8, 72), 0.5f, 1, random(), random(),
                  random.Real(-1, 2),  random.Real(-1, 2)};
      }
      device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TLVertex));
    }
    return PixelsAndRelease(texture);
  };
  ExpectFastMatchesReference(scene, "interpolated colours");
}

// The colour maps are worked out channel by channel: every operation with
// every argument, complemented or not, and alpha arguments that replicate,
// over texels of every value in each channel.
TEST_F(FastSpans, BuildColourMapsForEveryStageArgument) {
  struct Stage {
    DWORD colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2;
  };
  constexpr DWORD kC = D3DTA_COMPLEMENT, kR = D3DTA_ALPHAREPLICATE;
  const Stage stages[] = {
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
      {D3DTOP_MODULATE, D3DTA_TEXTURE | kC, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE | kC},
      {D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_SPECULAR, D3DTA_TEXTURE | kC},
      {D3DTOP_MODULATE, D3DTA_SPECULAR | kC, D3DTA_TFACTOR | kC, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR},
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TEXTURE | kC, D3DTOP_MODULATE, D3DTA_TEXTURE | kR, D3DTA_TEXTURE},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE | kC, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE | kR | kC,
       D3DTA_DIFFUSE},
      {D3DTOP_SELECTARG1, D3DTA_SPECULAR, D3DTA_TEXTURE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE | kC},
      {D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT},
      {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR | kC, D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_SPECULAR},
      {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
  };
  auto scene = [&](bool fast) {
    layer::d3d9control::UseFastSpans(fast);
    // Ten stages, each with specular off and on, need 20 squares of 16 pixels: four to a row and
    // five rows, hence 64 by 80. One more stage would fall below the target and go unchecked
    // unless the height grows with it. The format has alpha, so the alpha operation's result is
    // compared as well.
    MakeDevice(64, 80, D3DFMT_A8R8G8B8);
    // A 16 x 16 texture whose texels run through every value of each channel.
    std::vector<uint32_t> texels(16 * 16);
    // Alpha and blue rise with i, red falls, and green steps by 7, which is odd and so still meets
    // all 256 values. Texel 37 has alpha 0x25, red 0xDA, green 259 & 255 = 3 and blue 0x25, giving
    // 0x25DA0325.
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = i << 24 | (255 - i) << 16 | (i * 7 & 255) << 8 | i;
    IDirect3DTexture9* texture = MakeTexture(16, 16, texels);
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x9060C0F0);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    // Counts the squares: number 6 goes to column 2, row 1, with its corner at (31.5, 15.5). No
    // square covers another, so each stage's result can be read on its own.
    int at = 0;
    for (const Stage& st : stages) {
      for (BOOL specularOn : {FALSE, TRUE}) {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, st.colourOp);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, st.colourArg1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, st.colourArg2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, st.alphaOp);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, st.alphaArg1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, st.alphaArg2);
        device_->SetRenderState(D3DRS_SPECULARENABLE, specularOn);
        // Each stage copies the texture 1:1 into a square of its own.
        const float x = static_cast<float>(at % 4 * 16) - 0.5f, y = static_cast<float>(at / 4 * 16) - 0.5f;
        // Both colours are the same at all four corners, so within a square only the texel varies.
        // In each channel diffuse, specular and the texture factor hold three different values,
        // red being 0x40, 0xC0 and 0x60, so taking the wrong argument changes the result.
        const D3DCOLOR diffuse = 0xA0408030, specular = 0x50C020E0;
        TLVertex v[4] = {{x, y + 16, 0.5f, 1, diffuse, specular, 0, 1},
                         {x, y, 0.5f, 1, diffuse, specular, 0, 0},
                         {x + 16, y + 16, 0.5f, 1, diffuse, specular, 1, 1},
                         {x + 16, y, 0.5f, 1, diffuse, specular, 1, 0}};
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
        ++at;
      }
    }
    return PixelsAndRelease(texture);
  };
  ExpectFastMatchesReference(scene, "stage arguments");
}

}  // namespace
