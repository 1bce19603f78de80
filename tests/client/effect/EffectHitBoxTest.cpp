// Element hit boxes against rectangles worked out by hand from their corner
// tables, the hit test, and the render helpers' positions, visibility and
// texture coordinates.
#include <gtest/gtest.h>

#include "Effect/CEffectObj.h"
#include "Effect/CEffectParam_Circle.h"
#include "Effect/CEffectParam_Poly.h"
#include "Effect/CEffectParam_Sprite.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectView.h"
#include "Effect/EffectHitBox.h"
#include "Effect/EffectParamAccess.h"
#include "Effect/EffectRender.h"

#include <DX9_CNDxTexture.h>

#include <vector>

namespace {

// Edges alone, with equality and a stream operator, so that gtest can compare whole lists and
// print the rectangles when they differ.
struct Box {
  int32_t l, t, r, b;
  bool operator==(const Box& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.l << ", " << b.t << ", " << b.r << ", " << b.b << ")";
}
// Drops the hit value and the object pointer; tests that care about those read m_vecHitBox
// directly.
std::vector<Box> Boxes(const CEffectObj& obj) {
  std::vector<Box> out;
  for (const t_EffectHitBox& h : obj.m_vecHitBox)
    out.push_back({h.m_nLeft, h.m_nTop, h.m_nRight, h.m_nBottom});
  return out;
}

// Builds an element with no more than a box function needs: a type, the hit box flag and a fixed
// position. The parameters must come from new, as the object's reference takes them over. Tests
// keep the raw pointer to change them between calls, which is valid only while the element lives.
template <class P>
CEffectObjRef Element(int32_t type, P* param, qvk::CNVec3 at = {}) {
  CEffectObjRef obj(new CEffectObj(nullptr));
  param->m_nType = type;
  param->m_dwFlags |= CEffectObj::FLAG_HITBOX;
  obj->m_refParam.Reset(param);
  obj->m_refPos.Reset(new CEffectPosParamFixed(at, {}, 6));
  return obj;
}

TEST(EffectHitBoxes, SpriteQuads) {
  auto* p = new CEffectParam_Sprite;
  p->m_afSize[0] = 100;
  p->m_afSize[1] = 50;
  p->m_nHitValue = 3;
  CEffectObjRef sprite = Element(1, p, {10, 20, 0});
  EffectHitBoxSprite1(sprite.Get());
  // Boxes have y pointing down while positions have it pointing up. The centre (10, 20) becomes
  // (10, -20), and half of 100 x 50 either side gives x -40 to 60 and y -45 to 5.
  ASSERT_EQ(Boxes(*sprite), (std::vector<Box>{{-40, -45, 60, 5}}));
  EXPECT_EQ(sprite->m_vecHitBox[0].m_nHitValue, 3);
  EXPECT_EQ(sprite->m_vecHitBox[0].m_pObj, sprite.Get());
  // The same element serves all three functions: they are called directly, and its type stays 1.
  // Each call replaces the box of the one before, so the list still holds one entry.
  EffectHitBoxSprite9(sprite.Get());
  EXPECT_EQ(Boxes(*sprite), (std::vector<Box>{{-40, -70, 60, -20}})) << "standing on its bottom edge";
  EffectHitBoxSprite29(sprite.Get());
  EXPECT_EQ(Boxes(*sprite), (std::vector<Box>{{750, -25, 850, 25}})) << "wherever the element is";
  p->m_fAngle = 1.5707964f;  // a quarter turn: 50 wide, 100 high (the last unit falls either way)
  EffectHitBoxSprite1(sprite.Get());
  const t_EffectHitBox& turned = sprite->m_vecHitBox[0];
  EXPECT_EQ(turned.m_nLeft, -15);
  EXPECT_EQ(turned.m_nRight, 35);
  EXPECT_EQ(turned.m_nTop, -70);
  // The turned edge is computed in floats and then truncated, so a result a hair under 30 becomes
  // 29.
  EXPECT_NEAR(turned.m_nBottom, 30, 1);
}

// A 20 x 10 sprite turned about its centre (type 1) or its bottom edge's
// middle (type 9): the box bounds the turned corners, worked out by hand
// with sin 30 = 0.5 and cos 30 = 0.866.
TEST(EffectHitBoxes, TurnedSpritesBoundTheirTurnedCorners) {
  struct Case {
    const char* what;
    int32_t type;
    float angle;
    Box box;
  };
  const float turn = 0.52359878f;
  // The two zero angles compare equal but differ in their bits, so both must give the plain 20 x
  // 10 box. In the turned cases 10 x 0.866 + 5 x 0.5 = 11.16 and 10 x 0.5 + 5 x 0.866 = 9.33, cut
  // to 11 and 9. For the standing sprite the y range -5 to 13.66 is negated, which makes the top
  // -13 and the bottom 5.
  const Case cases[] = {
      {"no turn", 1, 0.0f, {-10, -5, 10, 5}},
      {"a negative zero is no turn", 1, -0.0f, {-10, -5, 10, 5}},
      {"30 degrees: corners at x +-11.16, y +-9.33", 1, turn, {-11, -9, 11, 9}},
      {"-30 degrees: the mirror image", 1, -turn, {-11, -9, 11, 9}},
      {"standing, 30 degrees: x -13.66 to 8.66, y -5 to 13.66", 9, turn, {-13, -13, 8, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* p = new CEffectParam_Sprite;
    p->m_afSize[0] = 20;
    p->m_afSize[1] = 10;
    p->m_fAngle = c.angle;
    CEffectObjRef sprite = Element(c.type, p);
    if (c.type == 1) EffectHitBoxSprite1(sprite.Get());
    if (c.type == 9) EffectHitBoxSprite9(sprite.Get());
    EXPECT_EQ(Boxes(*sprite), (std::vector<Box>{c.box}));
  }
}

TEST(EffectHitBoxes, CircleTypesUseTheLargerOfRadiusAndWidth) {
  // Swapping radius and width must not change the box: the larger, 20, is the half width both
  // times, and the height of 30 rises from the element's own y.
  for (const auto& [r, w] : {std::pair<float, float>{10, 20}, {20, 10}}) {
    auto* p = new CEffectParam_Circle;
    p->m_fRadius = r;
    p->m_fWidth = w;
    p->m_fHeight = 30;
    CEffectObjRef circle = Element(3, p);
    EffectHitBoxCircle3(circle.Get());
    EXPECT_EQ(Boxes(*circle), (std::vector<Box>{{-20, -30, 20, 0}})) << r << " " << w;
  }
  auto* ring = new CEffectParam_Circle;
  ring->m_fRadius = 10;
  ring->m_fWidth = 5;
  ring->m_fHeight = 8;
  ring->m_vScale = {2, 1, 1};
  CEffectObjRef flat = Element(2, ring, {100, 0, 0});
  EffectHitBoxCircle2(flat.Get());
  // (10 + 5) x 2 = 30 either side of x = 100, with the height of 8 above y = 0.
  EXPECT_EQ(Boxes(*flat), (std::vector<Box>{{70, -8, 130, 0}})) << "R + W, scaled in x, moved";
  EffectHitBoxCircle15(flat.Get());
  // Here width and height play no part: 10 x 2 = 20 either side in x and 10 x 1 = 10 in y.
  EXPECT_EQ(Boxes(*flat), (std::vector<Box>{{80, -10, 120, 10}}))
      << "a square of R x scale around the element";
}

TEST(EffectHitBoxes, FlagAndFinishing) {
  auto* p = new CEffectParam_Sprite;
  p->m_afSize[0] = p->m_afSize[1] = 10;
  CEffectObjRef sprite = Element(1, p);
  EffectHitBoxSprite1(sprite.Get());
  ASSERT_EQ(sprite->m_vecHitBox.size(), 1u);
  p->m_dwFlags = 0;
  // With the new size a recomputed box would reach from -250 to 250, so an unchanged box proves
  // that the call left the list alone.
  p->m_afSize[0] = 500;
  EffectHitBoxSprite1(sprite.Get());
  EXPECT_EQ(Boxes(*sprite), (std::vector<Box>{{-5, -5, 5, 5}})) << "the flag cleared keeps the last box";
  sprite->Finish();
  // The flag is still clear here, so a finished element must lose its boxes whatever the flag
  // says.
  EffectHitBoxSprite1(sprite.Get());
  EXPECT_TRUE(sprite->m_vecHitBox.empty());
  // Parameters of another class: nothing.
  CEffectObjRef other = Element(2, new CEffectParam_Circle);
  EffectHitBoxSprite1(other.Get());
  EXPECT_TRUE(other->m_vecHitBox.empty());
}

TEST(EffectHitBoxes, TrailsAndBeams) {
  auto* p = new CEffectParam_Circle;
  p->m_nTrailSize = 1;
  p->m_vecTrail.resize(1);
  p->m_vecTrail[0].m_fRadius = 10;
  CEffectObjRef ribbon = Element(14, p);
  // A frame above 0 rules out age as the reason for the empty list; the single record is what
  // leaves it empty.
  ribbon->m_nFrame = 5;
  EffectHitBoxCircle14(ribbon.Get());
  EXPECT_TRUE(ribbon->m_vecHitBox.empty()) << "one record only starts a segment";
  auto* q = new CEffectParam_Circle;
  q->m_nTrailSize = 3;
  q->m_vecTrail.resize(3);
  // The records share one size and sit at the origin, so a record gives a box of 2 either side and
  // only the number of boxes varies.
  for (auto& rec : q->m_vecTrail) rec.m_fWidth = rec.m_fHeight = 4;
  CEffectObjRef images = Element(13, q);
  EffectHitBoxCircle13(images.Get());
  EXPECT_TRUE(images->m_vecHitBox.empty()) << "age 0: no record yet";
  images->m_nFrame = 2;
  q->m_nTrailFrame = 1;
  EffectHitBoxCircle13(images.Get());
  // Two of the three records give a box at this frame.
  EXPECT_EQ(Boxes(*images), (std::vector<Box>{{-2, -2, 2, 2}, {-2, -2, 2, 2}})) << "steps 1 and 0";
  images->Finish();
  EffectHitBoxCircle13(images.Get());
  EXPECT_TRUE(images->m_vecHitBox.empty());
  // Two boxes needed storage apart from the list, so a capacity of 0 shows that finishing frees
  // it, where a plain clear would keep it.
  EXPECT_EQ(images->m_vecHitBox.capacity(), 0u) << "its storage released";
  auto* poly = new CEffectParam_Poly;
  poly->m_nSegments = 2;
  poly->m_vecSegVerts = {{0, 0, 0}, {10, 5, 0}, {30, -5, 0}};
  CEffectObjRef beam = Element(24, poly);
  EffectHitBoxPoly24(beam.Get());
  // Two segments need three points. A box spans two neighbouring points with y negated: (10, 5) to
  // (30, -5) becomes x 10 to 30 and y -5 to 5.
  EXPECT_EQ(Boxes(*beam), (std::vector<Box>{{0, -5, 10, 0}, {10, -5, 30, 5}}));
}

TEST(EffectHitBoxes, BoundsTruncateTowardZero) {
  t_EffectHitBox box;
  // The corners are in no order, so the function has to find the extremes itself. In x they are
  // -1.5 and 2.9, giving -1 and 2, where rounding down would give -2 and rounding to nearest 3. In
  // y they are 1.5 and -0.5, negated to -1.5 and 0.5, giving -1 and 0.
  const qvk::CNVec3 quad[4] = {{-0.5f, 1.5f, 0}, {-1.5f, -0.5f, 0}, {2.9f, 0, 0}, {0, 0, 0}};
  EffectHitBoxFromQuad(quad, &box, nullptr);
  EXPECT_EQ((Box{box.m_nLeft, box.m_nTop, box.m_nRight, box.m_nBottom}), (Box{-1, -1, 2, 0}));
  EXPECT_EQ(box.m_pObj, nullptr);
}

TEST(EffectHitTest, FirstOverlappingRectangle) {
  CEffectObjRef obj(new CEffectObj(nullptr));
  EXPECT_EQ(EffectHitTest({{1, 1, {0, 0, 10, 10}}}, obj.Get()), -1) << "no rectangles";
  // Three rectangles with the values 1, 2 and 4: an empty one, one whose right edge lies left of
  // its left edge, and a plain one. The test returns the value of the rectangle that was hit, not
  // its index, and -1 for no hit.
  for (const t_EffectHitBox& box : {t_EffectHitBox{0, 0, 0, 0, 1, nullptr}, t_EffectHitBox{20, 0, 10, 10, 2, nullptr},
                                     t_EffectHitBox{5, 5, 15, 15, 4, nullptr}})
    obj->m_vecHitBox.push_back(box);
  // A shape is an active mark, a kind, and a rectangle given as x, y, width and height, unlike the
  // boxes, which hold edges. So {12, 2, 2, 2} covers x 12 to 14, inside the second box once that
  // is read as 10 to 20.
  struct Case {
    const char* what;
    std::vector<t_SprHitShape> shapes;
    int32_t hit;
  } cases[] = {
      {"a negative width is turned around", {{1, 1, {12, 2, 2, 2}}}, 2},
      {"touching is no overlap", {{1, 1, {20, 0, 5, 5}}}, -1},
      {"an inactive shape", {{0, 1, {0, 0, 100, 100}}}, -1},
      {"a shape of another kind", {{1, 2, {0, 0, 100, 100}}}, -1},
      {"the first rectangle that overlaps", {{1, 1, {0, 0, 100, 100}}}, 2},
      {"a zero rectangle overlaps nothing", {{1, 1, {-1, -1, 2, 2}}}, -1},
      {"inside the third", {{1, 1, {6, 6, 1, 1}}}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(EffectHitTest(c.shapes, obj.Get()), c.hit) << c.what;
}

TEST(EffectRenderHelpers, DrawPositionAndVisibility) {
  auto* p = new CEffectParam_Sprite;
  CEffectObjRef obj = Element(1, p, {100, 200, 300});
  CEffectView view;
  view.m_fCamX = 10;
  view.m_fCamDepth = 20;
  const auto at = [](const qvk::CNVec3& v) { return std::vector<float>{v.x, v.y, v.z}; };
  // Element position plus offset; the camera values set above must have no effect while m_bClip is
  // 0.
  EXPECT_EQ(at(EffectGetDrawPos(*obj, *p, {1, 2, 3}, view)), (std::vector<float>{101, 202, 303}))
      << "battle mode";
  view.m_bClip = 1;
  // Camera x is subtracted, 101 - 10 = 91, y is unchanged, and z is shifted as well.
  EXPECT_EQ(at(EffectGetDrawPos(*obj, *p, {1, 2, 3}, view)), (std::vector<float>{91, 202, 643}))
      << "field mode";
  // Pairs of points close to either side of the visible limits. In x the right limit falls between
  // 1209 and 1210, which is 1199 and 1200 from the camera at 10, so a distance of exactly 1200 is
  // already out.
  struct Case {
    qvk::CNVec3 at;
    bool visible;
  } cases[] = {{{1215, 0, 0}, false}, {{-1185, 0, 0}, true}, {{1209, 0, 0}, true},      {{1210, 0, 0}, false},
               {{0, 0, 887}, false},  {{0, 0, -913}, true},  {{-1190, 0, -920}, false}, {{0, 0, 880}, true}};
  for (const Case& c : cases) {
    obj->m_refPos.Reset(new CEffectPosParamFixed(c.at, {}, 6));
    EXPECT_EQ(EffectIsVisible(view, *obj, *p), c.visible) << c.at.x << ", " << c.at.z;
  }
  view.m_bClip = 0;
  EXPECT_TRUE(EffectIsVisible(view, *obj, *p));
  EXPECT_FALSE(EffectGetSpriteParam(*obj).IsEmpty());
  EXPECT_TRUE(EffectGetCircleParam(*obj).IsEmpty()) << "another class";
}

// Gives the texture a size without a graphics device: the base gets a null pointer, and the device
// callbacks only report success.
class FakeTexture : public qvk::CNDxTexture {
 public:
  FakeTexture(UINT w, UINT h) : CNDxTexture(nullptr) {
    m_nWidth = w;
    m_nHeight = h;
  }
  bool IsLoaded() const override { return true; }
  HRESULT OnCreateDevice(qvk::CNDxGraphics*) override { return 0; }
  HRESULT OnResetDevice(qvk::CNDxGraphics*) override { return 0; }
  HRESULT OnLostDevice(qvk::CNDxGraphics*) override { return 0; }
  HRESULT OnDestroyDevice(qvk::CNDxGraphics*) override { return 0; }
};

TEST(EffectRenderHelpers, TextureCoordinatesAndSmallHelpers) {
  // Both sides are powers of two, so the divisions are exact in float and the results can be
  // compared with ==.
  FakeTexture texture(256, 128);
  float uv[8];
  EffectMakeTexCoords(uv, {16, 32, 64, 48}, {0, 0}, &texture, 0);
  // The rectangle is x, y, width and height, and the corners run top left, top right, bottom
  // right, bottom left. Left is 16 / 256 = 0.0625 and right (16 + 64) / 256 = 0.3125.
  EXPECT_EQ((std::vector<float>(uv, uv + 8)),
            (std::vector<float>{0.0625f, 0.25f, 0.3125f, 0.25f, 0.3125f, 0.625f, 0.0625f, 0.625f}));
  EffectMakeTexCoords(uv, {16, 32, 64, 48}, {1, 2}, &texture, 0);
  // The offset is in texels and moves both edges: (16 + 1) / 256 = 0.06640625 and (32 + 2) / 128 =
  // 0.265625.
  EXPECT_EQ((std::vector<float>(uv, uv + 8)),
            (std::vector<float>{0.06640625f, 0.265625f, 0.31640625f, 0.265625f, 0.31640625f, 0.640625f,
                                0.06640625f, 0.640625f}));
  EffectMakeTexCoords(uv, {16, 32, 64, 48}, {1, 2}, nullptr, 0);
  // uv still holds the previous result, so the zeros prove that the eight values are written even
  // without a texture.
  EXPECT_EQ((std::vector<float>(uv, uv + 8)), std::vector<float>(8, 0.0f)) << "no texture";
  EXPECT_EQ(EffectAddClampByte(250, 10), 255);
  EXPECT_EQ(EffectAddClampByte(5, -10), 0);
  EXPECT_TRUE(EffectIsUnitPair({1.0f, 1.0f}));
  // This is the float just below 1, so the comparison has to be exact, with no tolerance.
  EXPECT_FALSE(EffectIsUnitPair({1.0f, 0.99999994f}));
}

TEST(EffectRenderHelpers, WorldMatrixSkipsAZeroRotation) {
  auto* p = new CEffectParam_Sprite;
  p->m_vPos = {1, 2, 3};
  p->m_vScale = {2, 3, 4};
  CEffectObjRef obj = Element(1, p, {10, 20, 30});
  obj->m_vScale = {2, 1, 1};
  const CEffectView view;
  D3DMATRIX m;
  EffectMakeWorldMatrix(&m, *obj, *p, view);
  // The two scales multiply: 2 x 2 = 4 in x and 3 x 1 = 3 in y.
  EXPECT_EQ(m._11, 4.0f);
  EXPECT_EQ(m._22, 3.0f);
  EXPECT_EQ(m._12, 0.0f);
  // 10 + 1 x 2 = 12 in x; in z the object's scale is 1, so 30 + 3 = 33.
  EXPECT_EQ(m._41, 12.0f) << "the offset scaled by the object's scale";
  EXPECT_EQ(m._43, 33.0f);
  p->m_vRot = {0, 0, 1.5707964f};
  EffectMakeWorldMatrix(&m, *obj, *p, view);
  // A turn about z mixes x into y, which makes this term nonzero; it was exactly 0 without
  // rotation.
  EXPECT_NE(m._12, 0.0f);
}

}  // namespace
