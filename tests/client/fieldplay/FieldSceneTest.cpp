// The field frame's layers over the sample town, as the play screen's render
// packet draws them: the own character's shadow, a ripple, its name line
// and the speech and message balloons above its head. The own character
// stands on the crossing of the town's roads at the view's centre (400,
// 300), so field pixel (x, y) lands on screen (x - cx + 400, y - cy + 300);
// its look has no pictures, so what is seen of it is what these layers draw.
// Expected pixels follow the placement rules and the written images.
#include "FieldHudFixture.h"

#include "BalloonOutput.h"
#include "CActorCl.h"
#include "CBalloonImageManager.h"
#include "CCharaFieldEffectCl.h"
#include "CScreenShotState.h"
#include "CTaskScreenShot.h"
#include "FramePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using fieldtest::kFeetX;
using fieldtest::kFeetY;
using L = zorvtest::SampleTownLayout;

constexpr uint32_t kRoad = 0xFFB4A078;

uint32_t Part(CBalloonImageManager::EPart part) {
  return zorvtest::kBalloonPartColours[part];
}

// Each channel of the colour under black of the alpha.
uint32_t UnderBlack(uint32_t rgb, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= ((rgb >> shift & 255) * (255 - alpha) / 255) << shift;
  return out;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 1) return false;
  return true;
}

class FieldScene : public fieldtest::FieldHudFixture {
 protected:
  void EnterField() {
    StartLoggedIn();
    zorvtest::WriteShadowFiles(*folder_, "data");
    EnterPlayInAsOwn();
    if (HasFatalFailure()) return;
    ASSERT_EQ(std::lround(own->m_fWorldX) % 64, 32) << "the own character stands on a cell centre";
    // The pointer rests away from the characters: one under it is lit.
    PointAt(40, 40);
  }
  static uint32_t At(const std::vector<uint32_t>& frame, LONG x, LONG y) {
    return frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
  }
  // The head point the balloons hang from, 10 pixels higher.
  POINT BalloonPoint() const {
    const POINT head = own->GetBalloonAnchor();
    return {kFeetX + own->m_nDrawOffsetX + head.x, kFeetY + own->m_nDrawOffsetY + head.y - 10};
  }
};

// A character's shadow (chr_shadow.tga, 48 x 32 from a pivot at 20, 10) lies
// under its feet at a quarter's alpha; the road shows beside it.
TEST_F(FieldScene, TheShadowLiesUnderTheFeetUnlessTheCharacterIsFaded) {
  EnterField();
  const std::vector<uint32_t> frame = Shown();
  const uint32_t shade = UnderBlack(kRoad & 0xFFFFFF, 0x40);
  int wrong = 0;
  for (LONG y = kFeetY - 10; y < kFeetY + 22; ++y)
    for (LONG x = kFeetX - 20; x < kFeetX + 28; ++x) wrong += !Near(At(frame, x, y), shade);
  EXPECT_EQ(wrong, 0) << "shadow pixels other than " << std::hex << shade;
  for (const POINT p : {POINT{kFeetX - 22, kFeetY}, POINT{kFeetX + 29, kFeetY}, POINT{kFeetX, kFeetY + 23}})
    EXPECT_EQ(At(frame, p.x, p.y), kRoad & 0xFFFFFF) << p.x << "," << p.y;
  // Faded by its status (0x2000000), the own character is drawn at half
  // alpha and casts no shadow.
  own->GetStatus().m_dwFlags |= 0x2000000;
  const std::vector<uint32_t> faded = Shown();
  EXPECT_EQ(FramePicture::Count(faded, {kFeetX - 20, kFeetY - 10, kFeetX + 28, kFeetY + 22}, kRoad), 48 * 32);
  EXPECT_EQ(own->m_dwDispFlags & 0x60000000u, 0x60000000u);
  EXPECT_EQ(own->m_adwDrawColours[0] >> 24, 0x7Fu);
  EXPECT_EQ(CloseWithServers(), 0);
}

