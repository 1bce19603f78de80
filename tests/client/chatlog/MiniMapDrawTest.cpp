// The mini map in the field of the sample town, whose floor record says it
// has a map: in the small and the large mode the square under the caption is
// darkened, the floor's map (1.6 % of its pixel size, painted from the
// tiles' mini-map colours) stands in its middle inside a red frame with the
// own character's pin, and the coordinate panel of the sample skin carries
// the white lattice coordinates; on a floor without a map no square is drawn.
// The texts stay in their places with their shadows.
#include "../fieldplay/FieldHudFixture.h"
#include "../fieldplay/FramePixels.h"

#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CGWMetrics.h"
#include "CGWMiniMap.h"
#include "CGWUISystem.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "DrawFieldScene.h"
#include "PartyMessages.h"
#include "Social/CPartyManagerCl.h"
#include "SampleMiniMapSkin.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

// The sample town's tile colours in the mini map (A1R5G5B5), as 0xRRGGBB;
// five bits widen to eight with or without the top bits repeated below.
std::set<uint32_t> TownColours() {
  const uint16_t mini[] = {0x83E0, 0xD6A0, 0x801F, 0x821F, 0xC210, 0xA529, 0xB0A0, 0x8200, 0xA0E0};
  std::set<uint32_t> out;
  for (uint16_t c : mini)
    for (const uint32_t low : {0u, 1u}) {
      const auto wide = [&](uint32_t v) { return (v << 3) | (low ? v >> 2 : 0); };
      out.insert(wide((c >> 10) & 31) << 16 | wide((c >> 5) & 31) << 8 | wide(c & 31));
    }
  return out;
}

using fieldtest::CountPixels;
using fieldtest::NearRgb;

class MiniMapDraw : public fieldtest::FieldHudFixture {
 protected:
  void WriteExtraFiles() override { zorvtest::WriteMiniMapSkin(*folder_, "data"); }
};

