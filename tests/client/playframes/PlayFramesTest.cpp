// The play windows in the field frame over the sample's frame skin and
// message table: each window that the window keys open draws the frame
// background's parchment behind its controls, its wooden edges and its
// caption bar; the friend window's buttons carry their labels; the equipment
// shows the own character's figures.
#include "../fieldplay/FieldHudFixture.h"

#include "CGWEquipFrame.h"
#include "CGWEquipWnd.h"
#include "CGWFriendFrame.h"
#include "CGWInventoryFrame.h"
#include "CGWUIManager.h"
#include "CharaPictureFiles.h"
#include "SampleCharaArt.h"
#include "GameDataFiles.h"
#include "SampleFrameSkin.h"
#include "SampleMessages.h"
#include "loopback/CraftAnswers.h"

#include <algorithm>
#include <cstdlib>

namespace {

using P = zorvtest::CharaPictures;
using F = zorvtest::SampleFigure;

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 12) return false;
  return true;
}

uint32_t At(const std::vector<uint32_t>& frame, LONG x, LONG y) {
  return frame[size_t(y) * 800 + size_t(x)];
}

// The share of the rectangle (cut to the screen) whose pixels are near the colour.
double Share(const std::vector<uint32_t>& frame, RECT r, uint32_t colour) {
  r = {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, 800), std::min<LONG>(r.bottom, 600)};
  int near = 0, total = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x, ++total) near += Near(At(frame, x, y), colour);
  return total == 0 ? 0.0 : double(near) / total;
}

// Pixels of the rectangle with every channel below half: text ink on a light face.
int Dark(const std::vector<uint32_t>& frame, const RECT& r) {
  int n = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) {
      const uint32_t c = At(frame, x, y);
      n += (c >> 16 & 255) < 128 && (c >> 8 & 255) < 128 && (c & 255) < 128;
    }
  return n;
}

class PlayFrames : public fieldtest::FieldHudFixture {
 protected:
  void WriteExtraFiles() override {
    zorvtest::WriteStaticDataFiles(*folder_, "data", zorvtest::SampleMessages());
    zorvtest::WriteFrameSkin(*folder_, "data");
    zorvtest::WriteCharaArt(*folder_, "data");
  }
  void SetUp() override {
    FieldHudFixture::SetUp();
    // The local server's items and crafting sample, as a local run carries them.
    servers.m_Game.m_Items.m_bAnswer = true;
    servers.m_Game.m_Craft = loopback::SampleCraft();
    servers.m_Game.m_Craft.m_bAnswer = true;
    EnterField();
    if (HasFatalFailure()) return;
    manager = Context()->m_pUIManager;
    ASSERT_NE(manager, nullptr);
    PointAt(790, 590);
  }
  // The window shown alone over the field, and the frame once its pictures are in.
  std::vector<uint32_t> ShownAlone(CGWBase* window) {
    window->ShowWindow(GW_SW_NORMAL);
    std::vector<uint32_t> frame = Shown();
    window->ShowWindow(GW_SW_HIDE);
    return frame;
  }
  CGWUIManager* manager = nullptr;
};

TEST_F(PlayFrames, EachWindowDrawsItsFrameGroundEdgesAndCaptionBar) {
  const struct {
    uint32_t id;
    const char* name;
  } windows[] = {{20, "status"}, {9, "technique"},       {28, "cooking"}, {31, "friend"},
                 {10, "emote"},  {2, "inventory"},       {17, "item information"}, {50, "logout"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    CGWBase* window = manager->GetPlayWindow(w.id);
    ASSERT_NE(window, nullptr);
    const std::vector<uint32_t> frame = ShownAlone(window);
    const RECT& outer = window->WindowRect();
    const RECT& client = window->ClientRectScreen();
    // The parchment shows wherever no control covers the client area.
    EXPECT_GE(Share(frame, client, zorvtest::kFrameGround), 0.05);
    // The left edge's wood halfway down, the caption bar's middle rows left of the caption boxes.
    const LONG midY = std::min<LONG>((client.top + client.bottom) / 2, 590);
    EXPECT_TRUE(Near(At(frame, outer.left + 5, midY), zorvtest::kFrameEdgeWood))
        << std::hex << At(frame, outer.left + 5, midY);
    const uint32_t caption = At(frame, outer.right - 44, outer.top + 11);
    EXPECT_TRUE(Near(caption, zorvtest::kCaptionInactive) || Near(caption, zorvtest::kCaptionActive))
        << std::hex << caption;
  }
}

TEST_F(PlayFrames, TheFriendWindowsButtonsCarryTheirLabels) {
  CGWFriendFrame* friends = manager->GetFriendFrm();
  ASSERT_NE(friends, nullptr);
  const std::vector<uint32_t> frame = ShownAlone(friends);
  for (CGWButtonCtrl* button : {&friends->WhisperButton(), &friends->RemoveButton()}) {
    EXPECT_FALSE(button->Text().empty());
    // Inside the face's bevel only the label is dark.
    RECT face = button->ClientRectScreen();
    face = {face.left + 3, face.top + 3, face.right - 3, face.bottom - 3};
    EXPECT_GE(Dark(frame, face), 20) << "no label on the button at " << face.left << "," << face.top;
  }
}

TEST_F(PlayFrames, TheEquipmentShowsTheOwnCharactersFigures) {
  // A character of job 1 and sex 1, as a game server describes a player.
  own->m_adwCharaKind[0] = own->m_adwCharaKind[1] = own->m_adwCharaKind[5] = 1;
  manager->UpdateOwnCharaWindows(own, CGWUIManager::kOwnItems);
  CGWInventoryFrame* inventory = manager->GetInventoryFrm();
  ASSERT_NE(inventory, nullptr);
  const std::vector<uint32_t> frame = ShownAlone(inventory);
  const RECT& panel = inventory->Equipment().Panel().ClientRectScreen();
  // Each figure's feet: figure 0 at (50, 96) of the panel, figure 1 at (196, 236); bare, it wears the plain dress.
  const POINT feet[] = {{panel.left + 50, panel.top + 96}, {panel.left + 196, panel.top + 236}};
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const uint32_t dress = At(frame, feet[n].x + F::kDressPoint.x, feet[n].y + F::kDressPoint.y);
    EXPECT_TRUE(Near(dress, P::kPlainDressColour)) << std::hex << dress;
  }
}

}  // namespace
