// What a field frame shows of monsters and of the view itself: a hostile
// monster's level icon beside its name (0x83 to 0x87 by its level against
// the own one), the mark over a monster's head (0x88), the monster name
// colours by their flags, the dial of a charge under way, and the tint of a
// disaster over the view. The other character ("ボブ") of the sample town is
// made a monster for these; each UI image is painted in its own colour by
// the test textures.
#include "FieldHudFixture.h"

#include "CActorCl.h"
#include "CFloorCl.h"
#include "DrawFieldScene.h"
#include "DrawFieldSceneActors.h"
#include "FramePicture.h"
#include "Ui/CGWImageSrcManager.h"
#include "Ui/CGWUISystem.h"
#include "UiTextureSet.h"

#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using zorvtest::UiImageColour;

constexpr uint32_t kLabel = 0x4;
constexpr uint32_t kHostile = 0x1;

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

class FieldMonsterHud : public fieldtest::FieldHudFixture {
 protected:
  // In the field with the other character standing west of the own one as
  // a monster, its name shown.
  void EnterWithMonster() {
    EnterField();
    if (HasFatalFailure()) return;
    PointAt(40, 40);
    monster = AppearOther(20, 16);
    ASSERT_NE(monster, nullptr);
    ASSERT_TRUE(Until([&] { return monster->m_fFade == 1.0f; }));
    monster->m_dwKind = CActorCl::KIND_NPC;
    monster->m_dwDispFlags |= kLabel;
    own->GetStatus().m_dwWord0 = kOwnLevel;
  }
  static const t_FieldView& View() { return FindCurrentFloor()->m_DrawCtx.m_FieldView; }
  float Px() const { return View().ScreenX(monster->m_fWorldX); }
  float Py() const { return View().ScreenY(monster->m_fWorldY); }
  // The HUD base line: the label height and draw offset above the feet, 16 up.
  LONG BaseLine() const {
    return LONG(Py() + (monster->m_fLabelHeight + float(monster->m_nDrawOffsetY)) * View().m_fZoom - 16.0f);
  }

  static constexpr uint32_t kOwnLevel = 20;
  CActorCl* monster = nullptr;
};

// The icon stands 16 pixels left of the name, (16 - line height) / 2 below
// the base line: 0x87 more than 10 levels below, 0x86 more than 5, 0x85 up
// to even, 0x84 up to 4 above, 0x83 from 5 above; a monster that is not
// hostile shows none.
TEST_F(FieldMonsterHud, AHostileMonstersLevelIconByItsLevel) {
  EnterWithMonster();
  const struct {
    int32_t d;
    uint32_t image;
  } rows[] = {{-11, 0x87}, {-10, 0x86}, {-6, 0x86}, {-5, 0x85}, {0, 0x85},
              {1, 0x84},   {4, 0x84},   {5, 0x83},  {30, 0x83}};
  monster->m_dwFlagB = kHostile;
  const LONG left = LONG(Px() - float(NameWidth(*monster) / 2 + 16));
  const LONG top = BaseLine() + (16 - LineHeight()) / 2;
  const RECT icon{left, top, left + 16, top + 16};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "level difference " << row.d);
    monster->GetStatus().m_dwWord0 = uint32_t(int32_t(kOwnLevel) + row.d);
    const std::vector<uint32_t> frame = Shown();
    EXPECT_EQ(FramePicture::Count(frame, icon, UiImageColour(row.image)), 16 * 16);
  }
  monster->m_dwFlagB = 0x100;
  const std::vector<uint32_t> frame = Shown();
  for (uint32_t image = 0x83; image <= 0x87; ++image)
    EXPECT_EQ(FramePicture::Count(frame, {left - 40, top - 40, left + 40, top + 40}, UiImageColour(image)),
              0);
  EXPECT_EQ(CloseWithServers(), 0);
}

