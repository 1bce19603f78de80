// Sprites drawn on the software device land where the placement formulas put
// them: the expected pixels come from mapping each pixel centre back through
// the sprite's affine placement to a texel of the source rectangle.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CNEtc.h>
#include <Sys_CNRect.h>

#include <cmath>

namespace {

constexpr uint32_t kBackground = 0xFF000000;
constexpr float kPi = 3.14159265f;

// 8 x 8 texture, every texel its own colour.
uint32_t Texel(int x, int y) {
  return 0xFF000000u | uint32_t(x * 30 + 10) << 16 | uint32_t(y * 30 + 10) << 8 | 0x40;
}

// Screen = (a lx + c ly + e, b lx + d ly + f) for the local corner space
// (origin at the pivot), then `shift` (-0.5 for screen placement).
struct Placement {
  float a, b, c, d, e, f, shift;
};

class Sprite : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    std::vector<uint32_t> texels;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) texels.push_back(Texel(x, y));
    m_pTexture = new qvk::CNDxStdTexture(&graphics_);
    m_pTexture->AddRef();
    ASSERT_EQ(m_pTexture->CreateTexture(0, D3DFMT_A8R8G8B8, 8, 8, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "sprite", 0,
                                        texels.data(), 256, D3DFMT_A8R8G8B8, 0x10, 0, nullptr),
              S_OK);
    m_Param.Init();
    m_Param.m_pTexture = m_pTexture;
    m_Param.m_SrcRect[0] = 2;
    m_Param.m_SrcRect[1] = 1;
    m_Param.m_SrcRect[2] = 6;  // 4 x 3 texels from (2, 1)
    m_Param.m_SrcRect[3] = 4;
    m_Param.m_Pivot[0] = 1;
    m_Param.m_Pivot[1] = 2;
    m_Param.m_fPos[0] = 100;
    m_Param.m_fPos[1] = 50;
    m_Param.m_fPos[2] = 1.0f;
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
  }
  void TearDown() override {
    static_cast<qvk::CNDxDeviceObj*>(m_pTexture)->Release();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }

  std::vector<uint32_t> DrawOne(HRESULT (*draw)(qvk::CNSprite*, const qvk::t_NSpriteParam&,
                                                IDirect3DDevice9*)) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    device_->BeginScene();
    EXPECT_EQ(draw(nullptr, m_Param, device_), 0);
    device_->EndScene();
    return Frame();
  }
  std::vector<uint32_t> DrawScreen() {
    return DrawOne([](qvk::CNSprite*, const qvk::t_NSpriteParam& p, IDirect3DDevice9* d) {
      return qvk::CNSprite::Draw(p, d, nullptr);
    });
  }

  // The pixel a point-sampled sprite gives at (X, Y), from the placement and the flags.
  uint32_t Expected(const Placement& m, int X, int Y) const {
    const float px = float(X) - m.shift - m.e, py = float(Y) - m.shift - m.f;
    const float det = m.a * m.d - m.b * m.c;
    const float lx = (m.d * px - m.c * py) / det, ly = (m.a * py - m.b * px) / det;
    const float w = float(m_Param.m_SrcRect[2] - m_Param.m_SrcRect[0]);
    const float h = float(m_Param.m_SrcRect[3] - m_Param.m_SrcRect[1]);
    float tx = lx + float(m_Param.m_Pivot[0]), ty = ly + float(m_Param.m_Pivot[1]);
    if (m_Param.m_dwFlags & qvk::NSPRITE_Y_UP) ty = float(m_Param.m_Pivot[1]) - ly;
    if (tx < 0 || ty < 0 || tx >= w || ty >= h) return kBackground;
    // The fraction of the way across the quad, in each texture direction.
    float fu = tx / w, fv = ty / h;
    // The turns' corner table: clockwise u follows the quad's height
    // downwards and v its width leftwards; anticlockwise the other way.
    if (m_Param.m_dwFlags & qvk::NSPRITE_TURN_CW) {
      const float across = fu;
      fu = fv;
      fv = 1 - across;
    } else if (m_Param.m_dwFlags & qvk::NSPRITE_TURN_CCW) {
      const float across = fu;
      fu = 1 - fv;
      fv = across;
    }
    if (m_Param.m_dwFlags & qvk::NSPRITE_MIRROR_U) fu = 1 - fu;
    if (m_Param.m_dwFlags & qvk::NSPRITE_MIRROR_V) fv = 1 - fv;
    return Texel(m_Param.m_SrcRect[0] + int(std::floor(fu * w)),
                 m_Param.m_SrcRect[1] + int(std::floor(fv * h)));
  }
  void ExpectFrame(const std::vector<uint32_t>& frame, const Placement& m) {
    int drawn = 0;
    for (int y = 30; y < 80; ++y) {
      for (int x = 80; x < 130; ++x) {
        const uint32_t want = Expected(m, x, y);
        drawn += want != kBackground;
        ASSERT_EQ(frame[y * 800 + x], want) << x << "," << y;
      }
    }
    EXPECT_GT(drawn, 0);
  }

  qvk::CNDxStdTexture* m_pTexture = nullptr;
  qvk::t_NSpriteParam m_Param{};
};

