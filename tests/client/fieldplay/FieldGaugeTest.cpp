// The gauges and party icons over the characters of a field frame. The own
// character stands at the view's centre (400, 300) of the sample town; a
// character's HUD base line is its feet's screen y plus its label height and
// draw offset at the view's zoom, 16 pixels up. A gauge is a 64 x 8 status
// bar centred over the feet (frame pieces 98, 99, 100; bars 3 high from 2 in,
// over W = 60 pixels: trunc(60 x value / maximum)); the first (HP look: 101,
// or 105 below 20 %) on the base line, the second (TP look: 103, or 105) 10
// lower. A party member's icon (image 0x82, 16 x 16) stands 18 pixels left of
// its name, (16 - line height) / 2 below the base line and 10 lower per
// gauge. Each UI image is painted in its own colour by the test textures;
// the expected frame is the one without the HUD with these pieces painted.
#include "FieldHudFixture.h"

#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorCl.h"
#include "CFloorCl.h"
#include "CMyCharaDataCl.h"
#include "CScreenShotState.h"
#include "CTaskScreenShot.h"
#include "DrawFieldScene.h"
#include "FramePicture.h"
#include "UiTextureSet.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using zorvtest::UiImageColour;

using fieldtest::kFeetX;
using fieldtest::kFeetY;
constexpr uint32_t kLabel = 0x4;
constexpr uint32_t kSecondGauge = 0x80;
constexpr uint32_t kPartyIcon = 0x82;
constexpr RECT kAround{kFeetX - 300, kFeetY - 200, kFeetX + 300, kFeetY + 60};

// A run of a gauge's bar: [from, to) of its 60 pixels in one image.
struct Bar {
  LONG from, to;
  uint32_t id;
};

qvk::CNFontManager& Fonts() {
  return *qvk::g_pNGameInterface->m_pFontMan;
}
LONG LineHeight() {
  return Fonts().GetFont(2)->GetPixelHeight();
}
LONG NameWidth(const CActorCl& actor) {
  const std::u16string name = actor.GetNameString();
  int w = 0, h = 0;
  Fonts().GetTextExtent(2, name.c_str(), static_cast<int>(name.size()), 0, &w, &h);
  return w;
}

// A frame drawn before with pieces painted over it. Pixels of the name
// lines that no piece covers are not compared: the label comes and goes with
// the HUD.
class HudPicture {
 public:
  explicit HudPicture(std::vector<uint32_t> before)
      : m_Pixels(std::move(before)), m_Painted(m_Pixels.size()), m_Text(m_Pixels.size()) {}
  void Paint(const RECT& r, uint32_t id) {
    ForEach(r, [&](size_t i) { m_Pixels[i] = UiImageColour(id), m_Painted[i] = true; });
  }
  void Text(const RECT& r) {
    ForEach(r, [&](size_t i) { m_Text[i] = true; });
  }
  // Pixels a test checks on its own, painted or not.
  void Skip(const RECT& r) {
    ForEach(r, [&](size_t i) { m_Text[i] = true, m_Painted[i] = false; });
  }
  // A gauge's frame in {l, t, l + 64, t + 8} and its bars.
  void Gauge(LONG l, LONG t, const std::vector<Bar>& bars) {
    Paint({l, t, l + 2, t + 8}, 98);
    Paint({l + 2, t, l + 62, t + 8}, 99);
    Paint({l + 61, t, l + 64, t + 8}, 100);
    for (const Bar& bar : bars) Paint({l + 2 + bar.from, t + 2, l + 2 + bar.to, t + 5}, bar.id);
  }
  // Compares the area around the characters (the town's animated tiles lie
  // further out).
  void Expect(const std::vector<uint32_t>& frame) const {
    ASSERT_EQ(frame.size(), m_Pixels.size());
    int wrong = 0;
    ForEach(kAround, [&](size_t i) {
      if ((!m_Painted[i] && m_Text[i]) || (frame[i] & 0xFFFFFF) == (m_Pixels[i] & 0xFFFFFF) || ++wrong > 10)
        return;
      ADD_FAILURE() << "pixel " << i % 800 << "," << i / 800 << ": " << std::hex << frame[i] << " want "
                    << m_Pixels[i];
    });
  }

