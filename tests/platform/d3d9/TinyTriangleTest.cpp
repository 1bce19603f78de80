// Triangles of a pixel or less and triangles that share their corners: a
// scene drops the ones that light no pixel before its queue, and a draw
// processes each shared corner once. Both give the pixels of the same
// triangles drawn one call each outside a scene.
#include "DeviceFixture.h"

#include <cmath>

namespace {

class TinyTriangles : public DeviceFixture {
 protected:
  // Draws the triangles (three vertices each) with additive blending, so that
  // a pixel drawn twice or missed shows: one call for the lot, inside a
  // scene or not, or one call a triangle outside one.
  std::vector<uint32_t> Draw(const std::vector<TLVertex>& v, D3DPRIMITIVETYPE type, UINT primitives,
                             bool scene, DWORD cull = D3DCULL_NONE) {
    MakeDevice(16, 16);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    CountDraws();
    device_->SetRenderState(D3DRS_CULLMODE, cull);
    if (scene) device_->BeginScene();
    EXPECT_EQ(device_->DrawPrimitiveUP(type, primitives, v.data(), sizeof(TLVertex)), D3D_OK);
    if (scene) device_->EndScene();
    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    return pixels;
  }

  std::vector<uint32_t> OneByOne(const std::vector<TLVertex>& v, DWORD cull = D3DCULL_NONE) {
    MakeDevice(16, 16);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    CountDraws();
    device_->SetRenderState(D3DRS_CULLMODE, cull);
    for (size_t i = 0; i + 2 < v.size(); i += 3)
      EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &v[i], sizeof(TLVertex)), D3D_OK);
    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    return pixels;
  }

  static TLVertex At(float x, float y, D3DCOLOR colour = 0xFF202020) {
    return TLVertex{x, y, 0.5f, 1, colour, 0, 0, 0};
  }
};

// Each case one triangle (listed twice as a pair, the second of them the
// first turned round), that holds a pixel centre or misses them all.
TEST_F(TinyTriangles, ThatLightNoPixelAreDroppedAndTheOthersDrawnInAScene) {
  struct Case {
    const char* what;
    TLVertex a, b, c;
    int lit;  // pixels lit by the triangle
  };
  const Case cases[] = {
      {"between four centres", At(3.1f, 3.1f), At(3.9f, 3.1f), At(3.1f, 3.9f), 0},
      {"round one centre", At(4.6f, 4.6f), At(5.6f, 4.6f), At(4.6f, 5.6f), 1},
      {"a centre on its left edge", At(6.0f, 5.5f), At(6.5f, 6.5f), At(6.0f, 6.5f), 1},
      {"a centre on its right edge", At(7.0f, 5.5f), At(7.0f, 6.5f), At(6.5f, 6.5f), 0},
      {"no area", At(2.0f, 2.0f), At(3.0f, 3.0f), At(4.0f, 4.0f), 0},
      {"thinner than a pixel, across three centres", At(-0.5f, 9.8f), At(4.5f, 9.9f), At(-0.5f, 10.2f), 3},
      {"off the viewport", At(-3.0f, -3.0f), At(-1.0f, -3.0f), At(-3.0f, -1.0f), 0},
      {"past the right edge by a hair", At(15.6f, 1.0f), At(16.4f, 1.0f), At(15.6f, 2.0f), 0},
  };
  for (const Case& c : cases) {
    const std::vector<TLVertex> v = {c.a, c.b, c.c, c.c, c.b, c.a};
    const std::vector<uint32_t> reference = OneByOne(v);
    int lit = 0;
    for (uint32_t p : reference) lit += p != 0xFF000000;
    EXPECT_EQ(lit, c.lit) << c.what;
    EXPECT_EQ(Draw(v, D3DPT_TRIANGLELIST, 2, true), reference) << c.what;
    EXPECT_EQ(Draw(v, D3DPT_TRIANGLELIST, 1, true), OneByOne({c.a, c.b, c.c})) << c.what;
    // Culled one way round, drawn the other.
    for (DWORD cull : {D3DCULL_CW, D3DCULL_CCW})
      EXPECT_EQ(Draw(v, D3DPT_TRIANGLELIST, 2, true, cull), OneByOne(v, cull)) << c.what << " cull " << cull;
  }
}

// A grid of small squares with shared corners, drawn as a list (each corner
// repeated), a strip and a fan, whose corners differ only in colour or only
// in position between neighbours: each triangle gets its own corners.
TEST_F(TinyTriangles, SharingCornersGiveEachTriangleItsOwn) {
  std::vector<TLVertex> list;
  auto corner = [](int i, int j) {
    return At(1.3f + 1.7f * static_cast<float>(i), 1.3f + 1.7f * static_cast<float>(j),
              0xFF000000u | static_cast<uint32_t>(i * 24) << 16 | static_cast<uint32_t>(j * 24) << 8 | 0x10);
  };
  for (int j = 0; j < 7; ++j) {
    for (int i = 0; i < 7; ++i) {
      const TLVertex q[4] = {corner(i, j + 1), corner(i, j), corner(i + 1, j + 1), corner(i + 1, j)};
      for (const TLVertex& t : {q[0], q[1], q[2], q[2], q[1], q[3]}) list.push_back(t);
    }
  }
  // The same position twice with two colours: no corner is taken for another.
  list[3].diffuse = 0xFFFF0000;
  for (bool scene : {false, true}) {
    EXPECT_EQ(Draw(list, D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3), scene), OneByOne(list))
        << "list, scene " << scene;
  }
  // A strip along a row, and a fan round a centre.
  std::vector<TLVertex> strip, asList;
  for (int i = 0; i <= 7; ++i) {
    strip.push_back(corner(i, 4));
    strip.push_back(corner(i, 3));
  }
  for (size_t i = 0; i + 2 < strip.size(); ++i) {
    const bool odd = i % 2 == 1;
    for (const TLVertex& t : {strip[odd ? i + 1 : i], strip[odd ? i : i + 1], strip[i + 2]}) asList.push_back(t);
  }
  EXPECT_EQ(Draw(strip, D3DPT_TRIANGLESTRIP, static_cast<UINT>(strip.size() - 2), true), OneByOne(asList));
  std::vector<TLVertex> fan = {At(8.0f, 8.0f, 0xFFFFFFFF)}, fanList;
  for (int k = 0; k <= 8; ++k) {
    const float a = 0.7f * static_cast<float>(k);
    fan.push_back(At(8.0f + 6.5f * std::cos(a), 8.0f + 6.5f * std::sin(a), 0xFF102030u + 0x00100000u * k));
  }
  for (size_t i = 1; i + 1 < fan.size(); ++i)
    for (const TLVertex& t : {fan[0], fan[i], fan[i + 1]}) fanList.push_back(t);
  EXPECT_EQ(Draw(fan, D3DPT_TRIANGLEFAN, static_cast<UINT>(fan.size() - 2), true), OneByOne(fanList));
}

}  // namespace
