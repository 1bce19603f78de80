#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSprAnim.h"
#include "LogCapture.h"
#include "ModeHelpers.h"
#include "SprAnimFixture.h"

#include <limits>

namespace {

using namespace zorvtest;

// Cell 0: the red 8x8 image at (2, 0); cell 1 (at (5, 5)): the green 4x4 at
// the origin. One track: cell 0 at (10, 20) from 0, cell 1 at (0, 0) from 10;
// the animation is 20 long.
std::string RedThenGreen() {
  return BuildAnmdImage(
      {{0, 0, {AnmdImagePart(2, 0, 0, 0, 8, 8, 0)}}, {5, 5, {AnmdImagePart(0, 0, 0, 0, 4, 4, 1)}}},
      {{20, {{20, {{0, 0, 10, 20}, {10, 1, 0, 0}}}}}});
}

// One cell drawn for ever.
std::string OneCell(std::vector<AnmdPart> parts, std::vector<AnmdCell> more = {}) {
  std::vector<AnmdCell> cells{{0, 0, std::move(parts)}};
  cells.insert(cells.end(), more.begin(), more.end());
  return BuildAnmdImage(cells, {{10, {{10, {{0, 0}}}}}});
}

class SprAnimTest : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    queued.Init(fileSys.get(), nullptr, false, nullptr);
  }
  void ReleaseUsers() override { anim.Reset(); }
  // A palette bank of one 8 x 8 image of colour 1, red in its own palette.
  CImageBankHandle* RedPaletteBank() {
    std::vector<uint32_t> own(256, 0);
    own[1] = kAnimRed;
    folder.Write("data/p.bnd", BuildBnkd({BnkdIndexed("i", 8, 8, 1, own)}));
    CImageBankHandle* bank = nullptr;
    banks.Open(&bank, "p.bnd", true, true, true, true);
    if (bank) heldBanks.push_back(bank);
    return bank;
  }
  // Data read on the loader thread: loading until the worker's results are taken.
  CSprAnimData* Queued(const std::string& name, const std::string& bytes) {
    folder.Write("data/" + name, bytes);
    CSprAnimData* data = nullptr;
    queued.Get(&data, name.c_str(), nullptr, true);
    if (data) heldData.push_back(data);
    return data;
  }
  // The animation bound to the solid bank, checked ready.
  void Bind(const std::string& bytes) {
    anim.SetAnim(Anim("a.amd", bytes), Bank(), nullptr);
    ASSERT_EQ(anim.CheckLoaded(), 1);
  }
  // A device made again, not pure, so that its states read back (before any texture is made).
  bool ReadableDevice() {
    graphics_.Shutdown();
    layer::d3d9control::SetPureDeviceSupported(false);
    if (graphics_.Create(nullptr, window_, 800, 600, 32, 0, 1, 256) != S_OK) return false;
    device_ = graphics_.m_pd3dDevice;
    qvk::NDxSetRenderState(device_, D3DRS_CULLMODE, D3DCULL_NONE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    return true;
  }
  DWORD AlphaRef() {
    DWORD ref = 0;
    device_->GetRenderState(D3DRS_ALPHAREF, &ref);
    return ref;
  }
  std::vector<uint32_t> DrawAt(float x, float y, uint32_t flags = 0, float sx = 1.0f, float sy = 1.0f) {
    const float pos[3] = {x, y, 1.0f}, scale[2] = {sx, sy};
    return Drawn([&] { anim.Draw(device_, pos, scale, 0xFFFFFFFF, 0, flags); });
  }

  CSprAnimMap queued;
  CSprAnim anim;
};