TEST_F(Sprite, PlacementScaleRotationAndTurnsLandOnTheirPixels) {
  const float c = std::cos(kPi / 2), s = std::sin(kPi / 2);
  // Turned images keep a square source, so that no pixel centre falls on a texel edge.
  const struct {
    const char* name;
    float rotation, sx, sy;
    uint32_t flags;
    Placement m;
  } cases[] = {
      {"plain", 0, 1, 1, 0, {1, 0, 0, 1, 100, 50, -0.5f}},
      {"scale 2 x 1", 0, 2, 1, 0, {2, 0, 0, 1, 100, 50, -0.5f}},
      {"scale 1 x 3", 0, 1, 3, 0, {1, 0, 0, 3, 100, 50, -0.5f}},
      {"mirror u", 0, 1, 1, qvk::NSPRITE_MIRROR_U, {1, 0, 0, 1, 100, 50, -0.5f}},
      {"mirror v", 0, 1, 1, qvk::NSPRITE_MIRROR_V, {1, 0, 0, 1, 100, 50, -0.5f}},
      {"turn cw", 0, 1, 1, qvk::NSPRITE_TURN_CW, {1, 0, 0, 1, 100, 50, -0.5f}},
      {"turn ccw", 0, 1, 1, qvk::NSPRITE_TURN_CCW, {1, 0, 0, 1, 100, 50, -0.5f}},
      {"both turns", 0, 1, 1, qvk::NSPRITE_TURN_CW | qvk::NSPRITE_TURN_CCW, {1, 0, 0, 1, 100, 50, -0.5f}},
      {"quarter rotation", kPi / 2, 1, 1, 0, {c, s, -s, c, 100, 50, -0.5f}},
      {"rotation after scale", kPi / 2, 2, 1, 0, {2 * c, s, -2 * s, c, 100, 50, -0.5f}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    m_Param.m_fRotation = k.rotation;
    m_Param.m_fScale[0] = k.sx;
    m_Param.m_fScale[1] = k.sy;
    m_Param.m_dwFlags = k.flags;
    m_Param.m_SrcRect[3] = (k.flags & (qvk::NSPRITE_TURN_CW | qvk::NSPRITE_TURN_CCW)) ? 5 : 4;
    ExpectFrame(DrawScreen(), k.m);
  }
}

TEST_F(Sprite, DepthDecidesWhetherItIsDrawn) {
  qvk::t_NSpriteParam fresh;
  fresh.Init();
  fresh.m_pTexture = m_pTexture;
  fresh.m_SrcRect[2] = fresh.m_SrcRect[3] = 8;
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  EXPECT_EQ(qvk::CNSprite::Draw(fresh, device_, nullptr), 0);  // z 0: every corner off
  m_Param.m_fPos[2] = 1.5f;
  EXPECT_EQ(qvk::CNSprite::Draw(m_Param, device_, nullptr), 0);
  EXPECT_EQ(Frame(), std::vector<uint32_t>(800 * 600, kBackground));
  m_Param.m_pTexture = nullptr;
  m_Param.m_fPos[2] = 1.0f;
  EXPECT_EQ(qvk::CNSprite::Draw(m_Param, device_, nullptr), 0);
  EXPECT_EQ(Frame(), std::vector<uint32_t>(800 * 600, kBackground));
}

TEST_F(Sprite, ClipRectanglesCutTheSpriteAndKeepTheViewport) {
  qvk::CNRect clip;
  clip.SetRect(100, 49, 102, 52);
  m_Param.m_pClipRect = &clip;
  const std::vector<uint32_t> frame = DrawScreen();
  const Placement plain{1, 0, 0, 1, 100, 50, -0.5f};
  for (int y = 40; y < 60; ++y) {
    for (int x = 90; x < 110; ++x) {
      const bool inside = x >= 100 && x < 102 && y >= 49 && y < 52;
      EXPECT_EQ(frame[y * 800 + x], inside ? Expected(plain, x, y) : kBackground) << x << "," << y;
    }
  }
  D3DVIEWPORT9 viewport;
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 800u);
  // Met with the viewport first: a rectangle outside it draws nothing.
  clip.SetRect(900, 0, 950, 50);
  m_Param.m_dwFlags = qvk::NSPRITE_CLIP_VIEWPORT;
  EXPECT_EQ(DrawScreen(), std::vector<uint32_t>(800 * 600, kBackground));
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 800u);
}

