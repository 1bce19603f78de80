// The battle enemy list in the play screen's window table: the battle start
// lists the other side's participants and lays the frame out for them, a
// join adds and an escape removes; the frame keeps between one and four rows
// and only its bottom edge stretches it past four; the rows scroll the own
// target into view, and a click on a row asks the server to target it (78).
#include <gtest/gtest.h>

#include "../dispatch/BattleDispatchHooks.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorCl.h"
#include "CGWBtlEnemyListFrame.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "net/WireBytes.h"

#include <vector>

namespace {

using dispatchtest::BattleHooks;
using dispatchtest::DispatchFixture;
using dispatchtest::Member;
using dispatchtest::Sized;
using nettest::WireBytes;

// The four constants of a battle's cast are only told apart by id, and the monsters take
// consecutive ones: monster i is kEnemy + i, so in an untouched list the offset is also the row,
// and kEnemy + 8 stands in row 8.
constexpr uint64_t kBattle = 0xB000000002ull;
constexpr uint64_t kEnemy = 0x5000000001ull;
constexpr uint64_t kAlly = 0x300;

class EnemyList : public DispatchFixture {
 protected:
  // The battle hooks take the manager and floor from the base fixture's play hooks and then
  // replace them in the context, so received battle messages reach the same floor the tests look
  // at. The UI is initialised only when it has no desktop yet; the enemy list frame exists only
  // after InitPlayMain.
  void SetUp() override {
    DispatchFixture::SetUp();
    if (HasFatalFailure()) return;
    game->m_pPlaySession->m_qwCharaId = kOwn;
    game->m_pPlaySession->m_dwFloorId = kFloor;
    hooks.m_pManager = play.m_pManager;
    hooks.m_dwFloorId = play.m_dwFloorId;
    context->m_pPlayHooks = &hooks;
    CGWUISystem* ui = game->m_pUISystem;
    ASSERT_NE(ui, nullptr);
    if (ui->GetDesktop() == nullptr) {
      ASSERT_TRUE(game->m_pUIManager->Init(ui, nullptr));
    }
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = game->m_pUIManager->GetBtlEnemyListFrm();
    ASSERT_TRUE(CGWBase::IsCreated(frame));
  }
  // The play windows go first, while the battles and the base fixture they were used with still
  // exist. The floor may be null when SetUp stopped early.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    if (floor != nullptr) floor->m_Battles.clear();
    DispatchFixture::TearDown();
  }
  // The own character and an ally on side 6, n monsters on side 2.
  static std::vector<uint8_t> Start(int monsters) {
    // Head takes 12 bytes and the fields after it 32, so the battle record begins at byte 44. Its
    // second number is its length in units of 4 bytes: 11 units are the 44 bytes up to the first
    // Member. The closing pair 0, 1 is a record of one unit. The ally comes after the monsters, so
    // a list that went by position instead of side would show it.
    WireBytes m;
    m.Head(0, 157, 0, 0x157200).U32(0).U32(0x16).U32(0x20).U32(kFloor).U64(kBattle).Zeros(8);
    m.At(44).U16(88).U16(11).U32(0).U64(kBattle).U32(1).U32(0x20).U32(0x24).U32(0x28);
    m.U16(0xFFFF).U16(0xFFFF).U32(0x36).U8(0).Zeros(3);
    Member(m, kOwn, 1, 400, 0, 12, 13, 0);
    for (int i = 0; i < monsters; ++i) Member(m, kEnemy + i, 2, 900, 1, -1, -1, 0);
    Member(m, kAlly, 1, 300, 0, -1, -1, 0);
    m.U16(0).U16(1);
    return Sized(m);
  }
  static std::vector<uint8_t> Join(uint64_t id) {
    WireBytes m;
    m.Head(0, 165, 0).U32(0).U32(kFloor).U64(kBattle);
    Member(m, id, 2, 800, 1, -1, -1, 0);
    m.U16(0).U16(1);
    return Sized(m);
  }
  // The length is fixed and given directly: 12 for the head, 4 for the floor and 8 for each of the
  // two ids make 32.
  static std::vector<uint8_t> Escape(uint64_t id) {
    return WireBytes().Head(0, 166, 32).U32(kFloor).U64(kBattle).U64(id).bytes;
  }
  // Receiving the start message is not enough: StartNextBattle has to follow, and then the own
  // character's data and actor are pointed at the same battle, as the list and the clicks work
  // from the own character's battle.
  void StartBattle(int monsters) {
    Receive(Start(monsters));
    game->m_pPlaySession->StartNextBattle();
    game->m_pMyCharaData->m_qwBattleUid = kBattle;
    game->m_pMyCharaData->m_dwBattleFloorId = kFloor;
    own->SetBattle(kBattle, 0);
  }
  static std::vector<uint64_t> Enemies(uint64_t first, int n) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < n; ++i) ids.push_back(first + i);
    return ids;
  }
  // Height without the frame's border and caption. A row is 24 high, so 96 means four rows.
  int ClientHeight() const {
    RECT c;
    frame->GetClientRect(&c);
    return c.bottom - c.top;
  }
  // Looks the battle up on the floor at each call; null before a battle has started or when the
  // own character is not in it.
  CBtlActorCl* OwnBattleActor() const {
    const CBattleInstanceCl* battle = CBattleInstanceCl::Find(floor->m_Battles, kBattle);
    return battle != nullptr ? battle->GetActors()->Find(kOwn) : nullptr;
  }

  BattleHooks hooks;
  CGWBtlEnemyListFrame* frame = nullptr;
};

