// Reflections in the field frame: a character that wants one (0x2000),
// standing on a cell whose map attribute has bit 8 (0x100), is drawn upside
// down about the point below its feet (moved by its draw offset and its
// reflection offset), greyed by 0xFFA0A0A0, under the objects and the
// character. The sample town's map is written with every cell reflecting;
// the characters are the sample pictures (head 16 x 16 from 32 to 48 above
// the feet, so 32 to 48 below them upside down).
#include "FieldHudFixture.h"

#include "CActorCl.h"
#include "CCharaDrawCl.h"
#include "CFloorCl.h"
#include "CharaPictureFiles.h"
#include "DrawFieldScene.h"
#include "DrawFieldSceneActors.h"
#include "SampleTown.h"

#include <algorithm>

namespace {

using P = zorvtest::CharaPictures;

constexpr uint32_t kWantsReflection = 0x2000;
constexpr uint32_t kReflects = 0x100;

class FieldReflection : public fieldtest::FieldHudFixture {
 protected:
  void WriteExtraFiles() override { zorvtest::WriteCharaPictures(*folder_, "data"); }
  // The town written with every cell reflecting, before the field is entered.
  void EnterWithPictures() {
    StartLoggedIn();
    if (HasFatalFailure()) return;
    zorvtest::MapdFile town = zorvtest::SampleTownMapd();
    for (zorvtest::MapdBlock& chunk : town.chunks)
      if (chunk.id == 2)
        for (int32_t& cell : chunk.cells) cell |= kReflects;
    folder_->Write("data/map/town.mpd", zorvtest::BuildFieldMapd(town));
    EnterPlayInAsOwn();
    if (HasFatalFailure()) return;
    PointAt(40, 40);
    for (int i = 0; i < 300 && !(own->GetLook() != nullptr && own->GetLook()->IsReady()); ++i) {
      PumpFrame();
      g_pGameInterface->m_pFileSys->WaitAll(true);
    }
    ASSERT_TRUE(own->GetLook() != nullptr && own->GetLook()->IsReady());
    // Standing (motion 1) with its gauge up: one spent lies in motion 7,
    // which shows no reflection; no reflection offset yet.
    own->SetGaugeMax(100);
    own->SetGaugeValue(100);
    own->SetMotion(1, true);
    own->m_dwOffsetWord = 0;
  }
  // The colour at (dx, dy) from the own character's feet.
  uint32_t At(const std::vector<uint32_t>& frame, int dx, int dy) const {
    const t_FieldView& view = FindCurrentFloor()->m_DrawCtx.m_FieldView;
    const int x = int(view.ScreenX(own->m_fWorldX)) + dx, y = int(view.ScreenY(own->m_fWorldY)) + dy;
    return frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
  }
  uint32_t HeadColour() const {
    return P::kHeadColour[own->GetLook()->GetPartId(CCharaDrawCl::kHeadSlot) - 10];
  }
  // Each channel times 0xA0.
  static uint32_t Greyed(uint32_t colour) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= ((colour >> shift & 255) * 0xA0 / 255) << shift;
    return out;
  }
};

TEST_F(FieldReflection, TheHeadShowsGreyedBelowTheFeet) {
  EnterWithPictures();
  constexpr int kHeadMid = (P::kHead.top + P::kHead.bottom) / 2;  // above the feet
  own->m_dwDispFlags &= ~kWantsReflection;
  const uint32_t ground = At(Shown(), 0, -kHeadMid);
  EXPECT_NE(ground, Greyed(HeadColour() & 0xFFFFFF));
  own->m_dwDispFlags |= kWantsReflection;
  t_FieldSceneActors listed;
  CollectFieldSceneActors(*FindCurrentFloor(), Context()->m_pMyCharaData, false, listed);
  EXPECT_EQ(std::count(listed.reflections.begin(), listed.reflections.end(), own), 1);
  std::vector<uint32_t> frame = Shown();
  EXPECT_EQ(At(frame, 0, -kHeadMid), Greyed(HeadColour() & 0xFFFFFF)) << "upside down below the feet";
  EXPECT_EQ(At(frame, 0, kHeadMid), HeadColour() & 0xFFFFFF) << "the character itself as ever";
  // The reflection offset moves it further down.
  own->m_dwOffsetWord = 20;
  frame = Shown();
  EXPECT_EQ(At(frame, 0, -kHeadMid + 20), Greyed(HeadColour() & 0xFFFFFF));
  own->m_dwOffsetWord = 0;
  // Down: none.
  own->GetStatus().m_dwFlags |= 1;
  EXPECT_EQ(At(Shown(), 0, -kHeadMid), ground) << "down";
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
