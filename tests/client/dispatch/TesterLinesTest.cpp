// The testers' lines: the monster information line only with the debug
// information on, and the consider line coloured by the relative level.
#include <gtest/gtest.h>

#include <cmath>

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "DispatchFixture.h"
#include "RecvTesterLines.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using Lines = std::vector<std::u16string>;

// The expected values fit a fade over ten levels: the two weaker channels are 255 minus the whole
// part of 255 * |levels| / 10. For 5 that is 255 - 127 = 128 (0x80), for 0.5 it is 255 - 12 = 243
// (0xF3). Beyond 10 either way the colour stays at its limit.
TEST(ConsiderColour, GoesFromWhiteToRedAboveAndToBlueBelow) {
  struct Case {
    float levels;
    uint32_t colour;
  } cases[] = {
      {0.0f, 0xFFFFFFFF}, {10.0f, 0xFFFF0000}, {25.0f, 0xFFFF0000}, {-10.0f, 0xFF0000FF},
      {-40.0f, 0xFF0000FF}, {5.0f, 0xFFFF8080}, {-5.0f, 0xFF8080FF}, {0.5f, 0xFFFFF3F3},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsiderColor(c.levels), c.colour) << c.levels;
}

class TesterLines : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    npc = MakeActor(kOther, 20, 20);
    ASSERT_NE(npc, nullptr);
    // The name holds a format specifier, so a line that used it as a format string would not show
    // it unchanged.
    npc->SetName(u"スライム%s");
    own->SetStatusWord0(10);
    TakeLines();
  }
  static std::vector<uint8_t> Consider(uint64_t considered, float value, uint32_t mode) {
    // The own actor stands at offset 16 as the considering one and the considered actor at 24; the
    // value follows at 36 and the mode at 40.
    return WireBytes().Head(0, 292, 44).U32(kFloor).U64(kOwn).U64(considered).Zeros(4).F32(value).U32(mode).bytes;
  }
  CActorCl* npc = nullptr;
};

TEST_F(TesterLines, TheConsiderLineShowsTheRelativeLevelInItsColour) {
  // The line shows the value minus the own level: 13.5 - 10 = 3.50. The faded channels are 255 -
  // 89 = 166, or 0xA6.
  Receive(Consider(kOther, 13.5f, 1));
  EXPECT_EQ(npc->m_fConsider, 13.5f);
  EXPECT_EQ(TakeLines(), Lines{u"コンシーダ(仮): <スライム%s>の相対レベルは<3.50>です"});
  EXPECT_EQ(m_lastColour, 0xFFFFA6A6u);

  CActorCl* player = MakeActor(0x300, 22, 22);
  ASSERT_NE(player, nullptr);
  player->m_dwKind = 1;
  player->SetName(u"ボブ");
  // For a player the level comes from its status word and the sent 50 is ignored: 2 - 10 = -8.00.
  // The fade is 255 - 204 = 51, or 0x33, on the blue side.
  player->SetStatusWord0(2);
  Receive(Consider(0x300, 50.0f, 1));
  EXPECT_EQ(TakeLines(), Lines{u"コンシーダ(仮): <ボブ>の相対レベルは<-8.00>です"}) << "a player's own level counts";
  EXPECT_EQ(m_lastColour, 0xFF3333FFu);
}

TEST_F(TesterLines, ModeZeroKeepsTheValueOfAMonsterSilentlyAndOtherModesDoNothing) {
  Receive(Consider(0, 7.0f, 0));  // the considering actor at 16 is the own one, a player
  EXPECT_EQ(own->m_fConsider, 0.0f);
  // Mode 0 stores the value in the considering actor, so the monster has to stand at offset 16
  // here.
  auto mode0 = WireBytes().Head(0, 292, 44).U32(kFloor).U64(kOther).U64(0).Zeros(4).F32(7.0f).U32(0).bytes;
  Receive(mode0);
  EXPECT_EQ(npc->m_fConsider, 7.0f);
  Receive(Consider(kOther, 9.0f, 2));
  Receive(Consider(0x999, 9.0f, 1));  // an unknown considered actor
  EXPECT_EQ(npc->m_fConsider, 7.0f);
  EXPECT_EQ(TakeLines(), Lines{});
}

// A consider value that is no number changes nothing and shows nothing
// (its colour would convert a NaN to an integer).
TEST_F(TesterLines, AValueThatIsNoNumberIsRefused) {
  npc->m_fConsider = 4.0f;
  for (uint32_t mode : {0u, 1u}) {
    // The ids are chosen so that both modes aim at the monster: mode 0 through the considering id,
    // mode 1 through the considered one. Otherwise its kept 4.0 would prove nothing.
    auto m = WireBytes().Head(0, 292, 44).U32(kFloor).U64(mode == 0 ? kOther : kOwn).U64(kOther).Zeros(4);
    Receive(m.F32(NAN).U32(mode).bytes);
    EXPECT_EQ(npc->m_fConsider, 4.0f) << mode;
  }
  EXPECT_EQ(TakeLines(), Lines{});
}

TEST_F(TesterLines, TheMonsterLineNeedsTheDebugInformation) {
  WireBytes m;
  // The fields start at offset 36, and the padding puts the name at 84 and the three bytes at 148,
  // 160 bytes in all. The coordinates are rounded, not cut: 20.6 is shown as 21.
  m.Head(0, 258, 0).Zeros(24).U32(77).U32(1).U32(2).U32(3).U32(4).F32(10.4f).F32(20.6f).F32(-3.0f).F32(4.0f);
  m.Zeros(84 - m.bytes.size()).Text16(u"ゴブ%d").U16(0);
  m.Zeros(148 - m.bytes.size()).U8(12).U8(50).U8(90).Zeros(1).U32(35).U32(60);
  m.bytes[3] = static_cast<uint8_t>(m.bytes.size());
  Receive(m.bytes);
  EXPECT_EQ(TakeLines(), Lines{});
  // The very same message is sent again, so the debug switch alone makes the difference.
  game->m_byDebugInfo = 1;
  Receive(m.bytes);
  EXPECT_EQ(TakeLines(), Lines{u"[Lv:12(ゴブ%d)], [(1:2),(3,4)],[(10:21),(-3:4)],[HATE:77],[AB_DIS:35/50],[AV_TM:60/90]"});
  EXPECT_EQ(m_lastColour, 0xFF40F440u);
}

}  // namespace
