// The element draw handlers against pictures worked out from the drawing
// rules: each family's geometry seen from straight above through an 800 x
// 600 orthographic camera (world (x, *, z) at screen (400 + x, 300 - z)),
// its colour sets, its colour gate, the texture corners and mirroring, the
// blend presets and the screen-projection switch.
#include "EffectDrawFixture.h"

#include "Effect/CEffectParam_Circle.h"
#include "Effect/CEffectParam_ParticleSG.h"
#include "Effect/CEffectParam_Poly.h"
#include "Effect/CEffectParam_Sprite.h"
#include "Effect/EffectDraw.h"

#include <cmath>
#include <cstdlib>

namespace {

// Draws effect elements through the fixture's straight-down camera and compares single pixels with
// positions and colours worked out by hand. A Case names an element type, an image, a function
// that sets the parameters and the expected probes; RunCases makes the element, draws it alone and
// hands the frame to ExpectProbes. Tests that need several elements, several frames or a change
// between draws call Make and Draw themselves. Most probes lie a few pixels inside or outside an
// edge, so a wrong size or place turns up as a wrong colour.
constexpr float kHalfPi = 1.57079633f;

// Offsets from the screen's centre, dx to the right and dz up. At does no bounds check, so dx must
// stay within -400 to 399 and dz within -299 to 300.
struct Probe {
  int dx, dz;
  uint32_t colour;  // what the pixel shows
};

// Each probe's pixel, within 2 per channel.
void ExpectProbes(const std::vector<uint32_t>& frame, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    const uint32_t got = EffectDrawFixture::At(frame, p.dx, p.dz);
    bool close = true;
    // The shifts 0, 8 and 16 cover blue, green and red; alpha is left out, as At forces it to
    // 0xFF. The channels become int before the subtraction because an unsigned difference would
    // wrap below zero.
    for (int shift = 0; shift < 24; shift += 8)
      close = close && std::abs(int((got >> shift) & 0xFF) - int((p.colour >> shift) & 0xFF)) <= 2;
    EXPECT_TRUE(close) << "at (" << p.dx << ", " << p.dz << "): " << std::hex << got << " not " << p.colour;
  }
}

// A cast to a reference throws std::bad_cast when the element's parameter is of another class, so
// a case with the wrong type cannot go on quietly. Circle and Poly work the same way.
CEffectParam_Sprite& Sprite(CEffectParam& p) {
  return dynamic_cast<CEffectParam_Sprite&>(p);
}
CEffectParam_Circle& Circle(CEffectParam& p) {
  return dynamic_cast<CEffectParam_Circle&>(p);
}

// Equal first and second colours leave no gradient, so a probe's place does not affect its colour.
// The zero pair adds no specular.
void Colours(CEffectParam& p, uint32_t dwColour) {
  p.m_dwColor0 = p.m_dwColor1 = dwColour;
  p.m_dwColor2 = p.m_dwColor3 = 0;
}

// What the three values mean depends on the element type: for type 2 they are the inner radius,
// the stretch of the second axis and the ring's width, while type 34 takes the third as the radius
// of its path.
void Ring(CEffectParam& p, float a, float b, float c) {
  Circle(p).m_fRadius = a;
  Circle(p).m_fHeight = b;
  Circle(p).m_fWidth = c;
}

// kBg has to equal the fixture's kBackground, since the probes use it for places where nothing was
// drawn.
constexpr uint32_t kBg = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
// White is the lower right quarter of the quadrant image; red, green and blue are its upper left,
// upper right and lower left.
constexpr uint32_t kWhiteTexel = 0xFFFFFFFF, kMagenta = 0xFFFF00FF;

// A square's centre and four points just inside and just outside each edge.
std::vector<Probe> Square(int cx, int cz, int inside, int outside, uint32_t colour) {
  // A square of side 20 has its edges 10 from the centre, so callers pass 8 and 12. The outer
  // points expect background, so no neighbour may reach them.
  std::vector<Probe> probes{{cx, cz, colour}};
  for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    probes.push_back({cx + dx * inside, cz + dz * inside, colour});
    probes.push_back({cx + dx * outside, cz + dz * outside, kBg});
  }
  return probes;
}

std::vector<Probe> Squares(const std::vector<std::pair<int, int>>& centres, int inside, int outside,
                           uint32_t colour) {
  std::vector<Probe> probes;
  for (const auto& [cx, cz] : centres) {
    const std::vector<Probe> one = Square(cx, cz, inside, outside, colour);
    probes.insert(probes.end(), one.begin(), one.end());
  }
  return probes;
}