TEST_F(EnemyList, TheStartListsTheOtherSideAndShowsExactlyItsRows) {
  // Far taller than three rows need, so the start has to shrink the frame to 72 for the height
  // check to hold.
  frame->SetSize(120, 400);
  StartBattle(3);
  EXPECT_EQ(frame->List().Ids(), Enemies(kEnemy, 3)) << "the own character and the ally are not listed";
  EXPECT_EQ(ClientHeight(), 3 * 24);
  EXPECT_TRUE(frame->IsCompact());
  Receive(Join(kEnemy + 10));
  EXPECT_EQ(frame->List().Ids().back(), kEnemy + 10);
  // Takes out a middle row: the others must close up without changing their order, and four rows
  // become three.
  Receive(Escape(kEnemy + 1));
  EXPECT_EQ(frame->List().Ids(), (std::vector<uint64_t>{kEnemy, kEnemy + 2, kEnemy + 10}));
  EXPECT_EQ(ClientHeight(), 3 * 24) << "an escape lays the short list out again";
}

TEST_F(EnemyList, ANewBattleStartsFromAnEmptyList) {
  // A leftover id that belongs to no participant; it would stay in the first row if the start only
  // added to the list.
  frame->List().AddId(0x777);
  StartBattle(1);
  EXPECT_EQ(frame->List().Ids(), Enemies(kEnemy, 1));
  EXPECT_EQ(ClientHeight(), 24) << "never fewer than one row";
}

TEST_F(EnemyList, PastFourRowsOnlyTheBottomEdgeStretchesTheFrame) {
  StartBattle(6);
  EXPECT_FALSE(frame->IsCompact());
  EXPECT_EQ(ClientHeight(), 4 * 24) << "the forced layout shows four rows";
  RECT limits;
  frame->GetMinMaxSize(&limits);
  // What the border and caption add to the client height. The limits are window heights, so this
  // is added to the 96 of four rows and the 144 of six.
  const int chrome = frame->WindowRect().bottom - frame->WindowRect().top - ClientHeight();
  EXPECT_EQ(limits.top, 4 * 24 + chrome);
  EXPECT_EQ(limits.bottom, 6 * 24 + chrome);
  const RECT w = frame->WindowRect();
  // A window's right and bottom lie just outside it, so the last row of pixels is at bottom - 1.
  EXPECT_EQ(frame->HitTest(POINT{(w.left + w.right) / 2, w.bottom - 1}), GW_HT_RESIZE_BOTTOM);
  EXPECT_EQ(frame->HitTest(POINT{w.left, (w.top + w.bottom) / 2}), GW_HT_CAPTION) << "the side edge moves it";
  // Stretched to all rows, it shrinks with the list but never grows by itself.
  frame->SetSize(120, 6 * 24 + chrome);
  // Six rows become five and the client height falls from 144 to 120.
  frame->RemoveEnemy(kEnemy);
  EXPECT_EQ(ClientHeight(), 5 * 24);
  frame->AddEnemy(kEnemy + 20);
  // Six rows are listed again and would need 144, but the layout without force leaves the frame at
  // 120.
  frame->Relayout(false);
  EXPECT_EQ(ClientHeight(), 5 * 24);
}