 private:
  template <class F>
  static void ForEach(const RECT& r, F f) {
    for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, 600); ++y)
      for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, 800); ++x)
        f(size_t(y) * 800 + size_t(x));
  }
  std::vector<uint32_t> m_Pixels;
  std::vector<bool> m_Painted;
  std::vector<bool> m_Text;
};

class FieldGauges : public fieldtest::FieldHudFixture {
 protected:
  void EnterField() {
    FieldHudFixture::EnterField();
    PointAt(40, 40);  // away from the characters
  }
  // A frame once the late loads have shown: the same as the one before.
  std::vector<uint32_t> Settled() {
    std::vector<uint32_t> last = Shown();
    for (int i = 0; i < 10; ++i) {
      std::vector<uint32_t> next = Shown();
      if (next == last) break;
      last = std::move(next);
    }
    return last;
  }
  // The status gauges, with the shown values at them (they do not move).
  static void SetGauges(CActorCl& actor, int32_t a, int32_t aMax, int32_t b, int32_t bMax) {
    CCharaStatus& status = actor.GetStatus();
    status.m_nGaugeA = a, status.m_nGaugeAMax = aMax, status.m_nGaugeB = b, status.m_nGaugeBMax = bMax;
    actor.m_nShownGaugeA = std::min(a, aMax);
    actor.m_nShownGaugeB = std::min(b, bMax);
  }
  static const t_FieldView& View() { return FindCurrentFloor()->m_DrawCtx.m_FieldView; }
  // The actor's feet on the screen: at the own character's, moved by the
  // field distance at the zoom.
  POINT Feet(const CActorCl& actor) const {
    const float zoom = View().m_fZoom;
    return {kFeetX + LONG(std::lround((actor.m_fWorldX - own->m_fWorldX) * zoom)),
            kFeetY + LONG(std::lround((actor.m_fWorldY - own->m_fWorldY) * zoom))};
  }
  LONG BaseLine(const CActorCl& actor) const {
    return LONG(float(Feet(actor).y) + (actor.m_fLabelHeight + float(actor.m_nDrawOffsetY)) * View().m_fZoom -
                16.0f);
  }
  // Where the actor's name line may be drawn: above its label height,
  // lowered by 10 for each gauge it has room for.
  void NameLine(HudPicture& p, const CActorCl& actor, int gauges) const {
    const POINT feet = Feet(actor);
    const LONG bottom =
        LONG(float(feet.y) +
             (actor.m_fLabelHeight + float(actor.m_nDrawOffsetY) + 10.0f * gauges) * View().m_fZoom);
    p.Text({feet.x - 60, bottom - LineHeight() - 2, feet.x + 60, bottom + 2});
  }
  void PartyIcon(HudPicture& p, const CActorCl& actor, int gauges) const {
    const LONG left = Feet(actor).x - NameWidth(actor) / 2 - 18;
    const LONG top = BaseLine(actor) + (16 - LineHeight()) / 2 + 10 * gauges;
    p.Paint({left, top, left + 16, top + 16}, kPartyIcon);
  }
};