TEST_F(MiniMapDraw, TheSquareShowsTheFloorsMapAroundTheOwnCharacter) {
  EnterField();
  PointAt(20, 580);
  CFloorCl& floor = *FindCurrentFloor();
  ASSERT_NE(floor.m_dwFlags & 1u, 0u) << "the loopback floor has a map";
  const CFieldMapData& data = *floor.m_FieldMap->GetMapData();
  const int mapW = int(std::ceil(data.GetGridWidth() * (data.GetCellWidth() * 0.016f)));
  const int mapH = int(std::ceil(data.GetGridHeight() * (data.GetCellHeight() * 0.016f)));
  CGWMiniMap& map = *Context()->m_pUIManager->GetMiniMap();
  const std::set<uint32_t> town = TownColours();
  const auto isTown = [&](uint32_t c) { return town.count(c) != 0; };
  for (const int mode : {1, 2}) {
    map.ShowWindow(GW_SW_NORMAL);
    map.SetMode(mode);
    const std::vector<uint32_t> frame = Shown();
    const RECT& c = map.ClientRectScreen();
    const int side = mode == 1 ? 128 : 256;
    const LONG x0 = c.left + 8 + (side - mapW) / 2, y0 = c.top + (side - mapH) / 2;
    const RECT box{x0, y0, x0 + mapW, y0 + mapH};
    // The map under the pin (10 x 14, its tip in the middle) and inside its frame line.
    EXPECT_GE(CountPixels(frame, box, isTown), (mapW - 2) * (mapH - 2) - 10 * 14) << "mode " << mode;
    // The frame's lines (a pixel either way as lines fall); the pin hides some of the top one.
    const RECT around{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    EXPECT_GE(CountPixels(frame, around, NearRgb(0xFF0000)), 2 * (mapW + mapH) - 10) << "mode " << mode << ": the red frame";
    const RECT square{c.left + 8, c.top, c.left + 8 + side, c.top + side};
    EXPECT_EQ(CountPixels(frame, square, isTown), CountPixels(frame, box, isTown)) << "mode " << mode << ": the map only in its box";
    const LONG px = (c.left + c.right - 112) / 2, py = c.bottom - 22;
    const RECT coords{px, py, px + 112, py + 20};
    EXPECT_GE(CountPixels(frame, coords, NearRgb(zorvtest::kMiniMapPanel & 0xFFFFFF)), 112 * 20 / 2) << "mode " << mode;
    EXPECT_GE(CountPixels(frame, coords, [](uint32_t v) { return (v & 0xE0E0E0) == 0xE0E0E0; }), 30)
        << "mode " << mode << ": the coordinates";
  }
  // On a floor without a map the frame keeps the panel only (the town's
  // colours there are the field's own, seen through it).
  floor.m_dwFlags &= ~1u;
  map.Reanchor();
  const std::vector<uint32_t> frame = Shown();
  const RECT& w = map.WindowRect();
  EXPECT_EQ(w.bottom - w.top, CGWMiniMap::FrameSize(2, false, false, map.GetUISystem()->GetMetric(GWM_CAPTION_H)).cy);
  EXPECT_LT(CountPixels(frame, w, isTown), mapW * mapH / 2);
  EXPECT_EQ(CloseWithServers(), 0);
}

// The coordinates in white over a shadow of 0xE1E1E1, all inside their
// 112 x 20 panel (the stand-in font is wider than the one the panel was made
// for); on a floor with a time limit the remaining time below it in white
// over dark brown, the panel 16 pixels higher.
TEST_F(MiniMapDraw, TheTextsStandInTheirPlacesOverTheirShadows) {
  EnterField();
  PointAt(20, 580);
  FindCurrentFloor()->m_dwFlags |= 0x80000000u;
  CGWMiniMap& map = *Context()->m_pUIManager->GetMiniMap();
  const auto text = NearRgb(0xFFFFFF), panelShadow = NearRgb(0xE1E1E1);
  const auto either = [&](uint32_t c) { return text(c) || panelShadow(c); };
  for (const int mode : {1, 2}) {
    map.ShowWindow(GW_SW_NORMAL);
    map.SetMode(mode);
    const std::vector<uint32_t> frame = Shown();
    const RECT& c = map.ClientRectScreen();
    const LONG px = (c.left + c.right - 112) / 2, py = c.bottom - 38;
    const RECT panel{px, py, px + 112, py + 20};
    // The glyphs' edges are smoothed: only their cores take the exact colours.
    EXPECT_GE(CountPixels(frame, panel, text), 25) << "mode " << mode;
    EXPECT_GE(CountPixels(frame, panel, panelShadow), 45) << "mode " << mode << ": the shadow";
    const RECT left{c.left, py, px, py + 20}, right{px + 112, py, c.right, py + 20};
    EXPECT_EQ(CountPixels(frame, left, either) + CountPixels(frame, right, either), 0)
        << "mode " << mode << ": the coordinates beside their panel";
    const RECT line{px, c.bottom - 16, c.right, c.bottom};
    EXPECT_GE(CountPixels(frame, line, text), 25) << "mode " << mode << ": the time left";
    EXPECT_GE(CountPixels(frame, line, NearRgb(0x50463C)), 15) << "mode " << mode << ": its shadow";
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(MiniMapDraw, APartyMemberInTheSameAreaGetsItsMarker) {
  EnterField();
  PointAt(20, 580);
  CGWMiniMap& map = *Context()->m_pUIManager->GetMiniMap();
  map.ShowWindow(GW_SW_NORMAL);
  map.SetMode(2);
  ASSERT_NE(AppearOther(own->GetCellPos().x + 6, own->GetCellPos().y), nullptr);
  const uint32_t floorId = servers.m_Game.m_dwFloorId;
  own->m_dwPartyId = 1;
  const RECT& c = map.ClientRectScreen();
  const RECT square{c.left + 8, c.top, c.left + 8 + 256, c.top + 256};
  const auto markers = [&](uint32_t dwArea) {
    zorvtest::PartyStateMessage state(1, 2, playintest::kCharaId);
    state.Member(playintest::kCharaId, u"アリス", floorId, 0).Member(playintest::kOtherId, u"ボブ", dwArea, 0);
    servers.m_Game.SendTo(0, state.Bytes());
    Until([&] { return Context()->m_pParty->FindParty(1) != nullptr; }, 200);
    // The pulse is two pixels wide at its smallest: count over a whole period.
    int most = 0;
    for (int i = 0; i < 8; ++i) {
      layer::AdvanceTestClock(100);
      most = std::max(most, CountPixels(Shown(), square, NearRgb(CGWMiniMap::kPartyColour & 0xFFFFFF)));
    }
    return most;
  };
  EXPECT_GE(markers(floorId), 4) << "the other member, in the own area";
  EXPECT_EQ(markers(floorId + 1), 0) << "a member in another area";
  Context()->m_pMyCharaData->m_byMiniMapParty = 0;
  EXPECT_EQ(markers(floorId), 0) << "the party switch off";
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