TEST_F(SprAnimTest, FramesAtTheirTimesLandWhereKeyCellAndPartPlaceThem) {
  Bind(RedThenGreen());
  EXPECT_EQ(anim.GetTime().m_nLength, 20);
  struct Case {
    int32_t time;
    uint32_t flags;
    float sx;
    uint32_t colour;
    std::string box;
  };
  // Centre = position + (key + cell + part), mirrored and scaled by the world.
  const Case cases[] = {
      {3, 0, 1, kAnimRed, Centred(100 + 10 + 0 + 2, 50 + 20 + 0 + 0, 8, 8)},
      {12, 0, 1, kAnimGreen, Centred(100 + 0 + 5 + 0, 50 + 0 + 5 + 0, 4, 4)},
      {0, SPRANIM_MIRROR_H, 2, kAnimRed, Centred(100 - (10 + 2) * 2, 70, 16, 8)},
      {0, SPRANIM_MIRROR_V, 1, kAnimRed, Centred(112, 50 - 20, 8, 8)},
      {0, 0x7FFC, 1, kAnimRed, Centred(112, 70, 8, 8)},  // the low bits above the mirrors are dropped
  };
  for (const Case& c : cases) {
    anim.SetTime(c.time);
    const std::vector<uint32_t> frame = DrawAt(100, 50, c.flags, c.sx);
    EXPECT_EQ(Str(Box(frame, c.colour)), c.box) << "time " << c.time << " flags " << c.flags;
    EXPECT_EQ(Str(Box(frame, c.colour == kAnimRed ? kAnimGreen : kAnimRed)), "0,0,0,0");
  }
  // The instance's flip bits combine with the caller's.
  anim.m_dwFlip = SPRANIM_MIRROR_H;
  anim.SetTime(0);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), Centred(100 - 12, 70, 8, 8));
  EXPECT_EQ(Str(Box(DrawAt(100, 50, SPRANIM_MIRROR_H), kAnimRed)), Centred(112, 70, 8, 8));
  // A world matrix draws as the position and scale it holds.
  anim.m_dwFlip = 0;
  D3DMATRIX world{};
  world._11 = 2.0f;
  world._22 = world._33 = world._44 = 1.0f;
  world._41 = 300;
  world._42 = 200;
  world._43 = 1.0f;
  EXPECT_EQ(Str(Box(Drawn([&] { anim.DrawMatrix(device_, world, 0xFFFFFFFF, 0, 0); }), kAnimRed)),
            Centred(300 + 12 * 2, 220, 16, 8));
}

TEST_F(SprAnimTest, LoopCountDecidesWhichFrameTheRunningClockShows) {
  Bind(RedThenGreen());
  struct Case {
    int32_t loopCount;
    int updates;
    std::vector<int> ended;
    uint32_t shown;
  };
  // Updates by 3: play time 27 is 7 into the second pass when looped, past
  // the end (the last key) when not.
  const Case cases[] = {
      {1, 9, {7}, kAnimGreen}, {-1, 9, {}, kAnimRed}, {2, 9, {}, kAnimRed},
      {2, 14, {14}, kAnimRed},  // the second pass ends at 42, which the looped lookup shows as 2
      {-2, 9, {}, kAnimGreen},
  };
  for (const Case& c : cases) {
    anim.SetLoop(c.loopCount);
    anim.ResetTime();
    std::vector<int> ended;
    for (int i = 1; i <= c.updates; ++i)
      if (anim.Update(3)) ended.push_back(i);
    EXPECT_EQ(ended, c.ended) << "loop count " << c.loopCount;
    const std::vector<uint32_t> frame = DrawAt(100, 50);
    EXPECT_NE(Box(frame, c.shown).right, 0) << "loop count " << c.loopCount;
  }
  EXPECT_EQ(anim.GetLoopIndex(), 27 / 20);
}