using EffectDraw = EffectDrawFixture;

struct Case {
  const char* what;
  int32_t type;
  const char* image;
  // Make calls this after its own defaults and before the image is loaded, so it can override the
  // draw flags and the texture rectangle.
  std::function<void(CEffectParam&)> set;
  std::vector<Probe> probes;
};

void RunCases(EffectDrawFixture& t, const std::vector<Case>& cases);

TEST_F(EffectDraw, SpriteQuads) {
  RunCases(*this, {
                      {"Sprite1 64 x 32 centred on the position",
                       1,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kRed);
                         // Half of 64 x 32 is 32 and 16: the probes at 30 and 14 lie inside, those
                         // at 34 and 18 outside.
                         Sprite(p).m_afSize[0] = 64, Sprite(p).m_afSize[1] = 32;
                       },
                       {{30, 14, kRed}, {-30, -14, kRed}, {34, 0, kBg}, {0, 18, kBg}}},
                      {"Sprite1 turned a quarter: 32 wide, 64 high",
                       1,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kRed);
                         Sprite(p).m_afSize[0] = 64, Sprite(p).m_afSize[1] = 32;
                         // The halves swap to 16 across and 32 up, so (20, 0), which the unturned
                         // sprite would cover, is now background.
                         Sprite(p).m_fAngle = kHalfPi;
                       },
                       {{14, 30, kRed}, {-14, -30, kRed}, {20, 0, kBg}, {0, 34, kBg}}},
                      {"Sprite7 draws as Sprite1, scaled by the parameter",
                       7,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kGreen);
                         Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 20;
                         // The width doubles to 40 and the height stays 20, which puts the edges
                         // at 20 and 10.
                         p.m_vScale = {2.0f, 1.0f, 1.0f};
                       },
                       {{18, 0, kGreen}, {0, 8, kGreen}, {22, 0, kBg}, {0, 12, kBg}}},
                      {"Sprite9 stands on its bottom edge",
                       9,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kBlue);
                         // The quad covers x from -20 to 20 and z from 0 to 60; the probe at z =
                         // -6 would be painted if the quad were centred.
                         Sprite(p).m_afSize[0] = 40, Sprite(p).m_afSize[1] = 60;
                       },
                       {{0, 30, kBlue}, {18, 58, kBlue}, {0, -6, kBg}, {0, 64, kBg}}},
                      {"Sprite9 turns about the middle of its bottom edge",
                       9,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kBlue);
                         Sprite(p).m_afSize[0] = 40, Sprite(p).m_afSize[1] = 60;
                         // The quad swings over to negative x, covering x from -60 to 0 and z from
                         // -20 to 20. Turned about its centre it would miss (-55, 15).
                         Sprite(p).m_fAngle = kHalfPi;
                       },
                       {{-30, 0, kBlue}, {-55, 15, kBlue}, {30, 0, kBg}, {0, 30, kBg}}},
                      {"Sprite8: two quads crossed, element scale ignored",
                       8,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kRed);
                         Sprite(p).m_afSize[0] = 64, Sprite(p).m_afSize[1] = 16;
                         // Each quad stays 64 long and 16 thick. A scale of 3 would reach 96 from
                         // the centre and paint (36, 0); (28, 12) lies beside both arms.
                         p.m_vScale = {3.0f, 3.0f, 3.0f};
                       },
                       {{28, 0, kRed}, {0, 28, kRed}, {0, -28, kRed}, {28, 12, kBg}, {36, 0, kBg}}},
                      {"Sprite29 covers the viewport",
                       29,
                       kWhite,
                       [](CEffectParam& p) { Colours(p, kGreen); },
                       {{-399, 299, kGreen}, {399, -299, kGreen}, {0, 0, kGreen}}},
                      {"Circle22 at its random offset, width by height",
                       22,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kRed);
                         Circle(p).m_fWidth = 40, Circle(p).m_fHeight = 20;
                         // The quad spans x from 10 to 50 and z from 0 to 20, so the element's own
                         // position at the origin stays background.
                         Circle(p).m_vCircleOffset = {30.0f, 0.0f, 10.0f};
                       },
                       {{30, 10, kRed}, {48, 18, kRed}, {0, 0, kBg}, {30, 22, kBg}}},
                      {"ParticleSG19 without a texture draws untextured",
                       19,
                       nullptr,
                       [](CEffectParam& p) {
                         Colours(p, kMagenta);
                         auto& sg = dynamic_cast<CEffectParam_ParticleSG&>(p);
                         // The edges are at 10. A missing image does not stop this type, unlike
                         // the textured Sprite1 in ColourGates.
                         sg.m_afSGSize[0] = sg.m_afSGSize[1] = 20;
                       },
                       {{8, 8, kMagenta}, {-8, -8, kMagenta}, {12, 0, kBg}}},
                  });
}