// Flags 0x8000 or 0x20000: a 32 x 32 mark centred on the head point (the
// feet, the draw offset and the head anchor), also in a frame without its
// name.
TEST_F(FieldMonsterHud, TheMarkOverAMonstersHead) {
  EnterWithMonster();
  const qvk::CNVec2 head = FieldHeadPoint(*monster, View());
  const RECT mark{LONG(head.x) - 16, LONG(head.y) - 16, LONG(head.x) + 16, LONG(head.y) + 16};
  const RECT around{mark.left - 20, mark.top - 20, mark.right + 20, mark.bottom + 20};
  for (const uint32_t flags : {0x8000u, 0x20000u}) {
    monster->m_dwFlagB = flags;
    monster->m_dwDispFlags &= ~kLabel;
    const std::vector<uint32_t> frame = Shown();
    EXPECT_EQ(FramePicture::Count(frame, mark, UiImageColour(0x88)), 32 * 32) << std::hex << flags;
    EXPECT_EQ(FramePicture::Count(frame, around, UiImageColour(0x88)), 32 * 32);
  }
  monster->m_dwFlagB = 0x100;
  EXPECT_EQ(FramePicture::Count(Shown(), around, UiImageColour(0x88)), 0);
  monster->m_dwKind = CActorCl::KIND_PC;
  monster->m_dwFlagB = 0x8000;
  EXPECT_EQ(FramePicture::Count(Shown(), around, UiImageColour(0x88)), 0) << "a player character";
  EXPECT_EQ(CloseWithServers(), 0);
}