TEST_F(SprAnimTest, NothingIsDrawnUntilDataAndBankHaveLoaded) {
  CSprAnim empty;
  EXPECT_EQ(empty.CheckLoaded(), 1) << "nothing to load";
  EXPECT_EQ(Str(Box(Drawn([&] {
                      const float pos[3] = {100, 50, 1}, scale[2] = {1, 1};
                      empty.Draw(device_, pos, scale, 0xFFFFFFFF, 0, 0);
                    }),
                    kAnimBlack)),
            "0,0,800,600")
      << "and nothing drawn: it never became ready";

  // A bank read on the loader thread: loading until the worker's results are taken.
  anim.SetAnim(Anim("a.amd", RedThenGreen()), Bank("solid.bnd", false), nullptr);
  EXPECT_EQ(anim.CheckLoaded(), 0);
  const float pos[3] = {100, 50, 1}, scale[2] = {1, 1};
  device_->BeginScene();
  anim.Draw(device_, pos, scale, 0xFFFFFFFF, 0, 0);
  device_->EndScene();
  EXPECT_EQ(Str(Box(Frame(), kAnimRed)), "0,0,0,0");
  fileSys->WaitAll(true);
  EXPECT_EQ(anim.CheckLoaded(), 1);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), Centred(112, 70, 8, 8));

  // Setting resources goes back to loading; a damaged file fails until set again.
  anim.SetAnim(Queued("bad.amd", "ANMD"), Bank(), nullptr);
  EXPECT_EQ(anim.CheckLoaded(), 0);
  fileSys->WaitAll(true);
  EXPECT_EQ(anim.CheckLoaded(), -1);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimBlack)), "0,0,800,600");
  std::string damaged = BuildBnkd({BnkdSolid("red", 8, 8, kAnimRed)});
  damaged[0] = 'X';
  folder.Write("data/bad.bnd", damaged);
  CImageBankHandle* bad = nullptr;
  banks.Open(&bad, "bad.bnd", true, false, true, false);  // whole-bank mode keeps a bank that failed
  ASSERT_NE(bad, nullptr);
  heldBanks.push_back(bad);
  anim.SetAnim(Anim("a.amd", RedThenGreen()), bad, nullptr);
  EXPECT_EQ(anim.CheckLoaded(), -1) << "a failed bank";
  anim.Reset();
  EXPECT_EQ(anim.CheckLoaded(), 1);
  EXPECT_EQ(anim.GetTime().m_nLoopCount, 1);
}

TEST_F(SprAnimTest, ALayerStillLoadingDoesNotHoldTheInstanceButAFailedOneFailsIt) {
  CSprAnimData* layer = Queued("layer.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 2)}));
  ASSERT_NE(layer, nullptr);
  anim.SetAnim(Anim("a.amd", RedThenGreen()), Bank(), nullptr);
  anim.SetLayerResource(2, layer, Bank(), nullptr, true);
  EXPECT_TRUE(layer->IsLoading());
  EXPECT_EQ(anim.CheckLoaded(), 1);
  EXPECT_EQ(anim.GetLayer(0), nullptr) << "layers below the index exist, inactive";
  ASSERT_NE(anim.GetLayer(2), nullptr);
  fileSys->WaitAll(true);
  anim.SetLayerResource(1, Queued("bad.amd", "ANMD"), nullptr, nullptr, true);
  fileSys->WaitAll(true);
  EXPECT_EQ(anim.CheckLoaded(), -1);
  anim.ClearLayer(1);
  anim.SetLayerResource(2, layer, Bank(), nullptr, true);
  EXPECT_EQ(anim.CheckLoaded(), 1) << "the cleared layer no longer counts";
}

TEST_F(SprAnimTest, DrawFlagsThatRefuseOrChangeTheDrawing) {
  // Red then blue at the same place: the blue one ends on top.
  Bind(OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0), AnmdImagePart(0, 0, 0, 0, 8, 8, 2)}));
  const std::string at = Centred(100, 50, 8, 8);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimBlue)), at);
  EXPECT_EQ(Str(Box(DrawAt(100, 50, SPRANIM_PARTS_BACKWARDS), kAnimRed)), at);
  EXPECT_EQ(Str(Box(DrawAt(100, 50, SPRANIM_PARTS_BACKWARDS), kAnimBlue)), "0,0,0,0");
  anim.m_fEnlarge = 2.0f;
  EXPECT_EQ(Str(Box(DrawAt(100, 50, SPRANIM_ENLARGE), kAnimBlue)), Centred(100, 50, 16, 16));
  for (uint32_t refused : {SPRANIM_ALT_DRAW, SPRANIM_ORIENTED, SPRANIM_NO_DRAW})
    EXPECT_EQ(Str(Box(DrawAt(100, 50, refused), kAnimBlack)), "0,0,800,600") << refused;
  const float pos[3] = {100, 50, 1}, scale[2] = {1, 1};
  EXPECT_EQ(anim.DrawOriented(device_, pos, scale, nullptr, 0xFFFFFFFF, 0, 0), 0);
}