// An element at scale 2: Sprite1 moves its offset with the scale, Sprite9
// keeps it plain; both quads grow to 80 x 80.
TEST_F(EffectDraw, OnlySprite1ScalesItsOffsetWithTheElement) {
  for (const auto& [type, probes] :
       {std::pair{1, std::vector<Probe>{{85, 0, kBlue}, {25, 0, kBlue}, {15, 0, kBg}, {-5, 0, kBg}}},
        std::pair{9, std::vector<Probe>{{-5, 10, kBlue}, {65, 70, kBlue}, {-15, 10, kBg}, {75, 10, kBg}}}}) {
    SCOPED_TRACE(type);
    const CEffectObjRef obj = Make(type, kWhite, [](CEffectParam& p) {
      Colours(p, kBlue);
      Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 40;
      p.m_vPos = {30.0f, 0.0f, 0.0f};
    });
    ASSERT_TRUE(obj);
    // This is the element's own scale, not the parameter's. Sprite1's offset becomes 60 and its
    // quad spans x from 20 to 100; Sprite9's offset stays 30, so its quad spans x from -10 to 70
    // and z from 0 to 80.
    obj->m_vScale = {2.0f, 2.0f, 2.0f};
    ExpectProbes(Draw({obj}), probes);
  }
}

TEST_F(EffectDraw, TextureCornersAndMirroring) {
  auto quad = [](uint32_t flags) {
    // The flags are captured by value because this function runs later, inside RunCases, when the
    // parameter of the outer call is gone.
    return [flags](CEffectParam& p) {
      Colours(p, 0xFFFFFFFF);
      // The quad reaches 32 each way, so the probes at 16 hit the middle of each quarter of the
      // image.
      Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 64;
      p.m_dwImageFlags = flags;
    };
  };
  RunCases(
      *this,
      {
          {"the image upright",
           1,
           kQuadrants,
           quad(0),
           {{-16, 16, kRed}, {16, 16, kGreen}, {-16, -16, kBlue}, {16, -16, kWhiteTexel}}},
          {"mirrored in u",
           1,
           kQuadrants,
           quad(1),
           {{-16, 16, kGreen}, {16, 16, kRed}, {-16, -16, kWhiteTexel}, {16, -16, kBlue}}},
          {"mirrored on a ring too: corner 2 at angle 0 on the inner edge",
           2,
           kQuadrants,
           [](CEffectParam& p) {
             Colours(p, 0xFFFFFFFF);
             // The ring covers radii 100 to 140. Radius 102 is next to the inner edge and shows
             // the image's lower half, 136 is next to the outer edge and shows its upper half.
             Ring(p, 100, 0, 40);
           },
           // Segment 0 runs from u of corner 2 (right) at angle 0 to u of corner 3, v from the outer top.
           {{102, 2, kWhiteTexel}, {136, 2, kGreen}}},
      });
}

