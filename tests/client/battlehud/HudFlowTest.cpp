// The battle HUD fed by a running client, against bytes written from the
// message tables: the server's result (163) is what the result display
// shows at the battle's end (its totals and first entries); records 129, 133 and 146 of the
// own character's data message (178) reach the chain display, the count
// panel and the battle's banner.
#include <gtest/gtest.h>

#include "../dispatch/BattleStartFixture.h"
#include "Battle/BattleHud.h"
#include "Battle/BattleMembers.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlBanner.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "CPlayStateHooksCl.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::Sized;
using nettest::WireBytes;

constexpr uint64_t kBattle = 0xB000000002ull;
constexpr uint64_t kMonster = 0x5000000002ull;

class HudFlow : public dispatchtest::BattleStartFixture {
 protected:
  HudFlow() : BattleStartFixture(kBattle, kMonster) {}
  // Message 178 about the own character with one record.
  void OwnData(const std::function<void(WireBytes&)>& record) {
    WireBytes m;
    m.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(kOwn).U32(0);
    record(m);
    m.U16(0).U16(1);
    Receive(Sized(m));
  }
};

TEST_F(HudFlow, TheResultDisplayShowsTheServersTotalsAndItems) {
  WireBytes m;
  // Two totals, then two groups {key, category, offset, times}.
  m.Head(0, 163, 76, 0x63).U64(kOwn).U32(kFloor).U64(kBattle).U32(1234).U32(56).U32(2);
  m.U32(9).U32(1).U32(0).U32(3);
  m.U32(4).U32(1).U32(0).U32(1);
  Receive(m.bytes);
  EXPECT_FALSE(Part().m_ResultHud.IsResultShown());
  // The battle scene shows this battle, as the battle mode's set-up binds it.
  ownData->m_dwBattleFloorId = kFloor;
  ownData->m_qwBattleUid = kBattle;
  ShowBtlResultHud(OwnBattleResult());  // what the battle's end does at its step 120
  ASSERT_TRUE(Part().m_ResultHud.IsResultShown());
  const CBtlResultHud::t_Result& shown = Part().m_ResultHud.GetResult();
  EXPECT_EQ(shown.nFirstTotal, 1234);
  EXPECT_EQ(shown.nSecondTotal, 56);
  ASSERT_EQ(shown.entries.size(), 2u);
  EXPECT_EQ(shown.entries[0].dwCount, 1u) << "key 4 comes first";
  EXPECT_EQ(shown.entries[1].dwCount, 3u);
}

TEST_F(HudFlow, TheOwnDataMessageFeedsTheChainTheCountAndTheBanner) {
  OwnData([](WireBytes& m) { m.U16(129).U16(6).U64(kOwn).U32(0).U32(0).U32(240); });
  EXPECT_EQ(Part().m_Chain.m_dwTotal, 240u);
  OwnData([](WireBytes& m) { m.U16(129).U16(8).U64(kOwn).U32(2).U32(2).U32(0).U32(501).U32(502); });
  ASSERT_EQ(Part().m_Chain.GetEntries().size(), 2u);
  EXPECT_EQ(Part().m_Chain.GetEntries()[1].dwValue, 502u);
  OwnData([](WireBytes& m) { m.U16(129).U16(8).U64(0x999).U32(4).U32(2).U32(0).U32(7).U32(8); });
  EXPECT_EQ(Part().m_Chain.GetEntries().size(), 2u) << "an actor outside the battle changes nothing";
  OwnData([](WireBytes& m) { m.U16(133).U16(2).U32(17); });
  EXPECT_EQ(Part().m_ResultHud.GetTargetCount(), 17);
  OwnData([](WireBytes& m) { m.U16(146).U16(4).U64(kMonster).U32(7); });
  const CBtlBanner& banner = *Battle()->GetBanner();
  EXPECT_EQ(banner.m_byActive, 1);
  EXPECT_EQ(banner.m_nSecondImage, 16);
}

}  // namespace