// Parts are placed in their cell once and kept; an enlargement of 1 places
// them again at each draw: turned, scaled and offset parts land alike.
TEST_F(SprAnimTest, KeptPlacementsDrawAsPlacementsMadeAtTheDraw) {
  Bind(BuildAnmdImage({{3,
                        -2,
                        {AnmdImagePart(5, 1, 0, 0, 8, 8, 0, 0, 1.0f, 0.5f, 1.5f, 0.75f),
                         AnmdImagePart(-4, 6, 0, 0, 8, 8, 2, 0, 1.0f, 0.0f, 2.0f, 1.0f)}}},
                      {{10, {{10, {{0, 0, 7, -5}}}}}}));
  const std::vector<uint32_t> kept = DrawAt(100, 50, 0, 2.0f, 1.5f);
  EXPECT_NE(Str(Box(kept, kAnimRed)), "0,0,0,0");
  EXPECT_NE(Str(Box(kept, kAnimBlue)), "0,0,0,0");
  anim.m_fEnlarge = 1.0f;
  EXPECT_EQ(DrawAt(100, 50, SPRANIM_ENLARGE, 2.0f, 1.5f), kept);
  EXPECT_EQ(DrawAt(100, 50, SPRANIM_ENLARGE | SPRANIM_MIRROR_H, 2.0f, 1.5f),
            DrawAt(100, 50, SPRANIM_MIRROR_H, 2.0f, 1.5f));
}

// The alternative draw goes through the device's transforms, for worlds
// whose y axis points up: its vertical mirror is turned round so that the
// frame stands upright there.
TEST_F(SprAnimTest, TheAlternativeDrawStandsUprightInAYUpWorld) {
  Bind(OneCell({AnmdImagePart(0, -10, 0, 0, 8, 8, 0)}));
  const std::string upright = Centred(100, 140, 8, 8);
  EXPECT_EQ(Str(Box(DrawAt(100, 150), kAnimRed)), upright) << "on the screen: 10 above the anchor";
  // World y up: screen y = 600 - y.
  D3DMATRIX projection{};
  const D3DMATRIX identity = Identity();
  projection._11 = 1.0f / 400;
  projection._41 = -1.0f;
  projection._22 = 1.0f / 300;
  projection._42 = -1.0f;
  projection._33 = projection._44 = 1.0f;
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTransform(D3DTS_VIEW, &identity);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  const float pos[3] = {100, 600 - 150, 0.5f}, scale[2] = {1, 1};
  EXPECT_EQ(Str(Box(Drawn([&] { anim.DrawAlt(device_, pos, scale, 0xFFFFFFFF, 0, 0); }), kAnimRed)), upright);
  EXPECT_EQ(
      Str(Box(Drawn([&] { anim.DrawAlt(device_, pos, scale, 0xFFFFFFFF, 0, SPRANIM_MIRROR_V); }), kAnimRed)),
      Centred(100, 160, 8, 8))
      << "the caller's mirror still turns it over";
}