TEST_F(EffectDraw, RingsAndDiscs) {
  RunCases(*this,
           {
               {"Circle2: ring 100 to 130 on the ground",
                2,
                kWhite,
                [](CEffectParam& p) {
                  Colours(p, kGreen);
                  Ring(p, 100, 0, 30);
                },
                {{115, 0, kGreen},
                 {0, 115, kGreen},
                 {-115, 0, kGreen},
                 {0, -115, kGreen},
                 {90, 0, kBg},
                 {140, 0, kBg},
                 {0, 0, kBg}}},
               {"Circle2: B stretches the second axis",
                2,
                kWhite,
                [](CEffectParam& p) {
                  Colours(p, kGreen);
                  // The stretch is added to the radius on the second axis alone: 150 to 180 there,
                  // with 165 in the middle, while the first axis stays at 100 to 130.
                  Ring(p, 100, 50, 30);
                },
                {{115, 0, kGreen}, {0, 165, kGreen}, {0, -165, kGreen}, {0, 140, kBg}, {0, 190, kBg}}},
               {"Circle2: no width, no ring",
                2,
                kWhite,
                [](CEffectParam& p) {
                  Colours(p, kGreen);
                  // The probes lie on the circle itself, where even a thin line would show.
                  Ring(p, 100, 0, 0);
                },
                {{100, 0, kBg}, {0, 100, kBg}}},
               {"Circle11: the ring faces the camera",
                11,
                kWhite,
                [](CEffectParam& p) {
                  Colours(p, kRed);
                  // The ring runs from 60 to 80. From this camera the facing plane and the ground
                  // plane look alike, so the expected picture is that of a ground ring.
                  Ring(p, 60, 0, 20);
                },
                {{70, 0, kRed}, {0, -70, kRed}, {50, 0, kBg}, {85, 0, kBg}}},
               {"Circle12: untextured disc in the first colour",
                12,
                nullptr,
                [](CEffectParam& p) {
                  p.m_dwColor0 = kBlue;
                  // This yellow must not appear anywhere on the disc, which uses the first colour
                  // throughout.
                  p.m_dwColor1 = 0xFFFFFF00;
                  Circle(p).m_fRadius = 30;
                },
                {{0, 0, kBlue}, {25, 0, kBlue}, {0, -25, kBlue}, {35, 0, kBg}}},
               {"Circle31: extents under 1 become 100: radius 50 shows the middle half",
                31,
                kQuadrants,
                [](CEffectParam& p) {
                  Colours(p, 0xFFFFFFFF);
                  // Both extents are raised to 100, so a disc 100 across, from -50 to 50, takes
                  // half of the image's range on each axis, and probes at 20 stay clear of the
                  // quarter borders.
                  Ring(p, 50, 0.5f, 0.5f);
                },
                // v runs with +sin: the screen's upper half takes the image's lower half.
                {{-20, 20, kBlue}, {20, 20, kWhiteTexel}, {-20, -20, kRed}, {20, -20, kGreen}, {56, 0, kBg}}},
               {"Circle32: the same disc on the ground",
                32,
                kQuadrants,
                [](CEffectParam& p) {
                  Colours(p, 0xFFFFFFFF);
                  Ring(p, 50, 0.5f, 0.5f);
                },
                {{-20, 20, kBlue}, {20, 20, kWhiteTexel}, {-20, -20, kRed}, {20, -20, kGreen}, {56, 0, kBg}}},
               {"Circle33: E = 0 shifts the unit disc by half of cos D",
                33,
                kWhite,
                [](CEffectParam& p) {
                  Colours(p, kGreen);
                  Circle(p).m_fRadius = 40;
                  // The disc then covers x from -20 to 60, which puts -15 and 55 inside and -25
                  // and 65 outside.
                  Circle(p).m_fCircleD = 0.0f;  // shift 0.5 * 40 = 20 along x
                },
                {{20, 0, kGreen}, {55, 0, kGreen}, {-15, 0, kGreen}, {-25, 0, kBg}, {65, 0, kBg}}},
           });
}

TEST_F(EffectDraw, BodiesOfRevolution) {
  RunCases(*this, {
                      {"Circle3: a cone seen from above covers its base",
                       3,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kMagenta);
                         // The third value is the radius of the other rim, here 0 for a point. The
                         // camera looks along the axis, so the height does not show and the
                         // outline is the base circle of 60.
                         Ring(p, 60, 40, 0);
                       },
                       {{50, 0, kMagenta}, {0, -50, kMagenta}, {5, 5, kMagenta}, {66, 0, kBg}}},
                      {"Circle3: a cylinder of no height shows nothing",
                       3,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kMagenta);
                         // Equal rims at the same height leave no face between them, so even the
                         // rim at 60 stays background.
                         Ring(p, 60, 0, 60);
                       },
                       {{60, 0, kBg}, {0, 0, kBg}}},
                      {"Circle5: the dome covers its base",
                       5,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kRed);
                         // Seen from above the dome is a disc of radius 50; its height of 30 does
                         // not change the outline.
                         Ring(p, 50, 30, 0);
                       },
                       {{0, 0, kRed}, {45, 0, kRed}, {0, 45, kRed}, {55, 0, kBg}}},
                      {"Circle6: the half shell over the positive x side",
                       6,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kGreen);
                         // The probe at 37 lies midway between 25 and 50 and is painted; 10 is
                         // within the hollow middle, and -37 is on the side without a shell.
                         Ring(p, 50, 30, 25);
                       },
                       {{37, 0, kGreen}, {10, 0, kBg}, {-37, 0, kBg}}},
                      {"Circle15: a sphere facing the camera",
                       15,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kBlue);
                         Circle(p).m_fRadius = 40;
                       },
                       {{0, 0, kBlue}, {35, 0, kBlue}, {0, -35, kBlue}, {45, 0, kBg}}},
                      {"Circle30: a sphere turned by the rotation",
                       30,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kBlue);
                         Circle(p).m_fRadius = 40;
                         // A turned sphere keeps its outline, so the probes show that the rotation
                         // neither moves nor shrinks it, not which way it turned.
                         p.m_vRot = {0.0f, kHalfPi, 0.0f};
                       },
                       {{0, 0, kBlue}, {35, 0, kBlue}, {45, 0, kBg}}},
                      {"Circle34: moved along the circle of radius C",
                       34,
                       kWhite,
                       [](CEffectParam& p) {
                         Colours(p, kBlue);
                         // A sphere of radius 20 stands at (100, 0) and covers x from 80 to 120,
                         // leaving the origin empty.
                         Ring(p, 20, 0, 100);
                       },
                       {{100, 0, kBlue}, {115, 0, kBlue}, {0, 0, kBg}}},
                  });
}

