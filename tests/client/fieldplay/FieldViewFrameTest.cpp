// The frame round the field view while a time limit runs (message 347) on
// a floor whose flag word has its top bit: the eight haze images of the
// image-source registry (ids 1-8, "resource/moya.bnd", each written here in
// a colour of its own): corners 1, 3, 6, 8 (48 x 48), top and bottom pieces
// 2 and 7 every 88 pixels from 48 in, side pieces 4 and 5 every 84 pixels
// from 48 down.
#include "FieldHudFixture.h"

#include "BnkdWriter.h"
#include "CFloorCl.h"
#include "CGWMiniMap.h"
#include "CGWUIManager.h"
#include "CTimeLimit.h"
#include "DrawFieldScene.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kHaze[8] = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000,
                               0xFF008080, 0xFF800080, 0xFFC04000, 0xFF0040C0};
constexpr uint32_t kFramed = 0x80000000u;

class FieldViewFrame : public fieldtest::FieldHudFixture {
 protected:
  void WriteExtraFiles() override {
    std::vector<zorvtest::BnkdImage> images;
    for (int i = 0; i < 8; ++i)
      images.push_back(zorvtest::BnkdSolid("moya_0" + std::to_string(i + 1) + ".tga", 128, 128, kHaze[i]));
    folder_->Write("data/resource/moya.bnd", zorvtest::BuildBnkd(images));
  }
  // The colour of image id at a point of the frame.
  static bool Shows(const std::vector<uint32_t>& frame, LONG x, LONG y, int id) {
    return (frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF) == (kHaze[id - 1] & 0xFFFFFF);
  }
};

TEST_F(FieldViewFrame, TheFrameStandsRoundTheViewWhileATimeLimitRuns) {
  EnterField();
  PointAt(400, 300);
  // The mini map stands over the top right corner piece.
  if (CGWMiniMap* pMap = Context()->m_pUIManager->GetMiniMap()) pMap->ShowWindow(GW_SW_HIDE);
  CFloorCl& floor = *FindCurrentFloor();
  const RECT rc = floor.m_DrawCtx.m_rcView;
  // Points inside each kind of piece, away from the play screen's windows.
  const struct {
    LONG x, y;
    int id;
  } points[] = {
      {rc.left + 48 + 88 * 3 + 40, rc.top + 10, 2},
      {rc.left + 48 + 88 * 4 + 40, rc.bottom - 10, 7},
      {rc.left + 10, rc.top + 48 + 84 * 2 + 40, 4},
      {rc.right - 10, rc.top + 48 + 84 * 3 + 40, 5},
      {rc.right - 10, rc.top + 10, 3},
      {rc.left + 10, rc.top + 10, 1},
  };
  const auto count = [&](const std::vector<uint32_t>& frame) {
    int n = 0;
    for (const auto& p : points) n += Shows(frame, p.x, p.y, p.id) ? 1 : 0;
    return n;
  };
  floor.m_dwFlags |= kFramed;
  EXPECT_EQ(count(Shown()), 0) << "no time limit";
  Context()->m_pTimeLimit->m_bActive = true;
  const std::vector<uint32_t> framed = Shown();
  for (const auto& p : points)
    EXPECT_TRUE(Shows(framed, p.x, p.y, p.id)) << "piece " << p.id << " at " << p.x << "," << p.y;
  floor.m_dwFlags &= ~kFramed;
  EXPECT_EQ(count(Shown()), 0) << "a floor that does not ask for it";
  Context()->m_pTimeLimit->m_bActive = false;
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
