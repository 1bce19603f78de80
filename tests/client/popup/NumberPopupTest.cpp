// Number pop-ups: the path and fade at key ages worked out from the curve,
// their lifetime on the frame clock, the drawing order, and the default
// drawing with the layers' image fonts on the software device.
#include "CNumberPopupSet.h"
#include "UIFonts.h"

#include "FileSysInterface.h"
#include "GraphicsFixture.h"
#include "ScratchFolder.h"
#include "TgaWriter.h"

#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNFontManager.h>

#include <cmath>
#include <vector>

namespace {

// Tests pop-up numbers at three levels: the pure motion curve, the set's ageing and order, and
// real pixels. The first tests need no device, because the set hands each number to a callback
// that records position, opacity, layer and value here. The drawing tests pass a null callback
// instead, which selects the default drawing, and measure the lit pixels of the frame.
struct Drawn {
  float x, y, opacity;
  uint32_t layer;
  int32_t value;
};
// The draw callback is a plain function without a context argument, so its records live in a
// static list. The list outlasts a test, so each test that draws with Record clears it first.
std::vector<Drawn>& Calls() {
  static std::vector<Drawn> calls;
  return calls;
}
void Record(IDirect3DDevice9*, const float pos[2], float opacity, uint32_t layer, int32_t value) {
  Calls().push_back({pos[0], pos[1], opacity, layer, value});
}

TEST(NumberPopup, NumbersFollowTheQuarterCircleThenRiseAndFade) {
  // The arc is a quarter of a circle of radius 30 walked at one unit per frame, so it ends at age
  // 30 * pi / 2 = 15 * pi, about 47.12. At age 30 the angle is 30 / 30 = 1 radian. After the arc
  // the number rises straight up until age 60, where y stays at about -42.88. Opacity climbs from
  // 0.3 by 1/60 per frame to 1.0 at age 42, then falls from age 100 to 0 at age 160, so age 130
  // gives 0.5.
  const double arcEnd = 15 * M_PI;
  struct Case {
    float age;
    double x, y, opacity;  // layer 0; layer 1 mirrors x, layer 2 keeps x at 0
  } cases[] = {
      {0.0f, 0.0, 0.0, 0.3},
      {30.0f, -30 * std::sin(1.0), -(30 - 30 * std::cos(1.0)), 0.8},
      {42.0f, -30 * std::sin(1.4), -(30 - 30 * std::cos(1.4)), 1.0},
      {50.0f, -30.0, -(50 - arcEnd) - 30, 1.0},
      {60.0f, -30.0, -(60 - arcEnd) - 30, 1.0},
      {100.0f, -30.0, -(60 - arcEnd) - 30, 1.0},
      {130.0f, -30.0, -(60 - arcEnd) - 30, 0.5},
      {160.0f, -30.0, -(60 - arcEnd) - 30, 0.0},
      {170.0f, -30.0, -(60 - arcEnd) - 30, 0.0},
  };
  for (const Case& c : cases) {
    for (uint32_t layer = 0; layer < 3; ++layer) {
      const CNumberPopupSet::t_Motion m = CNumberPopupSet::CalcMotion(c.age, layer);
      const double x = layer == 0 ? c.x : (layer == 1 ? -c.x : 0.0);
      EXPECT_NEAR(m.x, x, 1e-3) << "age " << c.age << " layer " << layer;
      EXPECT_NEAR(m.y, c.y, 1e-3) << "age " << c.age;
      EXPECT_NEAR(m.opacity, c.opacity, 1e-5) << "age " << c.age;
    }
  }
  EXPECT_NEAR(CNumberPopupSet::CalcMotion(30.0f, 0).x, -25.24, 0.01);
  EXPECT_NEAR(CNumberPopupSet::CalcMotion(30.0f, 0).y, -13.79, 0.01);
}

TEST(NumberPopup, ANumberLivesForOneHundredAndSixtyFrames) {
  CNumberPopupSet set;
  set.Add(0, 5);
  set.Add(2, 9);
  set.Add(3, 1);  // no such layer
  // A zero step adds no age, so the 160 updates below bring the first numbers to exactly age 160,
  // where they still count.
  set.Update(0.0f);
  for (int frame = 0; frame < 80; ++frame) set.Update(1.0f / 60.0f);
  set.Add(0, 6);
  for (int frame = 80; frame < 160; ++frame) set.Update(1.0f / 60.0f);
  EXPECT_EQ(set.GetCount(0), 2u);
  EXPECT_EQ(set.GetCount(2), 1u);
  set.Update(1.0f / 60.0f);  // the 161st
  EXPECT_EQ(set.GetCount(0), 1u);
  EXPECT_EQ(set.GetCount(2), 0u);
  Calls().clear();
  const float base[2] = {100.0f, 200.0f};
  set.Draw(nullptr, base, Record);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].value, 6);
  // The late number got 80 updates in the second loop and one more after it. Age 81 lies between
  // the end of the fade in at 42 and the start of the fade out at 100.
  EXPECT_EQ(Calls()[0].opacity, 1.0f);  // age 81
  set.Clear();
  EXPECT_EQ(set.GetCount(0), 0u);
}