// Spheres and domes reuse their bands between draws: a change to any input
// of the bands must show in the next draw exactly as it shows after a
// sphere that shared none of them.
TEST_F(EffectDraw, BandsFollowEveryInput) {
  const auto base = [](CEffectParam& p) {
    // Light colours: every quadrant of the texture shows through them.
    p.m_dwColor0 = 0xFFFFFFFF, p.m_dwColor1 = 0xFFC0C0C0;
    p.m_dwColor2 = p.m_dwColor3 = 0;
    Ring(p, 50, 30, 0);
  };
  const std::vector<std::pair<const char*, std::function<void(CEffectParam&)>>> inputs = {
      {"colour 0", [](CEffectParam& p) { p.m_dwColor0 = kRed; }},
      {"colour 1", [](CEffectParam& p) { p.m_dwColor1 = kRed; }},
      {"colour 2", [](CEffectParam& p) { p.m_dwColor2 = 0xFF400000; }},
      {"colour 3", [](CEffectParam& p) { p.m_dwColor3 = 0xFF400000; }},
      // Each edge of the texture rectangle (x, y, width, height) alone.
      {"texture left", [](CEffectParam& p) { p.m_rcTex[0] = -4, p.m_rcTex[2] = 12; }},
      {"texture top", [](CEffectParam& p) { p.m_rcTex[1] = -4, p.m_rcTex[3] = 12; }},
      {"texture right", [](CEffectParam& p) { p.m_rcTex[2] = 4; }},
      {"texture bottom", [](CEffectParam& p) { p.m_rcTex[3] = 4; }},
  };
  const auto grey = [](CEffectParam& p) {
    Colours(p, 0xFF808080);
    Ring(p, 50, 30, 0);
  };
  // One element of each tested type, with a colour the tested ones do not use, so drawing the pair
  // replaces the bands kept from the draws before.
  const CEffectObjRef other = Make(15, kQuadrants, grey), dome = Make(5, kQuadrants, grey);
  for (const int32_t type : {5, 15}) {
    for (const auto& [what, change] : inputs) {
      SCOPED_TRACE(std::string(what) + " of type " + std::to_string(type));
      const CEffectObjRef obj = Make(type, kQuadrants, base);
      ASSERT_TRUE(obj);
      // This draw also leaves the bands of the unchanged inputs behind, which the next draw must
      // not reuse.
      const std::vector<uint32_t> before = Draw({obj});
      // The live parameter is changed in place, so the same element is drawn again with one input
      // different.
      change(*obj->m_refParam);
      const std::vector<uint32_t> after = Draw({obj});
      // If the change had no visible effect, the comparison below would pass without proving
      // anything. Bands kept by mistake from the first draw fail here too.
      EXPECT_NE(after, before) << "the input shows nowhere";
      Draw({other, dome});  // bands of other inputs for both band counts
      // The pair has displaced the bands, so this frame is built afresh and must match the earlier
      // one in every pixel.
      EXPECT_EQ(after, Draw({obj}));
    }
  }
}

