// A macro slot's frame: corners, edges and centre from UI images 65 to 73,
// each 8 pixels thick, and the pressed slot washed with 0x64C8FFC8.
#include "../ui/UiSceneFixture.h"

#include "CGWMacroOneWnd.h"

#include <cstdlib>

namespace {

constexpr int kX = 100, kY = 100, kW = 200, kH = 24;

// Mixes src over dst channel by channel, with the top byte of src as the alpha, and leaves the top
// byte of the result 0. The division truncates: 0x64C8FFC8 has alpha 100, so over black its
// channels become 200 * 100 / 255 = 78, 255 * 100 / 255 = 100 and 78.
uint32_t Blend(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a)) / 255) << shift;
  }
  return out;
}

// Allows each colour channel to be off by 2, because the drawn blend may round where Blend
// truncates. The top byte is not compared.
bool Near(uint32_t got, uint32_t want) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2) return false;
  return true;
}

class MacroSlotDraw : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    ASSERT_TRUE(slot.Create(&Ui(), nullptr, kX, kY, kW, kH, GWS_VISIBLE, 0, Ui().GetDesktop(), nullptr, 1000, 0, 0));
    slot.SetNumber(1);
  }
  void TearDown() override {
    slot.DestroyWindow();
    UiSceneFixture::TearDown();
  }
  uint32_t At(const std::vector<uint32_t>& frame, int x, int y) const {
    // The frame is a flat array with rows of 800 pixels, so slot point (1, 1) is read at index 101
    // * 800 + 101 = 80901.
    return frame[size_t(kY + y) * 800 + size_t(kX + x)] & 0xFFFFFF;
  }

  CGWMacroOneWnd slot;
};

// Slot points inside each piece, away from the icon (2, 2)-(22, 22) and the name.
struct Piece {
  uint32_t image;
  int x, y;
};
// With pieces 8 thick in a slot 24 high, rows 0 to 7, 8 to 15 and 16 to 23 hold the three bands,
// hit here at y 1, 12 and 22. The centre is sampled at x = 180, left of the right edge that starts
// at 192.
constexpr Piece kPieces[] = {{65, 1, 1},  {66, 100, 1},  {67, kW - 2, 1},  {68, 1, 12},  {69, kW - 2, 12},
                             {70, 1, 22}, {71, 100, 22}, {72, kW - 2, 22}, {73, kW - 20, 12}};

TEST_F(MacroSlotDraw, TheFrameComesFromImages65To73) {
  const std::vector<uint32_t> frame = DrawUi();
  for (const Piece& p : kPieces)
    EXPECT_EQ(At(frame, p.x, p.y), zorvtest::UiImageColour(p.image) & 0xFFFFFF) << "image " << p.image;
}

TEST_F(MacroSlotDraw, APressedSlotIsWashedOverItsFrame) {
  // The press has to come before DrawUi, since the wash is only expected in a frame drawn while
  // PressState is 1.
  ASSERT_EQ(slot.OnButtonDown(1, 0, 10, 10), GW_RESULT_HANDLED);
  ASSERT_EQ(slot.PressState(), 1);
  const std::vector<uint32_t> frame = DrawUi();
  for (const Piece& p : kPieces) {
    const uint32_t want = Blend(0x64C8FFC8, zorvtest::UiImageColour(p.image));
    EXPECT_TRUE(Near(At(frame, p.x, p.y), want)) << "image " << p.image << ": " << std::hex << At(frame, p.x, p.y)
                                                 << " want " << want;
  }
  slot.OnCaptureLost(nullptr);
  EXPECT_EQ(slot.PressState(), 0);
  EXPECT_FALSE(slot.IsDragging()) << "losing the capture drops the drag";
}

}  // namespace
