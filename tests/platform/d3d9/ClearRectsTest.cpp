// Clears of rectangles: each rectangle is cut to the viewport, which lies
// inside the target, so a rectangle that sticks out of either changes nothing
// outside it; colour and depth alike.
#include "DeviceFixture.h"

namespace {

class ClearRects : public DeviceFixture {};

// The colours of a test: given to the device as 32-bit colours, read back
// from the target as they are stored there (without alpha, or as R5G6B5).
struct Colours {
  D3DCOLOR before, cleared, drawn;
};

struct ClearCase {
  const char* name;
  D3DFORMAT format;
  Colours stored;
  D3DVIEWPORT9 viewport;
  std::vector<D3DRECT> rects;
  std::vector<RECT> cleared;  // what the rectangles leave inside the viewport
};

bool Inside(const std::vector<RECT>& areas, LONG x, LONG y) {
  for (const RECT& r : areas)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

TEST_F(ClearRects, OnlyTheRectanglesInsideTheViewportAndTheTargetChange) {
  constexpr Colours k32{0xFF0000FF, 0xFFFF0000, 0xFF00FF00};
  constexpr Colours k24{0x0000FF, 0xFF0000, 0x00FF00};
  constexpr Colours k16{0x001F, 0xF800, 0x07E0};
  // Over the target's top-left corner, past its right and bottom edges, wholly
  // outside it, inside it but outside a partial viewport, and upside down.
  const std::vector<D3DRECT> spilling = {
      {-5, -5, 6, 5}, {10, 7, 40, 40}, {20, 0, 30, 16}, {0, 12, 3, 15}, {9, 1, 7, 6}};
  const ClearCase cases[] = {
      {"partial viewport",
       D3DFMT_X8R8G8B8,
       k24,
       {4, 3, 8, 6, 0, 1},
       spilling,
       {{4, 3, 6, 5}, {10, 7, 12, 9}}},
      {"partial viewport, 16 bits",
       D3DFMT_R5G6B5,
       k16,
       {4, 3, 8, 6, 0, 1},
       spilling,
       {{4, 3, 6, 5}, {10, 7, 12, 9}}},
      {"whole target",
       D3DFMT_X8R8G8B8,
       k24,
       {0, 0, 16, 16, 0, 1},
       spilling,
       {{0, 0, 6, 5}, {10, 7, 16, 16}, {0, 12, 3, 15}}},
      {"viewport in the bottom-right corner",
       D3DFMT_R5G6B5,
       k16,
       {9, 10, 7, 6, 0, 1},
       {{-100, -100, 100, 100}},
       {{9, 10, 16, 16}}},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDevice(16, 16, c.format, D3DFMT_D16);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, k32.before, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->SetViewport(&c.viewport), D3D_OK);
    ASSERT_EQ(device_->Clear(static_cast<DWORD>(c.rects.size()), c.rects.data(),
                             D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, k32.cleared, 0.0f, 0),
              D3D_OK);
    const std::vector<uint32_t> afterClear = Pixels();
    // A quad over the whole target at depth 0.5 lands only where the depth
    // was left at 1.
    const D3DVIEWPORT9 whole{0, 0, 16, 16, 0, 1};
    ASSERT_EQ(device_->SetViewport(&whole), D3D_OK);
    ASSERT_EQ(Quad(0, 0, 16, 16, k32.drawn), D3D_OK);
    const std::vector<uint32_t> afterDraw = Pixels();
    const uint32_t mask = c.format == D3DFMT_R5G6B5 ? 0xFFFFu : 0xFFFFFFu;
    for (LONG y = 0; y < 16; ++y) {
      for (LONG x = 0; x < 16; ++x) {
        const bool cleared = Inside(c.cleared, x, y);
        const size_t at = static_cast<size_t>(y * 16 + x);
        EXPECT_EQ(afterClear[at] & mask, cleared ? c.stored.cleared : c.stored.before)
            << "colour at " << x << "," << y;
        EXPECT_EQ(afterDraw[at] & mask, cleared ? c.stored.cleared : c.stored.drawn)
            << "depth at " << x << "," << y;
      }
    }
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

}  // namespace