TEST_F(EffectDraw, ColourGates) {
  RunCases(*this, {
                      {"a single-colour type with alpha 0 draws nothing, whatever its specular",
                       1,
                       kWhite,
                       [](CEffectParam& p) {
                         p.m_dwColor0 = 0x00FFFFFF;
                         p.m_dwColor2 = 0xFFFFFFFF;
                         Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 20;
                         // The additive preset gives the white specular a chance to show on the
                         // black background, so a missing gate would be seen.
                         p.m_nBlend = 5;
                       },
                       {{0, 0, kBg}}},
                      {"a two-colour type draws when either alpha is set",
                       2,
                       kWhite,
                       [](CEffectParam& p) {
                         p.m_dwColor0 = 0x0000FF00;
                         // Both colours are the same green and differ in alpha alone, so the probe
                         // tests the gate and not the gradient.
                         p.m_dwColor1 = kGreen;
                         p.m_nBlend = 4;  // opaque copy: the vertex colours show as they are
                         Ring(p, 100, 0, 30);
                       },
                       {{128, 0, kGreen}}},
                      {"a two-colour type with both alphas 0 draws nothing",
                       2,
                       kWhite,
                       [](CEffectParam& p) {
                         p.m_dwColor0 = p.m_dwColor1 = 0x0000FF00;
                         // The opaque copy would paint green even at alpha 0, so a background
                         // pixel proves that the element was not drawn at all.
                         p.m_nBlend = 4;
                         Ring(p, 100, 0, 30);
                       },
                       {{115, 0, kBg}}},
                      {"a textured type without an image draws nothing",
                       1,
                       nullptr,
                       [](CEffectParam& p) {
                         Colours(p, kRed);
                         // The colour and size are those of a visible sprite; the missing image is
                         // the one thing that keeps it from showing.
                         Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 20;
                       },
                       {{0, 0, kBg}}},
                  });
}

TEST_F(EffectDraw, BlendPresets) {
  const CEffectObjRef half = Make(1, kWhite, [](CEffectParam& p) {
    Colours(p, 0x80FF0000);
    Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 20;
  });
  // Alpha 0x80 is about 0.502: red comes to 0x80, and the blue behind keeps the remaining 0.498,
  // which is 0x7F.
  ExpectProbes(Draw({half}, kBlue), {{0, 0, 0xFF80007F}});
  const CEffectObjRef added = Make(1, kWhite, [](CEffectParam& p) {
    Colours(p, 0xFF404040);
    p.m_nBlend = 5;
    Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 20;
  });
  // 0x40 + 0x20 = 0x60 on each channel. The quad ends at 10, so the probe at 15 shows the plain
  // background.
  ExpectProbes(Draw({added}, 0xFF202020), {{0, 0, 0xFF606060}, {15, 0, 0xFF202020}});
}

TEST_F(EffectDraw, ScreenProjectionSwitch) {
  // The view zooms in twice; flag bit 31 draws a ring with the 800 x 600 projection and puts the
  // view's back; a sprite with the same flag keeps the view's.
  D3DXMatrixOrthoLH(reinterpret_cast<D3DXMATRIX*>(&m_View.m_matProj), 400.0f, 300.0f, 1.0f, 10000.0f);
  auto ring = [&](uint32_t flags) {
    return Make(2, kWhite, [flags](CEffectParam& p) {
      Colours(p, kGreen);
      Ring(p, 100, 0, 30);
      // The flag is added with OR so that the value set by Make, which turns the depth test off,
      // is kept.
      p.m_dwFlags |= flags;
    });
  };
  auto sprite = Make(1, kWhite, [](CEffectParam& p) {
    Colours(p, kRed);
    Sprite(p).m_afSize[0] = Sprite(p).m_afSize[1] = 20;
    p.m_dwFlags |= 0x80000000u;
  });
  // Under the view's projection the ring's middle radius of 115 lands at 230, since 400 units now
  // fill 800 pixels.
  ExpectProbes(Draw({ring(0)}), {{230, 0, kGreen}, {115, 0, kBg}});
  // The ring is drawn first, so the sprite also shows that the projection was put back. At the
  // view's zoom its half side of 10 covers 20 pixels and reaches the probe at 15; with the ring's
  // projection it would stop at 10.
  ExpectProbes(Draw({ring(0x80000000u), sprite}), {{115, 0, kGreen}, {230, 0, kBg}, {15, 0, kRed}});
}

CEffectParam_Poly& Poly(CEffectParam& p) {
  return dynamic_cast<CEffectParam_Poly&>(p);
}

void Points(CEffectParam& p, std::initializer_list<qvk::CNVec3> points) {
  int i = 0;
  // Fills the points from index 0 and leaves later ones as they were. Nothing checks the count;
  // the cases pass four points at most.
  for (const qvk::CNVec3& q : points) Poly(p).m_avPointOut[i++] = q;
}