// Depth by height: an image's depth grows with its distance below the
// anchor times the slope; the screen draw drops depths above 1.
TEST_F(SprAnimTest, DepthByHeightMovesImagesBelowTheAnchorBack) {
  Bind(OneCell({AnmdImagePart(0, 20, 0, 0, 8, 8, 0), AnmdImagePart(0, -20, 0, 0, 8, 8, 2)}));
  const float pos[3] = {100, 100, 0.9f}, scale[2] = {1, 1};
  auto drawn = [&](uint32_t flags) {
    return Drawn([&] { anim.Draw(device_, pos, scale, 0xFFFFFFFF, 0, flags); });
  };
  anim.m_fDepthSlope = 0.01f;
  std::vector<uint32_t> frame = drawn(0);
  EXPECT_NE(Box(frame, kAnimRed).right, 0) << "without the flag every image is at depth 0.9";
  frame = drawn(SPRANIM_DEPTH_BY_HEIGHT);
  EXPECT_EQ(Str(Box(frame, kAnimRed)), "0,0,0,0") << "20 below: 0.9 + 0.2 is past the far plane";
  EXPECT_EQ(Str(Box(frame, kAnimBlue)), Centred(100, 80, 8, 8)) << "20 above: 0.7";
  frame = drawn(SPRANIM_DEPTH_BY_HEIGHT | SPRANIM_MIRROR_V);
  EXPECT_EQ(Str(Box(frame, kAnimBlue)), "0,0,0,0") << "mirrored, the blue image is the one below";
  EXPECT_EQ(Str(Box(frame, kAnimRed)), Centred(100, 80, 8, 8));
}

TEST_F(SprAnimTest, BlendedImagesSetTheDepthStatesTheFlagsAsk) {
  // Blend preset 0 and preset 1 (additive over black keeps the colour).
  struct Case {
    uint16_t blend;
    uint32_t flags;
    DWORD zAfter, zWriteAfter;
  };
  ASSERT_TRUE(ReadableDevice());
  const Case cases[] = {
      {0, 0, 0, 0},  // blend 0 never touches them
      {1, 0, TRUE, TRUE},
      {1, SPRANIM_KEEP_DEPTH, 0, 0},
      {1, SPRANIM_NO_DEPTH_TEST, TRUE, TRUE},
      {1, SPRANIM_KEEP_DEPTH | SPRANIM_NO_DEPTH_TEST, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    anim.SetAnim(Anim("b" + std::to_string(c.blend) + ".amd",
                      OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0, 0, 1.0f, 0, 1, 1, c.blend)})),
                 Bank(), nullptr);
    ASSERT_EQ(anim.CheckLoaded(), 1);
    DrawAt(100, 50);
    qvk::NDxSetRenderState(device_, D3DRS_ZENABLE, 0);
    qvk::NDxSetRenderState(device_, D3DRS_ZWRITEENABLE, 0);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHAREF, 77);
    const std::vector<uint32_t> frame = DrawAt(100, 50, c.flags);
    EXPECT_NE(Box(frame, kAnimRed).right, 0);
    DWORD z = 5, zWrite = 5;
    device_->GetRenderState(D3DRS_ZENABLE, &z);
    device_->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
    EXPECT_EQ(z, c.zAfter) << "blend " << c.blend << " flags " << c.flags;
    EXPECT_EQ(zWrite, c.zWriteAfter) << "blend " << c.blend << " flags " << c.flags;
    EXPECT_EQ(AlphaRef(), 8u) << "32-bit textures test alpha against 8";
  }
}

// Palette banks draw each instance's palette in its palette texture format,
// whose single alpha bit is tested against 128 for opaque colours.
TEST_F(SprAnimTest, PaletteBanksDrawTheInstancesPalette) {
  ASSERT_TRUE(ReadableDevice());
  std::vector<uint32_t> green(256, 0);
  green[1] = kAnimGreen;
  CImageBankHandle* bank = RedPaletteBank();
  ASSERT_NE(bank, nullptr);
  const std::string cell = OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0)});
  anim.SetAnim(Anim("a.amd", cell), bank, green.data());
  ASSERT_EQ(anim.CheckLoaded(), 1);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimGreen)), Centred(100, 50, 8, 8));
  EXPECT_EQ(AlphaRef(), 128u);
  const float pos[3] = {100, 50, 1}, scale[2] = {1, 1};
  Drawn([&] { anim.Draw(device_, pos, scale, 0xFEFFFFFF, 0, 0); });
  EXPECT_EQ(AlphaRef(), 8u) << "a colour not quite opaque";
  CSprAnim plain;
  plain.SetAnim(heldData.back(), bank, nullptr);
  ASSERT_EQ(plain.CheckLoaded(), 1);
  EXPECT_EQ(Str(Box(Drawn([&] { plain.Draw(device_, pos, scale, 0xFFFFFFFF, 0, 0); }), kAnimRed)),
            Centred(100, 50, 8, 8))
      << "without a palette of its own the image's palette";
}