// A ripple's 8 x 8 image is centred on its field point, over the road.
TEST_F(FieldScene, ARippleShowsOnTheRoadWhereItWasMade) {
  EnterField();
  Context()->m_pCharaFieldEffect->AddRipple(own->m_fWorldX + 100.0f, own->m_fWorldY, false);
  const std::vector<uint32_t> frame = Shown();
  const RECT ripple{kFeetX + 100 - 4, kFeetY - 4, kFeetX + 100 + 4, kFeetY + 4};
  EXPECT_EQ(FramePicture::Count(frame, ripple, zorvtest::kRippleColour), 64);
  EXPECT_EQ(FramePicture::Count(frame, {0, 0, 800, 600}, zorvtest::kRippleColour), 64);
  EXPECT_EQ(CloseWithServers(), 0);
}

// The name line (font 2) is centred over the feet with its bottom at the
// label height (-64), 20 pixels lower for the two gauges the own character
// has room for; without a label or the names switched on there is none, and
// the line and those gauges (over 64 x 18 from 16 above the label height)
// are all that a label changes in the frame.
TEST_F(FieldScene, TheNameLineStandsAboveTheCharacterWhenLabelled) {
  EnterField();
  ASSERT_FALSE(own->GetNameString().empty());
  const RECT line{kFeetX - 60, kFeetY + 20 - 64 - 20, kFeetX + 60, kFeetY + 20 - 64};
  const RECT gauges{kFeetX - 32, kFeetY - 64 - 16, kFeetX + 32, kFeetY - 64 - 16 + 18};
  const std::vector<uint32_t> without = Shown();
  own->m_dwDispFlags |= 0x4;
  const std::vector<uint32_t> with = Shown();
  int inLine = 0, elsewhere = 0;
  LONG left = 800, right = 0;
  for (LONG y = 0; y < 600; ++y)
    for (LONG x = 0; x < 800; ++x) {
      if (At(with, x, y) == At(without, x, y)) continue;
      if (x >= gauges.left && x < gauges.right && y >= gauges.top && y < gauges.bottom) continue;
      const bool inside = x >= line.left && x < line.right && y >= line.top && y < line.bottom;
      (inside ? inLine : elsewhere) += 1;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  EXPECT_GT(inLine, 20);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_LE(std::abs((left + right) / 2 - kFeetX), 2) << left << ".." << right;
  EXPECT_EQ(CloseWithServers(), 0);
}

// A speech balloon's frame has its bottom edge 14 pixels below the point it
// hangs from (text bottom 2 above it, the frame 16 beyond) and is centred
// on it, with the tail in the middle of the bottom edge and reaching 16
// pixels below it; 16-pixel corners end the bottom edge on both sides.
TEST_F(FieldScene, TheSpeechBalloonHangsCentredAboveTheHead) {
  EnterField();
  PutActorChatLine(own->m_qwUid, 1, 3, 0, u"こんにちは");

  for (int i = 0; i < 10; ++i) PumpFrame();  // typed out
  const std::vector<uint32_t> frame = Shown();
  const POINT at = BalloonPoint();
  const LONG bottom = at.y + 14;
  using E = CBalloonImageManager;
  // The bottom edge's row: corner, edge, tail, edge, corner.
  const LONG row = bottom - 8;
  LONG left = at.x;
  while (left > 0 && At(frame, left - 1, row) != (kRoad & 0xFFFFFF) &&
         (At(frame, left - 1, row) & 0xFFFFFF) != 0x3C8C32)
    --left;
  LONG right = at.x;
  while (right < 800 && At(frame, right, row) != (kRoad & 0xFFFFFF) && At(frame, right, row) != 0x3C8C32)
    ++right;
  EXPECT_LE(std::abs((left + right) / 2 - at.x), 1) << left << ".." << right;
  EXPECT_EQ(FramePicture::Count(frame, {left, row, left + 16, row + 1}, Part(E::kBottomLeft)), 16);
  EXPECT_EQ(FramePicture::Count(frame, {right - 16, row, right, row + 1}, Part(E::kBottomRight)), 16);
  EXPECT_EQ(At(frame, at.x, row), Part(E::kTail) & 0xFFFFFF);
  EXPECT_EQ(At(frame, at.x, bottom + 8), Part(E::kTail) & 0xFFFFFF) << "the tail reaches below the edge";
  for (const uint32_t part : zorvtest::kBalloonPartColours)
    EXPECT_NE(At(frame, left + 8, bottom), part & 0xFFFFFF) << "nothing below the corner";
  EXPECT_EQ(CloseWithServers(), 0);
}

// A message balloon's box ends on the point it hangs from and is centred on
// it: black at alpha 0xC0 over the road, the two rows under its last line
// left free of text.
TEST_F(FieldScene, TheMessageBalloonsBoxEndsOnItsPoint) {
  EnterField();
  PutActorMsgBalloonColor(own->m_qwUid, u"一", 0xFFFFFFFF, u"", 0xFFFFFFFF, u"", 0xFFFFFFFF, 0, true);
  const std::vector<uint32_t> frame = Shown();
  const POINT at = BalloonPoint();
  const uint32_t box = UnderBlack(kRoad & 0xFFFFFF, 0xC0);
  for (const LONG dx : {-2, 0, 2}) {
    EXPECT_TRUE(Near(At(frame, at.x + dx, at.y - 1), box)) << std::hex << At(frame, at.x + dx, at.y - 1);
    EXPECT_TRUE(Near(At(frame, at.x + dx, at.y - 2), box));
    EXPECT_EQ(At(frame, at.x + dx, at.y), kRoad & 0xFFFFFF) << "the road under the box";
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

// While a screen shot is taken neither the message balloon nor the speech
// balloon is drawn; both come back once the shot is written.
TEST_F(FieldScene, AScreenShotLeavesTheBalloonsOut) {
  EnterField();
  const POINT at = BalloonPoint();
  const uint32_t box = UnderBlack(kRoad & 0xFFFFFF, 0xC0);
  // The message box just above the point; the speech balloon's tail below its box.
  const auto boxShown = [&](const std::vector<uint32_t>& frame) { return Near(At(frame, at.x, at.y - 2), box); };
  const auto tailShown = [&](const std::vector<uint32_t>& frame) {
    return At(frame, at.x, at.y + 22) == (Part(CBalloonImageManager::kTail) & 0xFFFFFF);
  };
  const auto shoot = [&](const std::function<bool(const std::vector<uint32_t>&)>& shown) {
    ASSERT_TRUE(CTaskScreenShot::RequestShot(Context()->m_pTaskSys));
    int frames = 0;
    for (; Context()->m_pScreenShot->IsRequested() && frames < 10; ++frames) {
      PumpFrame();
      if (Context()->m_pScreenShot->IsRequested()) {
        EXPECT_FALSE(shown(layer::headless::LastPresentedFrame(window_).pixels)) << "frame " << frames;
      }
    }
    ASSERT_FALSE(Context()->m_pScreenShot->IsRequested());
    EXPECT_TRUE(shown(Shown())) << "back after the shot";
  };
  PutActorMsgBalloonColor(own->m_qwUid, u"一", 0xFFFFFFFF, u"", 0xFFFFFFFF, u"", 0xFFFFFFFF, 0, true);
  ASSERT_TRUE(boxShown(Shown()));
  shoot(boxShown);
  PutActorChatLine(own->m_qwUid, 1, 3, 0, u"こんにちは");
  for (int i = 0; i < 10; ++i) PumpFrame();
  ASSERT_TRUE(tailShown(Shown()));
  shoot(tailShown);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