TEST_F(EffectDraw, PolygonsAndBeams) {
  // Beams widen in the x-y plane; a quarter turn about x lays that plane on the ground (y to z).
  auto beam = [](std::function<void(CEffectParam&)> more) {
    // The function is copied into the result because the case runs after this call has returned.
    return [more](CEffectParam& p) {
      p.m_dwColor0 = kRed;
      p.m_dwColor1 = kGreen;
      p.m_vRot = {kHalfPi, 0.0f, 0.0f};
      // This is w. The inner band reaches 4 to either side and the outer one 1.5 * 4 = 6, so the
      // probes at 2, 5 and 7 show the first colour, the second and the background.
      Poly(p).m_fPolyValue = 4.0f;
      more(p);
    };
  };
  RunCases(
      *this,
      {
          {"Poly4: the points are the image's corners",
           4,
           kQuadrants,
           [](CEffectParam& p) {
             Colours(p, 0xFFFFFFFF);
             // The points go round from the upper left: upper right, lower right, lower left.
             Points(p, {{-32, 0, 32}, {32, 0, 32}, {32, 0, -32}, {-32, 0, -32}});
           },
           {{-16, 16, kRed}, {16, 16, kGreen}, {-16, -16, kBlue}, {16, -16, kWhiteTexel}, {40, 0, kBg}}},
          {"Poly21: the triangle of points 3, 0 and 2",
           21,
           kWhite,
           [](CEffectParam& p) {
             Colours(p, kMagenta);
             // Point 1 is put far out at (99, 99), so that using it would paint (20, 20), which
             // lies outside the expected triangle.
             Points(p, {{-32, 0, 32}, {99, 0, 99}, {32, 0, -32}, {-32, 0, -32}});
           },
           {{-20, -20, kMagenta}, {20, 20, kBg}}},
          {"Poly17: outer band 1.5 w in the second colour, inner band w in the first",
           17,
           kWhite,
           beam([](CEffectParam& p) {
             Points(p, {{0, 0, 0}, {100, 0, 0}});
           }),
           {{50, 2, kRed}, {50, -2, kRed}, {50, 5, kGreen}, {50, -5, kGreen}, {50, 7, kBg}, {104, 0, kBg}}},
          {"Poly17: a beam along z has no width",
           17,
           kWhite,
           beam([](CEffectParam& p) {
             // The beam widens in the x-y plane, where this direction has no extent, so there is
             // no side to widen towards.
             Points(p, {{0, 0, 0}, {0, 0, 100}});
           }),
           {{0, 0, kBg}, {2, 0, kBg}}},
          {"Poly18: zero tangents give a straight beam from point 0 to point 3",
           18,
           kWhite,
           beam([](CEffectParam& p) {
             // The two inner points coincide with the ends, which makes the tangents zero. The
             // band widths are those of Poly17.
             Points(p, {{0, 0, 0}, {0, 0, 0}, {100, 0, 0}, {100, 0, 0}});
             Poly(p).m_nSegments = 4;
           }),
           {{10, 2, kRed}, {90, 5, kGreen}, {50, 7, kBg}, {104, 0, kBg}}},
          {"Poly16: a marker of two squares facing the camera",
           16,
           kWhite,
           [](CEffectParam& p) {
             p.m_dwColor0 = kRed;
             p.m_dwColor1 = kGreen;
             // If the scale were applied, the small marker would spread over the probe at (3, 0).
             p.m_vScale = {40.0f, 40.0f, 40.0f};  // neither scaled nor turned
           },
           {{0, 0, kRed}, {3, 0, kBg}}},
      });
}

