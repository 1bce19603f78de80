// The sample sword on the own figure: equipped through the local game server,
// it shows in the figure's sword hand in the field, in every direction, and
// on the equipment window's full figure (not on the alternate one); taken
// off, it is gone. Where the blade lies follows from the sample's hand and
// grip pixels: the weapon cell's grip sits at the hand, each picture is
// drawn centred on its place, the figure's anchor (its feet) on its screen
// point.
#include "../fieldplay/FieldHudFixture.h"

#include "CGWEquipFrame.h"
#include "CGWEquipWnd.h"
#include "CGWInventoryFrame.h"
#include "CGWUIManager.h"
#include "CFloorCl.h"
#include "CUIRequestCl.h"
#include "DrawFieldScene.h"
#include "GameDataFiles.h"
#include "SampleCharaArt.h"
#include "SampleFrameSkin.h"
#include "SampleItemLooks.h"
#include "SampleMessages.h"
#include "loopback/CraftAnswers.h"

#include <cstdlib>

namespace {

using F = zorvtest::SampleFigure;

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 12) return false;
  return true;
}

uint32_t At(const std::vector<uint32_t>& frame, POINT p) {
  return frame[size_t(p.y) * 800 + size_t(p.x)];
}

// The flat blade pixel of a standing figure facing dir whose feet are at the point.
POINT BladeAt(POINT feet, int dir) {
  const POINT hand = zorvtest::SampleSwordHand(dir, -1);
  const LONG along = F::kSwordBladePoint.x - F::kSwordGrip.x;
  const LONG dx = zorvtest::SampleSwordLeansLeft(dir) ? -along : along;
  return {feet.x + hand.x + dx, feet.y + hand.y + F::kSwordBladePoint.y - F::kSwordGrip.y};
}

class SwordLook : public fieldtest::FieldHudFixture {
 protected:
  void WriteExtraFiles() override {
    zorvtest::WriteStaticDataFiles(*folder_, "data", zorvtest::SampleMessages());
    zorvtest::WriteFrameSkin(*folder_, "data");
    zorvtest::WriteCharaArt(*folder_, "data");
  }
  void SetUp() override {
    FieldHudFixture::SetUp();
    servers.m_Game.m_Items.m_bAnswer = true;
    EnterField();
    if (HasFatalFailure()) return;
    manager = Context()->m_pUIManager;
    ASSERT_NE(manager, nullptr);
    PointAt(790, 590);
  }
  const loopback::ItemAnswers::t_Item& Sword() const { return servers.m_Game.m_Items.m_Items[0]; }
  // The sword from the carried items into its slot, or back; done when the server has moved it.
  void Move(bool wear) {
    t_UIItemKey key;
    std::copy(std::begin(Sword().m_adwKey), std::end(Sword().m_adwKey), key.m_adwWords);
    CUIRequestCl* requests = Context()->m_pUIRequest;
    ASSERT_NE(requests, nullptr);
    ASSERT_TRUE(Until([&] { return !requests->IsBusy(); }));
    if (wear)
      ASSERT_TRUE(requests->SendItemEquip(key, CUIRequestCl::kInventory, 0, -1, CUIRequestCl::kEquipment,
                                          int32_t(Sword().m_dwSlot), t_UIItemKey{}));
    else
      ASSERT_TRUE(requests->SendItemEquip(key, CUIRequestCl::kEquipment, int32_t(Sword().m_dwSlot), -1,
                                          CUIRequestCl::kInventory, -1, t_UIItemKey{}));
    ASSERT_TRUE(Until([&] { return (Sword().m_dwWornAt != 0) == wear && !requests->IsBusy(); }));
  }
  // The own figure standing in the direction, as drawn.
  std::vector<uint32_t> Facing(int dir) {
    own->SetDir(dir, true);
    return Shown();
  }
  POINT OwnFeet() const { return {fieldtest::kFeetX + own->m_nDrawOffsetX, fieldtest::kFeetY + own->m_nDrawOffsetY}; }
  CGWUIManager* manager = nullptr;
};

TEST_F(SwordLook, TheWornSwordShowsInTheHandInEveryDirectionAndGoesWhenTakenOff) {
  ASSERT_EQ(FindCurrentFloor()->m_DrawCtx.m_FieldView.m_fZoom, 1.0f);
  ASSERT_EQ(own->m_fScale, 1.0f);
  for (int dir : {0, 6}) {
    SCOPED_TRACE(dir);
    const uint32_t bare = At(Facing(dir), BladeAt(OwnFeet(), dir));
    EXPECT_FALSE(Near(bare, zorvtest::kSampleSwordBlade)) << "no blade before it is worn: " << std::hex << bare;
  }
  Move(true);
  for (int dir = 0; dir < 8; ++dir) {
    SCOPED_TRACE(dir);
    const uint32_t blade = At(Facing(dir), BladeAt(OwnFeet(), dir));
    EXPECT_TRUE(Near(blade, zorvtest::kSampleSwordBlade)) << std::hex << blade;
  }
  Move(false);
  for (int dir : {0, 3, 6}) {
    SCOPED_TRACE(dir);
    const uint32_t bare = At(Facing(dir), BladeAt(OwnFeet(), dir));
    EXPECT_FALSE(Near(bare, zorvtest::kSampleSwordBlade)) << "taken off: " << std::hex << bare;
  }
}

// The head turns with the body: the face toward the viewer, the back of the
// head (hair only) in the three directions that look away (3 to 5).
TEST_F(SwordLook, TheFaceShowsOnlyWhileTheFigureFacesTheViewer) {
  for (int dir = 0; dir < 8; ++dir) {
    SCOPED_TRACE(dir);
    const std::vector<uint32_t> frame = Facing(dir);
    const POINT feet = OwnFeet();
    int skin = 0;
    for (LONG y = F::kHead.top; y < F::kHead.bottom; ++y)
      for (LONG x = F::kHead.left; x < F::kHead.right; ++x) skin += Near(At(frame, {feet.x + x, feet.y + y}), F::kSkin);
    if (dir >= 3 && dir <= 5)
      EXPECT_EQ(skin, 0) << "turned away";
    else
      EXPECT_GE(skin, 40) << "the face";
  }
}

TEST_F(SwordLook, TheEquipmentWindowsFullFigureHoldsTheSwordAndTheAlternateOneDoesNot) {
  // A character of job 1 and sex 1, as a game server describes a player.
  own->m_adwCharaKind[0] = own->m_adwCharaKind[1] = own->m_adwCharaKind[5] = 1;
  Move(true);
  CGWInventoryFrame* inventory = manager->GetInventoryFrm();
  ASSERT_NE(inventory, nullptr);
  inventory->ShowWindow(GW_SW_NORMAL);
  const std::vector<uint32_t> frame = Shown();
  inventory->ShowWindow(GW_SW_HIDE);
  const RECT& panel = inventory->Equipment().Panel().ClientRectScreen();
  // Figure 0 stands facing right (6) with its feet at (50, 96) of the panel; figure 1 facing down at (196, 236).
  const uint32_t full = At(frame, BladeAt({panel.left + 50, panel.top + 96}, 6));
  EXPECT_TRUE(Near(full, zorvtest::kSampleSwordBlade)) << std::hex << full;
  const uint32_t alternate = At(frame, BladeAt({panel.left + 196, panel.top + 236}, 0));
  EXPECT_FALSE(Near(alternate, zorvtest::kSampleSwordBlade)) << std::hex << alternate;
}

}  // namespace