TEST_F(Sprite, CornerColoursOnlyWithTheirFlag) {
  std::vector<uint32_t> ones(64, 0xFFFFFFFF);
  qvk::CNDxStdTexture plain(&graphics_);
  ASSERT_EQ(plain.CreateTexture(0, D3DFMT_A8R8G8B8, 8, 8, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "white", 0,
                                ones.data(), 256, D3DFMT_A8R8G8B8, 0x10, 0, nullptr),
            S_OK);
  m_Param.m_pTexture = &plain;
  m_Param.m_SrcRect[0] = m_Param.m_SrcRect[1] = 0;
  m_Param.m_SrcRect[2] = m_Param.m_SrcRect[3] = 8;
  m_Param.m_Pivot[0] = m_Param.m_Pivot[1] = 0;
  m_Param.m_Diffuse[0] = 0xFFFF0000;  // left-bottom
  m_Param.m_Diffuse[1] = 0xFF00FF00;  // left-top
  m_Param.m_Diffuse[2] = 0xFF0000FF;  // right-bottom
  m_Param.m_Diffuse[3] = 0xFFFFFFFF;  // right-top
  std::vector<uint32_t> frame = DrawScreen();
  EXPECT_EQ(frame[50 * 800 + 100], 0xFFFF0000u);
  EXPECT_EQ(frame[57 * 800 + 107], 0xFFFF0000u);
  m_Param.m_dwFlags = qvk::NSPRITE_CORNER_COLORS;
  frame = DrawScreen();
  auto near = [](uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int(got >> s & 255) - int(want >> s & 255)) > 40) return false;
    return true;
  };
  EXPECT_TRUE(near(frame[50 * 800 + 100], 0xFF00FF00)) << std::hex << frame[50 * 800 + 100];
  EXPECT_TRUE(near(frame[57 * 800 + 100], 0xFFFF0000)) << std::hex << frame[57 * 800 + 100];
  EXPECT_TRUE(near(frame[57 * 800 + 107], 0xFF0000FF)) << std::hex << frame[57 * 800 + 107];
  EXPECT_TRUE(near(frame[50 * 800 + 107], 0xFFFFFFFF)) << std::hex << frame[50 * 800 + 107];
  plain.ReleaseD3DTexture();
  plain.SetContainer(nullptr);
}

TEST_F(Sprite, WorldDrawsGoThroughTheDeviceTransforms) {
  // A projection that maps world units to pixels (y down): screen = world.
  D3DMATRIX proj;
  qvk::NMatSet(&proj, 2.0f / 800, 0, 0, 0, 0, -2.0f / 600, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);
  device_->SetTransform(D3DTS_PROJECTION, &proj);
  device_->SetTransform(D3DTS_VIEW, qvk::NGetIdentityMatrix());
  device_->SetTransform(D3DTS_WORLD, qvk::NGetIdentityMatrix());
  qvk::NDxSetRenderState(device_, D3DRS_CULLMODE, D3DCULL_NONE);
  m_Param.m_fPos[0] = 100.5f;
  m_Param.m_fPos[1] = 50.5f;
  m_Param.m_fPos[2] = 0.5f;
  auto world = [](qvk::CNSprite*, const qvk::t_NSpriteParam& p, IDirect3DDevice9* d) {
    return qvk::CNSprite::DrawWorld(p, d, nullptr);
  };
  ExpectFrame(DrawOne(world), {1, 0, 0, 1, 100.5f, 50.5f, 0});
  m_Param.m_dwFlags = qvk::NSPRITE_Y_UP;  // the image hangs the other way from the pivot
  ExpectFrame(DrawOne(world), {1, 0, 0, 1, 100.5f, 50.5f, 0});
  // Local, then B x A: here a move by B and a doubling by A.
  m_Param.m_dwFlags = 0;
  auto ex = [](qvk::CNSprite*, const qvk::t_NSpriteParam& p, IDirect3DDevice9* d) {
    D3DMATRIX a, local, b;
    qvk::NMatScaling(&a, 2, 2, 1);
    qvk::NMatTranslation(&local, 0.25f, 0.25f, 0);
    qvk::NMatTranslation(&b, 50, 25, 0.25f);
    return qvk::CNSprite::DrawWorldEx(p, d, &a, &local, &b);
  };
  ExpectFrame(DrawOne(ex), {2, 0, 0, 2, 100.5f, 50.5f, 0});
}

}  // namespace