TEST_F(EffectDraw, SpriteRingsAndTrails) {
  RunCases(
      *this,
      {
          {"Circle10: N rectangles on the circle, the first on +x, each C wide and B high", 10, kWhite,
           [](CEffectParam& p) {
             Colours(p, kBlue);
             Ring(p, 100, 20, 20);
             // For this type the field holds the number of rectangles: 4 puts one every 90
             // degrees, and (71, 71), halfway between two of them, stays empty.
             Circle(p).m_nSpinDeg = 4;
           },
           [] {
             std::vector<Probe> probes = Squares({{100, 0}, {0, 100}, {-100, 0}, {0, -100}}, 8, 12, kBlue);
             probes.insert(probes.end(), {{71, 71, kBg}, {0, 0, kBg}});
             return probes;
           }()},
          {"Circle10: more rectangles than the angle tables hold, every 10 degrees", 10, kWhite,
           [](CEffectParam& p) {
             Colours(p, kBlue);
             Ring(p, 100, 20, 20);
             // Centres 10 degrees apart on a radius of 100 are about 17 units from each other,
             // less than the width of 20.
             Circle(p).m_nSpinDeg = 36;
           },
           // Neighbours overlap, so only the quarter points' rectangles and the empty middle.
           {{100, 0, kBlue}, {0, 100, kBlue}, {-100, 0, kBlue}, {0, -100, kBlue}, {0, 0, kBg}, {50, 0, kBg}}},
      });
  // Trails keep four records. The rectangles stand at each record's spin on its radius: with 60
  // degrees a frame, after six steps the records of steps 2 to 5 show at 180 to 360 degrees.
  auto run = [&](int32_t type, std::function<void(CEffectParam&)> more) {
    CEffectObjRef obj = Make(type, kWhite, [more](CEffectParam& p) {
      Colours(p, kGreen);
      Circle(p).m_nTrailSize = 4;
      more(p);
    });
    // The element must be in the system before the steps below, as it is the system's Update that
    // advances it and fills its trail.
    m_System.AddEffect(obj);
    for (int i = 0; i < 6; ++i) m_System.Update(1.0f);
    return obj;
  };
  const CEffectObjRef rects = run(13, [](CEffectParam& p) {
    Ring(p, 50, 6, 6);
    // 60 degrees in radians. Step k ends at 60 * (k + 1) degrees, so step 2 is at 180 and step 5
    // at 360.
    Circle(p).m_fSpinSpeed = 1.04719755f;
  });
  // The centres are at 180, 240, 300 and 360 degrees on the radius of 50, where 50 * sin 60 is
  // about 43. Rectangles of side 6 end 3 from the centre, between the offsets 1 and 5.
  std::vector<Probe> probes = Squares({{-50, 0}, {-25, -43}, {25, -43}, {50, 0}}, 1, 5, kGreen);
  // Steps 0 and 1 stood at 60 and 120 degrees; their records have been pushed out of the trail of
  // four.
  probes.insert(probes.end(), {{25, 43, kBg}, {-25, 43, kBg}});
  ExpectProbes(Draw({rects}), probes);
  // A ribbon through the places of an element moving 10 along x a frame: steps 2 to 5 at x = 30 to 60.
  auto moving = [&](int32_t type, std::function<void(CEffectParam&)> more) {
    return run(type, [more](CEffectParam& p) {
      // After step k the element is at 10 * (k + 1), so the four kept places run from 30 to 60,
      // and the probes at 25 and 65 lie just past the two ends.
      p.m_vVel = {10.0f, 0.0f, 0.0f};
      more(p);
    });
  };
  const CEffectObjRef ribbon = moving(14, [](CEffectParam& p) {
    Circle(p).m_fWidth = 10;
    Circle(p).m_fSpin0 = kHalfPi;  // the cross-section points along z
  });
  // The rectangles are still in the system and were stepped along with the ribbon, but Draw shows
  // just the elements it is given.
  ExpectProbes(Draw({ribbon}), {{45, 5, kGreen}, {35, 5, kGreen}, {45, 13, kBg}, {25, 5, kBg}, {65, 5, kBg}});
}

TEST(EffectBands, ColourStepsTruncateAndClamp) {
  // Alpha 0x80 to 0xFF over 5 bands: step 25, the last edge stops at 0xFD.
  const uint32_t alphas[] = {0x80, 0x99, 0xB2, 0xCB, 0xE4, 0xFD};
  // Five bands have six edges, hence j up to 5. The difference of 127 over 5 truncates to 25, and
  // 0x80 + 5 * 25 = 0xFD, short of the second colour.
  for (int j = 0; j <= 5; ++j) EXPECT_EQ(EffectBandColour(0x80000000, 0xFF000000, 5, j) >> 24, alphas[j]);
  // Down from 0xF0 to 0 over 10: -24 a band; red 0x10 to 0x05 steps by -1 (-11 / 10 truncated).
  EXPECT_EQ(EffectBandColour(0xF0100000, 0x00050000, 10, 10), 0x00060000u);
  // Rising this time: 0xF0 / 10 = 24, which is 0x18 after one band.
  EXPECT_EQ(EffectBandColour(0x00000000, 0xF0000000, 10, 1), 0x18000000u);
}

// Each case gets a new element and a cleared frame, so cases do not affect one another.
void RunCases(EffectDrawFixture& t, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CEffectObjRef obj = t.Make(c.type, c.image, c.set);
    // A failed assertion returns from this helper and skips the remaining cases, but the calling
    // test goes on after its RunCases call.
    ASSERT_TRUE(obj);
    ExpectProbes(t.Draw({obj}), c.probes);
  }
}

}  // namespace
