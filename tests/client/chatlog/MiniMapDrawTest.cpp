// The mini map in the field of the sample town, whose floor record says it
// has a map: in the small and the large mode the square under the caption
// shows the town's tiles in their mini-map colours around the own character,
// and the coordinate panel of the sample skin carries the white lattice
// coordinates; on a floor without a map neither tiles nor square are drawn.
#include "../fieldplay/FieldHudFixture.h"

#include "CFloorCl.h"
#include "CGWMiniMap.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "DrawFieldScene.h"
#include "SampleMiniMapSkin.h"

#include <set>
#include <vector>

namespace {

// The sample town's tile colours in the mini map (A1R5G5B5), as 0xRRGGBB.
std::set<uint32_t> TownColours() {
  const uint16_t mini[] = {0x83E0, 0xD6A0, 0x801F, 0x821F, 0xC210, 0xA529, 0xB0A0, 0x8200, 0xA0E0};
  std::set<uint32_t> out;
  // Five bits widen to eight with or without the top bits repeated below.
  for (uint16_t c : mini)
    for (const uint32_t low : {0u, 1u}) {
      const auto wide = [&](uint32_t v) { return (v << 3) | (low ? v >> 2 : 0); };
      out.insert(wide((c >> 10) & 31) << 16 | wide((c >> 5) & 31) << 8 | wide(c & 31));
    }
  return out;
}

int CountIn(const std::vector<uint32_t>& frame, const RECT& box, const std::set<uint32_t>& colours) {
  int n = 0;
  for (LONG y = box.top; y < box.bottom; ++y)
    for (LONG x = box.left; x < box.right; ++x) n += colours.count(frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF);
  return n;
}

class MiniMapDraw : public fieldtest::FieldHudFixture {
 protected:
  void WriteExtraFiles() override { zorvtest::WriteMiniMapSkin(*folder_, "data"); }
};

TEST_F(MiniMapDraw, TheSquareShowsTheTownAroundTheOwnCharacter) {
  EnterField();
  PointAt(20, 580);
  CFloorCl& floor = *FindCurrentFloor();
  ASSERT_NE(floor.m_dwFlags & 1u, 0u) << "the loopback floor has a map";
  CGWMiniMap& map = *Context()->m_pUIManager->GetMiniMap();
  const std::set<uint32_t> town = TownColours();
  const std::set<uint32_t> panel = {zorvtest::kMiniMapPanel & 0xFFFFFF};
  const std::set<uint32_t> white = {0xFFFFFF};
  for (const int mode : {1, 2}) {
    map.ShowWindow(GW_SW_NORMAL);
    map.SetMode(mode);
    const std::vector<uint32_t> frame = Shown();
    const RECT& c = map.ClientRectScreen();
    const int side = mode == 1 ? 128 : 256;
    const RECT square{c.left + 8, c.top, c.left + 8 + side, c.top + side};
    // The town fills the square: its tiles, less the pin, the frame line and houses.
    EXPECT_GE(CountIn(frame, square, town), side * side / 2) << "mode " << mode;
    const LONG px = (c.left + c.right - 112) / 2, py = c.bottom - 22;
    const RECT coords{px, py, px + 112, py + 20};
    EXPECT_GE(CountIn(frame, coords, panel), 112 * 20 / 2) << "mode " << mode;
    EXPECT_GE(CountIn(frame, coords, white), 40) << "mode " << mode << ": the coordinates";
  }
  // The same window on a floor without a map: no square.
  floor.m_dwFlags &= ~1u;
  map.Reanchor();
  const std::vector<uint32_t> frame = Shown();
  const RECT& c = map.WindowRect();
  EXPECT_EQ(CountIn(frame, {c.left, c.top, c.right, c.bottom}, town), 0);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
