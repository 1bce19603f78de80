// The plates over actors, measured with the cell font (8 pixels a half-width
// character): a signboard text cut with "..." past 112 pixels, a room title
// past 109, and the name plate centred on its point.
#include "TradeFixture.h"

#include "CActorPlateDrawCl.h"

#include <DX9_CNDxGraphics.h>

namespace {

using namespace tradetest;

class PlateDrawTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    saved = game->m_pUISystem;
    game->m_pUISystem = ui.get();  // the cursor (at 0, 0) lies outside every plate here
  }
  void TearDown() override {
    game->m_pUISystem = saved;
    TradeFixture::TearDown();
  }
  std::string Drawn() {
    std::string out = font->m_drawn.empty() ? "" : font->m_drawn.back();
    font->m_drawn.clear();
    return out;
  }

  CGWUISystem* saved = nullptr;
  qvk::CNDxGraphics ctx;  // no device: the cell font only writes down what it draws
  CActorPlateDrawCl plate;
};

TEST_F(PlateDrawTest, ASignboardTextIsCutPast112Pixels) {
  struct t_Case {
    std::u16string label;
    std::string drawn;
  } cases[] = {
      {u"ABCDEFGHIJKLMN", "344,304 ABCDEFGHIJKLMN"},   // 112 pixels: whole
      {u"ABCDEFGHIJKLMNO", "344,304 ABCDEFGHIJK..."},  // 120: 88 pixels and "..."
      {u"", "344,304 "},
  };
  for (const t_Case& c : cases) {
    own->SetLabel(0, c.label);
    plate.DrawSignBoard(&ctx, 400.7f, 300.2f, *own);
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(font->m_colors.back(), 0xFF50463Cu);
  }
}

TEST_F(PlateDrawTest, ARoomTitleIsCutPast109PixelsAndAnEmptyOneDrawsNothing) {
  plate.DrawChatRoomSign(&ctx, 100.0f, 100.0f, u"ABCDEFGHIJKLM");  // 104 pixels
  EXPECT_EQ(Drawn(), "57,88 ABCDEFGHIJKLM");
  plate.DrawChatRoomSign(&ctx, 100.0f, 100.0f, u"ABCDEFGHIJKLMNOPQRS");  // 15 kept, then cut
  EXPECT_EQ(Drawn(), "57,88 ABCDEFGHIJ...");
  plate.DrawChatRoomSign(&ctx, 100.0f, 100.0f, u"");
  EXPECT_EQ(Drawn(), "");
}

TEST_F(PlateDrawTest, TheNamePlateIsCentredAndKeepsThirtyOneCharacters) {
  plate.DrawNamePlate(&ctx, 200.0f, 100.0f, u"AB");  // 16 x 16
  EXPECT_EQ(Drawn(), "192,96 AB");
  plate.DrawNamePlate(&ctx, 200.0f, 100.0f, std::u16string(40, u'A'));
  EXPECT_EQ(Drawn(), "76,96 " + std::string(31, 'A'));
  plate.DrawNamePlate(&ctx, 200.0f, 100.0f, u"");
  EXPECT_EQ(Drawn(), "");
}

}  // namespace
