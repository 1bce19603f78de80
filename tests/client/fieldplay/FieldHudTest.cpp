// What the field frame draws over the characters for the player: the target
// marker bobbing on the own actor's target's screen point, and the character under the
// pointer named and lit by a grey that pulses with the clock. The own
// character stands at the view's centre (400, 300) of the sample town.
#include "FieldHudFixture.h"

#include "CActionBuffListCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CBlinkCounter.h"
#include "CMyCharaDataCl.h"
#include "CTaskPlayMainDraw.h"
#include "FramePicture.h"
#include "GameModes.h"
#include "PlayOverlayFiles.h"

namespace {

using fieldtest::kFeetX;
using fieldtest::kFeetY;

class FieldHud : public fieldtest::FieldHudFixture {
 protected:
  // The head point on the screen: the feet moved by the draw offset and the
  // head anchor (zoom 1).
  POINT Head() const {
    const POINT head = own->GetBalloonAnchor();
    return {kFeetX + own->m_nDrawOffsetX + head.x, kFeetY + own->m_nDrawOffsetY + head.y};
  }
};

// The marker's 24 x 30 piece has its top-left corner 12 pixels left of and
// 30 above the target's screen point P (its feet), lowered by the bounce;
// without a target there is none.
TEST_F(FieldHud, TheTargetMarkerBobsOnTheTargetsPoint) {
  EnterField();
  PointAt(40, 40);
  // Around the feet and the head, wherever the bounce puts the marker.
  const RECT around{kFeetX - 60, Head().y - 80, kFeetX + 60, kFeetY + 40};
  EXPECT_EQ(FramePicture::Count(Shown(), around, zorvtest::kMarkerColor), 0) << "no target";
  own->m_qwTargetUid = own->m_qwUid;
  for (int frame = 0; frame < 3; ++frame) {
    const std::vector<uint32_t> shown = Shown();
    const LONG bounce = Context()->m_pMyCharaData->m_pTargetMarker->GetBounce();
    const RECT marker{kFeetX - 12, kFeetY - 30 + bounce, kFeetX + 12, kFeetY + bounce};
    EXPECT_EQ(FramePicture::Count(shown, marker, zorvtest::kMarkerColor), 24 * 30) << "bounce " << bounce;
    EXPECT_EQ(FramePicture::Count(shown, around, zorvtest::kMarkerColor), 24 * 30);
    for (int i = 0; i < 20; ++i) PumpFrame();  // the bounce moves on
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

// The pointer on the own character (hit by its hit shape): its name line
// shows and its second colour is the pulsing grey of the clock: black for
// 256 ms of every 768, then up to 0x7F and down again, the half of the
// milliseconds since the dark part ended or before the next begins.
TEST_F(FieldHud, TheCharacterUnderThePointerIsNamedAndPulses) {
  EnterField();
  own->m_dwServerFlags |= 2;
  PointAt(40, 40);
  const std::vector<uint32_t> away = Shown();
  EXPECT_EQ(own->m_adwDrawColours[1], 0u);
  PointAt(kFeetX, kFeetY);
  const std::vector<uint32_t> under = Shown();
  const RECT line{kFeetX - 60, kFeetY + 20 - 64 - 20, kFeetX + 60, kFeetY + 20 - 64};
  int changed = 0;
  for (LONG y = line.top; y < line.bottom; ++y)
    for (LONG x = line.left; x < line.right; ++x) {
      const size_t i = size_t(y) * 800 + size_t(x);
      changed += away[i] != under[i];
    }
  EXPECT_GT(changed, 20) << "the name line";

  const struct {
    uint32_t phase;
    uint32_t grey;
  } cases[] = {{0, 0},          {255, 0},        {256, 0},        {300, 0x161616},
               {511, 0x7F7F7F}, {512, 0x808080}, {640, 0x404040}, {767, 0}};
  const uint32_t base = (timeGetTime() / 768 + 1) * 768;
  for (const auto& c : cases) {
    layer::SetTestClock(base + c.phase - clockStepMs);  // the next frame draws at the phase
    PumpFrame();
    EXPECT_EQ(own->m_adwDrawColours[1], c.grey) << "phase " << c.phase;
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

// The own character's buffs show as half-size icons from the play area's
// corner + (796, 200) down: of the first 12 x 12 icon (the 24-pixel icon 0
// of the item icons) the 800-pixel screen shows the 4 columns left of its
// edge; nothing else in the frame changes.
TEST_F(FieldHud, TheOwnBuffsShowAsStatusIconsAtTheRightEdge) {
  EnterField();
  PointAt(40, 40);
  const std::vector<uint32_t> without = Shown();
  auto buff = std::make_unique<t_ActionBuff>();
  buff->Set(100, 0, 60 * 600, {0, 0, 0});
  if (own->m_pBuffs == nullptr) own->m_pBuffs = std::make_unique<CActionBuffListCl>();
  ASSERT_TRUE(own->m_pBuffs->Add(std::move(buff)));
  const std::vector<uint32_t> with = Shown();
  int inIcon = 0, elsewhere = 0;
  for (LONG y = 0; y < 600; ++y)
    for (LONG x = 0; x < 800; ++x) {
      const size_t i = size_t(y) * 800 + size_t(x);
      if (with[i] == without[i]) continue;
      (x >= 796 && y >= 200 && y < 212 ? inIcon : elsewhere) += 1;
    }
  EXPECT_GT(inIcon, 24);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