TEST(NumberPopup, LayersDrawInOrderEachInTheOrderAdded) {
  CNumberPopupSet set;
  set.Add(2, 30);
  set.Add(1, 20);
  set.Add(0, 10);
  set.Add(0, 11);
  Calls().clear();
  const float base[2] = {50.0f, 60.0f};
  set.Draw(nullptr, base, Record);
  ASSERT_EQ(Calls().size(), 4u);
  std::vector<int32_t> values;
  for (const Drawn& d : Calls()) values.push_back(d.value);
  EXPECT_EQ(values, (std::vector<int32_t>{10, 11, 20, 30}));
  // No Update has run, so each number is at age 0: no offset from the base and the starting
  // opacity of 0.3.
  for (const Drawn& d : Calls()) {
    EXPECT_EQ(d.x, 50.0f);
    EXPECT_EQ(d.y, 60.0f);
    EXPECT_NEAR(d.opacity, 0.3f, 1e-6);
  }
}

class NumberPopupDraw : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_TRUE(qvk::NDxDrawInit(64));
    m_fileSys = std::make_unique<FileSysInterface>(m_scratch.Path().string().c_str());
    m_fonts = std::make_unique<qvk::CNFontManager>(&graphics_);
    // The file system holds a bare pointer to the font manager, so TearDown clears it before the
    // manager is destroyed.
    m_fileSys->m_pFontMan = m_fonts.get();
    zorvtest::TgaImage image;
    image.width = 512;
    image.height = 256;
    // A solid opaque red sheet makes each digit a full red cell, so the lit box measures the cells
    // and not glyph shapes.
    image.pixels.assign(size_t(512) * 256, 0xFFFF0000);
    m_scratch.Write("UI/image/statusbar.tga", zorvtest::WriteTga(image));
    ASSERT_TRUE(CreateImageFonts(&graphics_, m_fonts.get()));
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHABLENDENABLE, TRUE);
    qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    qvk::NDxSetBlendMode(device_, 0);
  }
  void TearDown() override {
    m_fileSys->m_pFontMan = nullptr;
    m_fonts.reset();
    m_fileSys.reset();
    qvk::NDxDrawTerm();
    GraphicsFixture::TearDown();
  }
  // The bounding box of the pixels that are not black, as "l,t,r,b".
  std::string Lit() {
    const std::vector<uint32_t> frame = Frame();
    // The box starts inside out, so a frame with nothing lit comes back as "800,600,0,0". Right
    // and bottom are exclusive.
    LONG l = 800, t = 600, r = 0, b = 0;
    for (LONG y = 0; y < 600; ++y)
      for (LONG x = 0; x < 800; ++x)
        if ((frame[y * 800 + x] & 0xFFFFFF) != 0) {
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        }
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
  }
  std::string DrawnAlone(uint32_t layer, int32_t value, float age) {
    CNumberPopupSet set;
    set.Add(layer, value);
    // One step of age / 60 seconds takes the number straight to the wanted age in frames.
    set.Update(age / 60.0f);
    const float base[2] = {400.5f, 300.5f};
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    set.Draw(device_, base, nullptr);
    device_->EndScene();
    return Lit();
  }

  ScratchFolder m_scratch;
  std::unique_ptr<FileSysInterface> m_fileSys;
  std::unique_ptr<qvk::CNFontManager> m_fonts;
};

TEST_F(NumberPopupDraw, TheDefaultDrawingCentresTheDigitsOfTheLayersFont) {
  // Two digits of 20 x 32 (fonts 31 to 33) centred on the truncated position.
  const int top = 300 - 43 - 16;
  // At age 60 the position is 400.5 - 30 = 370.5 and 300.5 - 42.88 = 257.62, truncated to 370 and
  // 257. Half of the 40 x 32 text is then taken off, giving 350 and 241.
  EXPECT_EQ(DrawnAlone(0, 42, 60.0f),
            std::to_string(370 - 20) + "," + std::to_string(top) + ",390," + std::to_string(top + 32));
  EXPECT_EQ(DrawnAlone(1, 42, 60.0f),
            std::to_string(430 - 20) + "," + std::to_string(top) + ",450," + std::to_string(top + 32));
  EXPECT_EQ(DrawnAlone(2, 7, 60.0f),
            std::to_string(400 - 10) + "," + std::to_string(top) + ",410," + std::to_string(top + 32));
  EXPECT_EQ(DrawnAlone(0, 7, 160.0f), "800,600,0,0");  // faded out
  DrawnAlone(2, 7, 130.0f);                            // half faded: red at about half strength
  // Row 257, column 400 is the centre of the digit; opacity 0.5 of red 255 over black leaves about
  // 127.
  const uint32_t half = Frame()[(300 - 43) * 800 + 400];
  EXPECT_NEAR(int((half >> 16) & 0xFF), 127, 2);
}

}  // namespace