// Setting the resources again copies the new palette over the old one in
// place: the next draw shows the new colours, and the old ones come back.
TEST_F(SprAnimTest, APaletteSetAgainDrawsItsNewColours) {
  ASSERT_TRUE(ReadableDevice());
  CImageBankHandle* bank = RedPaletteBank();
  ASSERT_NE(bank, nullptr);
  CSprAnimData* data = Anim("a.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}));
  std::vector<uint32_t> palette(256, 0);
  for (uint32_t colour : {kAnimGreen, kAnimBlue, kAnimGreen}) {
    palette[1] = colour;
    anim.SetAnim(data, bank, palette.data());
    ASSERT_EQ(anim.CheckLoaded(), 1);
    EXPECT_EQ(Str(Box(DrawAt(100, 50), colour)), Centred(100, 50, 8, 8)) << std::hex << colour;
  }
}

TEST_F(SprAnimTest, PreloadWaitsForTheFilesAndAsksForTheFramesTextures) {
  anim.SetAnim(Queued("a.amd", RedThenGreen()), Bank("solid.bnd", false), nullptr);
  EXPECT_EQ(anim.Preload(fileSys.get()), 1);
  fileSys->WaitAll(true);
  // The image read it asked for is in: the first draw already shows the frame.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kAnimBlack, 1.0f, 0);
  device_->BeginScene();
  const float pos[3] = {100, 50, 1}, scale[2] = {1, 1};
  anim.Draw(device_, pos, scale, 0xFFFFFFFF, 0, 0);
  device_->EndScene();
  EXPECT_EQ(Str(Box(Frame(), kAnimRed)), Centred(112, 70, 8, 8));
}

TEST_F(SprAnimTest, PartAlphaScalesTheImageColour) {
  Bind(OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0, 0, 0.5f)}));
  const std::vector<uint32_t> frame = DrawAt(100, 50);
  const uint32_t red = (frame[50 * 800 + 100] >> 16) & 0xFF;
  // Alpha 0xFF x 0.5 truncated is 127: red 255 x 127 / 255 over black.
  EXPECT_NEAR(red, 127, 1);
}

TEST_F(SprAnimTest, NestedPartsDrawFromTheirLayers) {
  // Layer 0: the blue image. The instance: red, then layer 0's cell 0 through
  // a nested part at (6, -10), mirrored by its flag bit; then a reference to
  // its own layer (excluded: nothing) and an animation part that nests its own
  // animation (stopped by the depth limit).
  anim.SetAnim(
      Anim("a.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0), AnmdNestPart(6, -10, 0, 0, 0, 0, 1),
                             AnmdNestPart(0, 0, 0xFFFF, 0, 0, 0, 0), AnmdAnimPart(0, 40, 0, false)})),
      Bank(), nullptr);
  anim.SetLayerResource(0, Anim("hat.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 2)})), Bank(), nullptr,
                        true);
  ASSERT_EQ(anim.CheckLoaded(), 1);
  const std::vector<uint32_t> frame = DrawAt(100, 50);
  EXPECT_EQ(Str(Box(frame, kAnimBlue)), Str({100 - 6 - 4, 50 - 10 - 4, 100 - 6 + 4, 600}))
      << "mirrored about the position; repeated 40 lower by each nesting, down to the frame's edge";
  EXPECT_EQ(frame[50 * 800 + 100], kAnimRed);
}