// A monster's name: 0xFFE164C8 when hostile (bit 0 or 1), else 0xFFE1C800
// with 0x100, else 0xFF00E100 without flags; other flags, and player
// characters, the common 0xFFE1E1E1.
TEST_F(FieldMonsterHud, MonsterNamesAreColouredByTheirFlags) {
  EnterWithMonster();
  const LONG x = LONG(Px()), feet = LONG(Py());
  const RECT line{x - 80, BaseLine() - 30, x + 80, feet};
  const uint32_t colours[] = {0xFFE164C8, 0xFFE1C800, 0xFF00E100, 0xFFE1E1E1};
  const struct {
    uint32_t kind, flags, colour;
  } rows[] = {{2, 0x1, 0xFFE164C8}, {2, 0x2, 0xFFE164C8}, {2, 0x101, 0xFFE164C8}, {2, 0x100, 0xFFE1C800},
              {2, 0, 0xFF00E100},   {2, 0x4, 0xFFE1E1E1}, {1, 0x1, 0xFFE1E1E1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << row.kind << ", flags " << std::hex << row.flags);
    monster->m_dwKind = row.kind;
    monster->m_dwFlagB = row.flags;
    const std::vector<uint32_t> frame = Shown();
    for (const uint32_t colour : colours) {
      const int n = FramePicture::Count(frame, line, colour);
      if (colour == row.colour)
        EXPECT_GT(n, 4) << std::hex << colour;
      else
        EXPECT_EQ(n, 0) << std::hex << colour;
    }
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

// While its remaining time is above 0 a 32 x 32 dial stands 2 right of the
// feet and 94 above them, filled by the part of the whole time that has
// passed: a quarter gone fills the quarter from 12 to 3 o'clock and leaves
// the grey pie over the rest (the dial's cover made clear to see it).
TEST_F(FieldMonsterHud, TheChargeDialShowsThePartThatPassed) {
  EnterWithMonster();
  CGWImageSrcManager& images = *Context()->m_pUISystem->GetImageSrc();
  images.SetImageColor(113, 0x00FFFFFF);
  const LONG left = LONG(Px()) + 2, top = LONG(Py()) - 94;
  const RECT dial{left, top, left + 32, top + 32};
  EXPECT_EQ(FramePicture::Count(Shown(), dial, UiImageColour(112)), 0) << "no charge";
  monster->m_dwTimedWord = 6400;
  monster->m_fTimedValue = 4800.0f;  // runs down a frame at a time
  const std::vector<uint32_t> frame = Shown();
  const LONG cx = left + 16, cy = top + 16;
  const uint32_t filled = UiImageColour(112) & 0xFFFFFF;
  const POINT quarters[4] = {{cx + 4, cy - 4}, {cx + 4, cy + 4}, {cx - 4, cy + 4}, {cx - 4, cy - 4}};
  for (int q = 0; q < 4; ++q) {
    const uint32_t c = frame[size_t(quarters[q].y) * 800 + size_t(quarters[q].x)] & 0xFFFFFF;
    if (q == 0)
      EXPECT_EQ(c, filled) << "quarter " << q;
    else
      EXPECT_NE(c, filled) << "quarter " << q;
  }
  EXPECT_GT(FramePicture::Count(frame, {left, top, left + 4, top + 4}, UiImageColour(112)), 8)
      << "the dial's corner outside the pie";
  images.SetImageColor(113, 0xFFFFFFFF);
  EXPECT_EQ(CloseWithServers(), 0);
}

// An actor faded by its status (0x2000000) is left out of the frame, unless
// the own actor's option word has bit 0x4: then it is shown at half alpha.
TEST_F(FieldMonsterHud, TheOwnOptionWordShowsFadedActorsAtHalfAlpha) {
  EnterWithMonster();
  monster->GetStatus().m_dwFlags |= 0x2000000;
  const auto collect = [&] {
    t_FieldSceneActors out;
    CollectFieldSceneActors(*FindCurrentFloor(), Context()->m_pMyCharaData, false, out);
    return out;
  };
  t_FieldSceneActors plain = collect();
  EXPECT_EQ(std::count(plain.shown.begin(), plain.shown.end(), monster), 0);
  EXPECT_EQ(std::count(plain.shown.begin(), plain.shown.end(), own), 1);
  own->m_dwFlagD |= 0x4;
  t_FieldSceneActors seen = collect();
  EXPECT_EQ(std::count(seen.drawn.begin(), seen.drawn.end(), monster), 1);
  EXPECT_EQ(monster->m_dwDispFlags & 0x60000000u, 0x60000000u);
  EXPECT_EQ(std::count(seen.shadows.begin(), seen.shadows.end(), monster), 0) << "no shadow at half alpha";
  EXPECT_EQ(CloseWithServers(), 0);
}

// A disaster's colour B (alpha 0x80) is added over the view at its alpha;
// no disaster, no tint.
TEST_F(FieldMonsterHud, ADisasterTintsTheView) {
  EnterField();
  PointAt(40, 40);
  CFloorCl& floor = *FindCurrentFloor();
  const std::vector<uint32_t> before = Shown();
  floor.m_DrawCtx.m_DisasterRow.dwColorB = 0x80000080;
  const std::vector<uint32_t> tinted = Shown();
  // Ground near the own character, away from the characters and the town's
  // animated tiles.
  const POINT points[] = {{150, 340}, {650, 340}, {600, 150}};
  for (const POINT pt : points) {
    const size_t i = size_t(pt.y) * 800 + size_t(pt.x);
    const uint32_t blue = std::min<uint32_t>(255, (before[i] & 0xFF) + 0x80 * 0x80 / 255);
    EXPECT_LE(std::abs(int(tinted[i] & 0xFF) - int(blue)), 2) << pt.x << "," << pt.y;
    EXPECT_EQ(tinted[i] & 0xFFFF00, before[i] & 0xFFFF00) << "red and green as they were";
  }
  floor.m_DrawCtx.m_DisasterRow.dwColorB = 0;
  const std::vector<uint32_t> after = Shown();
  for (const POINT pt : points)
    EXPECT_EQ(after[size_t(pt.y) * 800 + size_t(pt.x)], before[size_t(pt.y) * 800 + size_t(pt.x)]);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