TEST_F(EnemyList, FourOrFewerRowsCannotBeResizedAndTheirEdgesMoveTheFrame) {
  StartBattle(4);
  RECT limits;
  frame->GetMinMaxSize(&limits);
  // Equal limits leave no height to choose, which is why the edges tested below, the corner
  // included, act as the caption.
  EXPECT_EQ(limits.top, limits.bottom);
  const RECT w = frame->WindowRect();
  for (POINT p : {POINT{(w.left + w.right) / 2, w.bottom - 1}, POINT{w.left, (w.top + w.bottom) / 2},
                  POINT{w.right - 1, w.bottom - 1}})
    EXPECT_EQ(frame->HitTest(p), GW_HT_CAPTION) << p.x << "," << p.y;
}

TEST_F(EnemyList, IdsAreListedOnceAndTheLastRemovalResetsTheScroll) {
  CGWBtlEnemyListWnd& list = frame->List();
  list.Clear();
  list.AddId(0x10);
  list.AddId(0x11);
  // The repeated id must neither add a row nor move the first one.
  list.AddId(0x10);
  EXPECT_EQ(list.Ids(), (std::vector<uint64_t>{0x10, 0x11}));
  list.RemoveId(0x10);
  list.RemoveId(0x11);
  // Removing an id that is already gone has to leave the empty list as it is.
  list.RemoveId(0x11);
  EXPECT_TRUE(list.Ids().empty());
  EXPECT_EQ(list.TopIndex(), 0);
  EXPECT_FALSE(list.IsScrollBarVisible(GW_SB_VERT));
  EXPECT_EQ(list.GetRowRect(0).bottom, 0) << "no row outside the list";
  EXPECT_FALSE(list.GetIdAt(0).has_value());
}

TEST_F(EnemyList, TheOwnTargetScrollsIntoView) {
  StartBattle(10);
  CGWBtlEnemyListWnd& list = frame->List();
  ASSERT_EQ(ClientHeight(), 4 * 24);
  EXPECT_TRUE(list.IsScrollBarVisible(GW_SB_VERT));
  // This own is the battle's combatant and hides the fixture's own, on which StartBattle called
  // SetBattle. The list follows the combatant's target.
  CBtlActorCl* own = OwnBattleActor();
  ASSERT_NE(own, nullptr);
  own->SetTargetUid(kEnemy + 8);
  list.SyncTarget();
  // Ten rows with four in view allow a top of at most 10 - 4 = 6. A top of 5 would already show
  // row 8 at the bottom, yet the list goes on to 6 and shows rows 6 to 9.
  EXPECT_EQ(list.TopIndex(), 6);
  EXPECT_EQ(list.GetScrollPos(GW_SB_VERT), 6);
  EXPECT_EQ(list.GetScrollMax(GW_SB_VERT), 6);
  // A point at y 51 lies in the third visible row (51 / 24 = 2), and the top of 6 makes that row
  // 8.
  EXPECT_EQ(list.RowFromPoint(POINT{5, 24 * 2 + 3}), 8);
  const RECT row = list.GetRowRect(8);
  EXPECT_EQ(row.top, 48);
  EXPECT_EQ(row.bottom, 72);
  own->SetTargetUid(0x9999);
  list.SyncTarget();
  EXPECT_EQ(list.TopIndex(), 6) << "a target not listed keeps the top";
  // Nine rows allow a top of at most 5, so the removal has to pull the top back from 6.
  frame->RemoveEnemy(kEnemy + 9);
  EXPECT_EQ(list.TopIndex(), 5) << "the top stays inside the shorter list";
}

TEST_F(EnemyList, AClickOnARowAsksToTargetThatEnemy) {
  StartBattle(3);
  Sent(78);
  CGWBtlEnemyListWnd& list = frame->List();
  const RECT c = list.ClientRectScreen();
  // 29 pixels below the list's top is row 1 (29 / 24), hence kEnemy + 1 in the expected message.
  EXPECT_EQ(list.OnButtonDown(1, 0, c.left + 10, c.top + 24 + 5), GW_RESULT_HANDLED);
  list.OnButtonDown(1, 0, c.left + 10, c.top + 24 * 3 + 5);  // below the rows: nothing
  list.OnButtonDown(2, 0, c.left + 10, c.top + 5);            // the right button: nothing
  const auto sent = Sent(78);
  ASSERT_EQ(sent.size(), 1u);
  // After the 12 bytes of the head the target's id falls at byte 36 and the flag at byte 44, where
  // 0 asks to target and 1 would ask to assist.
  WireBytes expected;
  // The test's play hooks report the own player without a battle id.
  expected.Head(0, 78, 48).U32(48).U64(kOwn).U32(kFloor).U64(0).U64(kEnemy + 1).U8(0).Zeros(3);
  EXPECT_EQ(nettest::WithNumber(sent[0]), expected.bytes);
}

}  // namespace