// A cell that shows its own animation twice would draw 2^127 times within the
// depth limit: the draw stops after its budget of parts and says so once.
TEST_F(SprAnimTest, FanOutStopsTheDrawAfterItsBudget) {
  LogCapture log(folder.Path());
  anim.SetAnim(Anim("fan.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0), AnmdAnimPart(0, 0, 0, true),
                                        AnmdAnimPart(0, 0, 0, true)})),
               Bank(), nullptr);
  ASSERT_EQ(anim.CheckLoaded(), 1);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), Centred(100, 50, 8, 8));
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), Centred(100, 50, 8, 8));
  const std::string text = log.Text();
  const std::string line = "Sprite animation fan.amd: draw refused after 16384 parts";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line), text.rfind(line)) << "once for the instance";
}

// Alpha factors that are not numbers, or out of range, give an alpha within 0-255.
TEST(ScaleColorAlpha, FactorsOutsideTheRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float factor;
    uint32_t expected;
  } cases[] = {{0.5f, 0x7F102030},
               {2.0f, 0xFF102030},
               {-1.0f, 0x00102030},
               {nan, 0x00102030},
               {std::numeric_limits<float>::infinity(), 0xFF102030}};
  for (const auto& c : cases) EXPECT_EQ(ScaleColorAlpha(0xFF102030, c.factor), c.expected) << c.factor;
}

// A nested cell whose alpha is not a number draws nothing visible, and the
// rest of the cell draws.
TEST_F(SprAnimTest, NestedPartWithAnAlphaThatIsNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  anim.SetAnim(
      Anim("a.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0), AnmdNestPart(20, 0, 0, 0, 0, 0, 0, nan)})),
      Bank(), nullptr);
  anim.SetLayerResource(0, Anim("hat.amd", OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 2)})), Bank(), nullptr,
                        true);
  ASSERT_EQ(anim.CheckLoaded(), 1);
  const std::vector<uint32_t> frame = DrawAt(100, 50);
  EXPECT_EQ(Str(Box(frame, kAnimRed)), Centred(100, 50, 8, 8));
  EXPECT_EQ(Str(Box(frame, kAnimBlack)), "0,0,800,600") << "the blue image drawn fully transparent";
  EXPECT_EQ(frame[50 * 800 + 120], kAnimBlack);
}

// The oriented draw flag given to the alternative draw, which has no
// orientation, draws nothing.
TEST_F(SprAnimTest, TheAlternativeDrawWithTheOrientedFlagDrawsNothing) {
  Bind(OneCell({AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}));
  const float pos[3] = {100, 50, 0.5f}, scale[2] = {1, 1};
  const std::vector<uint32_t> frame =
      Drawn([&] { EXPECT_EQ(anim.DrawAlt(device_, pos, scale, 0xFFFFFFFF, 0, SPRANIM_ORIENTED), 0); });
  EXPECT_EQ(Str(Box(frame, kAnimBlack)), "0,0,800,600");
}

TEST_F(SprAnimTest, TexturesSurviveDeviceLossAndReset) {
  Bind(RedThenGreen());
  const std::string at = Centred(112, 70, 8, 8);
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), at);
  ResetDevice();
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), at);
  RecreateDevice();
  EXPECT_EQ(Str(Box(DrawAt(100, 50), kAnimRed)), at);
}

TEST_F(SprAnimTest, CopiesShareDataAndBanks) {
  Bind(RedThenGreen());
  CSprAnimData* data = heldData.back();
  const uint32_t uses = data->GetUseCount();
  {
    CSprAnim copy(anim);
    EXPECT_EQ(data->GetUseCount(), uses + 1);
    EXPECT_EQ(copy.CheckLoaded(), 1);
    const float pos[3] = {100, 50, 1}, scale[2] = {1, 1};
    EXPECT_EQ(Str(Box(Drawn([&] { copy.Draw(device_, pos, scale, 0xFFFFFFFF, 0, 0); }), kAnimRed)),
              Centred(112, 70, 8, 8));
  }
  EXPECT_EQ(data->GetUseCount(), uses);
}

}  // namespace
