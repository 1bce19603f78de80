// The field step's decision on a battle start that has arrived: it waits
// while the own actor or the character it faces is not yet on its start
// point, at most 5,000 ms from the start's arrival, and then opens.
#include <gtest/gtest.h>

#include "ActorFieldFixture.h"
#include "CActorCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "PlayBattleDecision.h"
#include "t_ActorCreateInfo.h"

namespace {

// The uid the partner is created with. The table also uses 0 for no partner and 0x999 for a uid
// that this fixture gives to no actor.
constexpr uint64_t kPartner = 0x300;
// The start's arrival on the millisecond clock; each case adds its elapsed time to it. So 4999
// asks at 54999 and still waits, while 5000 asks at 55000 and opens: the limit itself already
// counts as expired.
constexpr uint32_t kArrived = 50000;

class BattleDecision : public zorvtest::ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // actors would be made on a half-built field.
    if (HasFatalFailure()) return;
    own = MakeOwn(10, 10);
    t_ActorCreateInfo info;
    info.m_qwUid = kPartner;
    info.m_dwKind = 2;
    info.m_dwFloorId = kFloor;
    // The cases measure against this cell: a partner start of {20, 20} is reached, {22, 20} is two
    // cells off. The own actor's cell (10, 10) serves {10, 10} and {12, 10} the same way.
    info.m_nCellX = 20;
    info.m_nCellY = 20;
    partner = list.Create(info);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(partner, nullptr);
  }
  CActorCl* own = nullptr;
  CActorCl* partner = nullptr;
};

TEST_F(BattleDecision, TheFieldWaitsForBothStartPointsAtMostFiveSeconds) {
  struct Case {
    const char* what;
    uint32_t state;
    bool pending;
    // A start of {-1, -1} means that no point was given, so there is nothing to wait for.
    int32_t ownStart[2];
    uint64_t partner;
    int32_t partnerStart[2];
    uint32_t elapsed;
    EPlayBattleStep step;
  } cases[] = {
      {"no battle start", 0, false, {12, 10}, 0, {-1, -1}, 0, EPlayBattleStep::None},
      {"a pending battle, the own actor on its point", 0, true, {10, 10}, 0, {-1, -1}, 0, EPlayBattleStep::Open},
      {"the own actor elsewhere", 1, false, {12, 10}, 0, {-1, -1}, 4999, EPlayBattleStep::Wait},
      {"the own actor elsewhere, 5,000 ms on", 1, false, {12, 10}, 0, {-1, -1}, 5000, EPlayBattleStep::Open},
      {"no own start point", 1, false, {-1, -1}, 0, {-1, -1}, 0, EPlayBattleStep::Open},
      {"the partner elsewhere", 1, false, {10, 10}, kPartner, {22, 20}, 100, EPlayBattleStep::Wait},
      {"the partner on its point", 1, false, {10, 10}, kPartner, {20, 20}, 100, EPlayBattleStep::Open},
      {"the partner without a start point", 1, false, {10, 10}, kPartner, {-1, -1}, 100, EPlayBattleStep::Open},
      {"a partner not on the floor", 1, false, {10, 10}, 0x999, {22, 20}, 100, EPlayBattleStep::Open},
      {"the partner elsewhere, 5,000 ms on", 1, false, {10, 10}, kPartner, {22, 20}, 5000, EPlayBattleStep::Open},
  };
  for (const Case& c : cases) {
    // Fresh data and session for each case, because the decision writes the battle state and a 1
    // left behind would turn the next case into a started battle.
    CMyCharaDataCl data;
    CPlaySessionCl session;
    data.m_dwBattleState = c.state;
    // The pending case begins with state 0; the waiting battle in the session alone must raise it
    // to 1.
    if (c.pending) session.SetNextBattle(0x77, 1);
    data.m_anBattleState[0] = c.ownStart[0];
    data.m_anBattleState[1] = c.ownStart[1];
    data.m_qwBattlePartner = c.partner;
    data.m_anPartnerStart[0] = c.partnerStart[0];
    data.m_anPartnerStart[1] = c.partnerStart[1];
    data.m_dwBattleStartTime = kArrived;
    EXPECT_EQ(DecidePlayBattle(data, session, own, kArrived + c.elapsed), c.step) << c.what;
    // Wait and Open both leave the state at 1, so a later step still finds the battle start; only
    // None keeps 0.
    EXPECT_EQ(data.m_dwBattleState, c.step == EPlayBattleStep::None ? 0u : 1u) << c.what;
  }
}

TEST_F(BattleDecision, WithoutTheOwnActorTheFieldWaits) {
  CMyCharaDataCl data;
  CPlaySessionCl session;
  session.SetNextBattle(0x77, 1);
  // A null own actor is a permitted argument, and the answer stays Wait even at this late clock
  // value.
  EXPECT_EQ(DecidePlayBattle(data, session, nullptr, 999999), EPlayBattleStep::Wait);
  EXPECT_EQ(data.m_dwBattleState, 1u);
  EXPECT_TRUE(session.HasNextBattle()) << "the battle is not made current here";
}

}  // namespace