// The own character, labelled, shows both gauges; the bars' lengths and
// looks follow the values.
TEST_F(FieldGauges, TheOwnGaugesHangBelowTheBaseLine) {
  EnterField();
  ASSERT_EQ(View().m_fZoom, 1.0f);
  const std::vector<uint32_t> without = Settled();
  own->m_dwDispFlags |= kLabel;
  const LONG l = kFeetX - 32, t = BaseLine(*own);
  const struct {
    const char* what;
    int32_t a, aMax, b, bMax;
    std::vector<Bar> first, second;
  } rows[] = {
      {"half and full", 30, 60, 60, 60, {{0, 30, 101}}, {{0, 60, 103}}},
      {"below 20 %: the warning look", 6, 60, 11, 60, {{0, 6, 105}}, {{0, 11, 105}}},
      {"at 20 %: the plain looks", 12, 60, 12, 60, {{0, 12, 101}}, {{0, 12, 103}}},
      {"shares cut down", 2, 7, 5, 7, {{0, 17, 101}}, {{0, 42, 103}}},
      {"empty", 0, 60, 0, 60, {}, {}},
      {"no maxima: the frames alone", 5, 0, 5, 0, {}, {}},
      // A server may send a value above its maximum.
      {"far above a maximum of 1: the whole width, plain",
       0x7FFFFFFF,
       1,
       0x7FFFFFFF,
       1,
       {{0, 60, 101}},
       {{0, 60, 103}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetGauges(*own, row.a, row.aMax, row.b, row.bMax);
    HudPicture expected(without);
    NameLine(expected, *own, 2);
    expected.Gauge(l, t, row.first);
    expected.Gauge(l, t + 10, row.second);
    expected.Expect(Shown());
  }
  // Without a label or the names on, no gauges.
  own->m_dwDispFlags &= ~kLabel;
  HudPicture(without).Expect(Shown());
  EXPECT_EQ(CloseWithServers(), 0);
}

// The shown values trail the status values: a gauge on its way up shows the
// stretch it still has to climb in the second image, one on its way down the
// stretch it still has to fall faint over the frame.
TEST_F(FieldGauges, TheShownValuesTrailTheStatusValues) {
  EnterField();
  const std::vector<uint32_t> without = Settled();
  own->m_dwDispFlags |= kLabel;
  SetGauges(*own, 60, 60, 20, 60);
  own->m_nShownGaugeA = 10;  // climbs one a frame (a two-hundredth of 60, at least 1)
  own->m_nShownGaugeB = 50;  // falls likewise
  const std::vector<uint32_t> frame = Shown();
  const LONG climbed = own->m_nShownGaugeA, fallen = own->m_nShownGaugeB;
  ASSERT_GT(climbed, 10);
  ASSERT_LT(climbed, 60);
  ASSERT_LT(fallen, 50);
  ASSERT_GT(fallen, 20);
  const LONG l = kFeetX - 32, t = BaseLine(*own);
  HudPicture expected(without);
  NameLine(expected, *own, 2);
  expected.Gauge(l, t, {{0, 60, 102}, {0, climbed, 101}});
  expected.Gauge(l, t + 10, {{0, 20, 103}});
  const RECT faint{l + 2 + 20, t + 12, l + 2 + fallen, t + 15};
  expected.Skip(faint);
  expected.Expect(frame);
  // Alpha 0x64 of the TP bar over the frame's middle piece.
  const uint32_t bar = UiImageColour(103), under = UiImageColour(99);
  int wrong = 0;
  for (LONG y = faint.top; y < faint.bottom; ++y)
    for (LONG x = faint.left; x < faint.right; ++x)
      for (int shift = 0; shift < 24; shift += 8) {
        const int want = int((((bar >> shift) & 0xFF) * 0x64 + ((under >> shift) & 0xFF) * 0x9B) / 0xFF);
        wrong += std::abs(int((frame[size_t(y) * 800 + size_t(x)] >> shift) & 0xFF) - want) > 2;
      }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(CloseWithServers(), 0);
}

// At a zoom the base line keeps its distance above the feet in field
// pixels: 1.5 x the label height; the gauges keep their size.
TEST_F(FieldGauges, TheBaseLineFollowsTheZoom) {
  EnterField();
  float zoom = 1.5f;
  std::memcpy(&Context()->m_pMyCharaData->m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_ZOOM], &zoom,
              sizeof zoom);
  own->m_dwDispFlags |= kLabel;
  SetGauges(*own, 30, 60, 60, 60);
  const std::vector<uint32_t> frame = Shown();
  ASSERT_EQ(View().m_fZoom, 1.5f);
  ASSERT_EQ(std::lround(View().ScreenX(own->m_fWorldX)), kFeetX);
  ASSERT_EQ(std::lround(View().ScreenY(own->m_fWorldY)), kFeetY);
  const LONG t = LONG(float(kFeetY) + (own->m_fLabelHeight + float(own->m_nDrawOffsetY)) * 1.5f - 16.0f);
  ASSERT_EQ(BaseLine(*own), t);
  const LONG l = kFeetX - 32;
  EXPECT_EQ(FramePicture::Count(frame, {l, t, l + 2, t + 8}, UiImageColour(98)), 16);
  EXPECT_EQ(FramePicture::Count(frame, {l + 2, t + 2, l + 32, t + 5}, UiImageColour(101)), 90);
  EXPECT_EQ(FramePicture::Count(frame, {l + 2, t + 12, l + 62, t + 15}, UiImageColour(103)), 180);
  // Around the character (the play windows' status pieces lie elsewhere).
  EXPECT_EQ(FramePicture::Count(frame, {kFeetX - 120, t - 60, kFeetX + 120, t + 60}, UiImageColour(98)), 32)
      << "two gauges' left pieces";
  EXPECT_EQ(CloseWithServers(), 0);
}

// Party icons and who has gauges: the own character always has both; a
// member of its party as well; a character of another party only its icon,
// on the base line, or 10 lower with the second gauge the actor code keeps.
TEST_F(FieldGauges, PartyMembersShowGaugesAndIcons) {
  EnterField();
  CActorCl* other = AppearOther(20, 16);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(Until([&] { return other->m_fFade == 1.0f; }));
  ASSERT_EQ(View().m_fZoom, 1.0f);
  const std::vector<uint32_t> without = Settled();
  ASSERT_LE(Feet(*other).x + 64, kFeetX - 60) << "the two HUDs lie apart";
  own->m_dwDispFlags |= kLabel;
  other->m_dwDispFlags |= kLabel;
  SetGauges(*own, 60, 60, 30, 60);
  SetGauges(*other, 40, 80, 20, 80);
  const struct {
    const char* what;
    uint32_t ownParty, otherParty, otherKept;
    bool otherFirst, otherSecond;
  } rows[] = {
      {"no party", 0, 0, 0, false, false},
      {"another party", 7, 9, 0, false, false},
      {"another party, a second gauge kept", 7, 9, kSecondGauge, false, true},
      {"one party", 7, 7, 0, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    own->m_dwPartyId = row.ownParty;
    other->m_dwPartyId = row.otherParty;
    other->m_dwDispFlags = (other->m_dwDispFlags & ~kSecondGauge) | row.otherKept;
    HudPicture expected(without);
    const LONG ot = BaseLine(*other), ol = Feet(*other).x - 32;
    const int otherGauges = int(row.otherFirst) + int(row.otherSecond);
    NameLine(expected, *own, 2);
    NameLine(expected, *other, otherGauges);
    expected.Gauge(kFeetX - 32, BaseLine(*own), {{0, 60, 101}});
    expected.Gauge(kFeetX - 32, BaseLine(*own) + 10, {{0, 30, 103}});
    if (row.otherFirst) expected.Gauge(ol, ot, {{0, 30, 101}});
    if (row.otherSecond) expected.Gauge(ol, ot + 10, {{0, 15, 103}});
    if (row.ownParty != 0) PartyIcon(expected, *own, 2);
    if (row.otherParty != 0) PartyIcon(expected, *other, otherGauges);
    expected.Expect(Shown());
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

// While a screen shot is taken the frame holds no gauges and no icons; they
// come back once it is written.
TEST_F(FieldGauges, AScreenShotLeavesTheHudOut) {
  EnterField();
  own->m_dwDispFlags |= kLabel;
  own->m_dwPartyId = 7;
  SetGauges(*own, 30, 60, 60, 60);
  const RECT hud{kFeetX - 80, BaseLine(*own), kFeetX + 32, BaseLine(*own) + 40};
  const auto pieces = [&](const std::vector<uint32_t>& frame) {
    int n = 0;
    for (const uint32_t id : {98u, 99u, 100u, 101u, 103u, kPartyIcon})
      n += FramePicture::Count(frame, hud, UiImageColour(id));
    return n;
  };
  EXPECT_GT(pieces(Shown()), 2 * 64 * 8 - 2 * 8);
  ASSERT_TRUE(CTaskScreenShot::RequestShot(Context()->m_pTaskSys));
  int frames = 0;
  while (Context()->m_pScreenShot->IsRequested() && frames < 10) {
    PumpFrame();
    if (Context()->m_pScreenShot->IsRequested()) {
      EXPECT_EQ(pieces(layer::headless::LastPresentedFrame(window_).pixels), 0) << "frame " << frames;
    }
    ++frames;
  }
  ASSERT_FALSE(Context()->m_pScreenShot->IsRequested());
  EXPECT_GT(pieces(Shown()), 2 * 64 * 8 - 2 * 8);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
