// The battle HUD fed by a running client, against bytes written from the
// message tables: the server's result (163) is what the result display
// shows at the battle's end (its totals and first entries); records 129, 133 and 146 of the
// own character's data message (178) reach the chain display, the count
// panel and the battle's banner.
#include <gtest/gtest.h>

#include "../dispatch/BattleDispatchHooks.h"
#include "../dispatch/DispatchFixture.h"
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

using dispatchtest::BattleHooks;
using dispatchtest::DispatchFixture;
using dispatchtest::Member;
using dispatchtest::Sized;
using nettest::WireBytes;

constexpr uint64_t kBattle = 0xB000000002ull;
constexpr uint64_t kMonster = 0x5000000002ull;

class HudFlow : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    if (HasFatalFailure()) return;
    ownData = game->m_pMyCharaData;
    session = game->m_pPlaySession;
    ASSERT_TRUE(ownData != nullptr && session != nullptr && ownData->m_pBattlePart != nullptr);
    session->m_qwCharaId = kOwn;
    session->m_dwFloorId = kFloor;
    hooks.m_pManager = play.m_pManager;
    hooks.m_dwFloorId = play.m_dwFloorId;
    context->m_pPlayHooks = &hooks;
    WireBytes m;
    m.Head(0, 157, 0, 0x157002).U32(0).U32(0x16).U32(0x20).U32(kFloor).U64(kBattle).Zeros(8);
    m.At(44).U16(88).U16(11).U32(0).U64(kBattle).U32(1).U32(0x20).U32(0x24).U32(0x28);
    m.U16(0xFFFF).U16(0xFFFF).U32(0x36).U8(0).Zeros(3);
    Member(m, kOwn, 1, 400, 0, -1, -1, 0);
    Member(m, kMonster, 2, 900, 1, -1, -1, 0);
    m.U16(0).U16(1);
    Receive(Sized(m));
    session->StartNextBattle();
    ASSERT_NE(Battle(), nullptr);
  }
  void TearDown() override {
    if (floor != nullptr) floor->m_Battles.clear();
    DispatchFixture::TearDown();
  }
  CBattleInstanceCl* Battle() const { return CBattleInstanceCl::Find(floor->m_Battles, kBattle); }
  CMyCharaBattlePart& Part() const { return *ownData->m_pBattlePart; }
  // Message 178 about the own character with one record.
  void OwnData(const std::function<void(WireBytes&)>& record) {
    WireBytes m;
    m.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(kOwn).U32(0);
    record(m);
    m.U16(0).U16(1);
    Receive(Sized(m));
  }

  BattleHooks hooks;
  CMyCharaDataCl* ownData = nullptr;
  CPlaySessionCl* session = nullptr;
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
