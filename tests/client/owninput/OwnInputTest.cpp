// The own actor's input: the mouse walks it to the point under the cursor
// (once per click, again on arrival while the button is held, every second
// in the continuous mode), unless something holds it; clicks on characters
// ask the server to check them; the keys zoom, cycle the target, turn the
// actor, ask for its sit motion and move the play area; the cursor tells
// what kind of character lies under it.
#include <gtest/gtest.h>

#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "OwnInputFixture.h"
#include "Ui/CGWUISystem.h"
#include "net/WireBytes.h"

#include <Bas_GNStr.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <Net_LeBytes.h>
#include <layer/headless_input.h>
#include <dinput.h>

#include <functional>
#include <string>

namespace {

using nettest::WireBytes;
using owninput::OwnInputFixture;

// Scan codes the layer's header does not name.
constexpr BYTE kTab = 0x0F, kH = 0x23, kNum8 = 0x48, kNum6 = 0x4D, kHome = 0xC7, kPageUp = 0xC9,
               kPageDown = 0xD1;

constexpr uint64_t kOther = 0x200;
// Must equal the cell where the fixture's SetUp puts the own actor, because the timeout test
// expects the actor back here and the hold test recreates it here.
constexpr POINT kStart{8, 16};
constexpr POINT kGoal{20, 30};

class OwnInput : public OwnInputFixture {
 protected:
  // Right after a click this is already the walk's destination, not the cell the actor is passing
  // through, so tests can check a goal without waiting for arrival.
  POINT Goal() const { return own->GetMover()->GetLatticePos(); }
  // The server answered the move request.
  void Answered() { data->CancelMoveReq(); }
  // Expected bytes of message 198: own id at 12, floor at 20, checked id at 24, its cell at 32 and
  // 36, a zero word at 40. The flags at 44 and 45 are 1, 0 for a right click and 0, 1 for a left
  // click on the target or a check on arrival.
  std::vector<uint8_t> CheckRequest(uint64_t checked, POINT cell, uint8_t f1, uint8_t f2) const {
    return WireBytes()
        .Head(0, 198, 48)
        .At(12)
        .U64(kOwn)
        .At(20)
        .U32(kFloor)
        .At(24)
        .U64(checked)
        .At(32)
        .U32(static_cast<uint32_t>(cell.x))
        .U32(static_cast<uint32_t>(cell.y))
        .At(40)
        .U32(0)
        .At(44)
        .U8(f1)
        .U8(f2)
        .Zeros(2)
        .bytes;
  }
};

TEST_F(OwnInput, AGroundClickWalksToThePointUnderTheMouseAndTellsTheServer) {
  ClickAt(ScreenOfCell(kGoal));
  ASSERT_TRUE(own->IsMoving());
  EXPECT_EQ(kGoal.x, Goal().x);
  EXPECT_EQ(kGoal.y, Goal().y);
  const auto sent = Sent(66);
  ASSERT_EQ(1u, sent.size());
  // The goal travels as two little-endian 16-bit values at 60 and 62, so cell (20, 30) reads as
  // the bytes 20, 0, 30, 0.
  EXPECT_EQ(kGoal.x, static_cast<int16_t>(sent[0][60] | sent[0][61] << 8));
  EXPECT_EQ(kGoal.y, static_cast<int16_t>(sent[0][62] | sent[0][63] << 8));
  EXPECT_EQ(0u, sent[0][40]) << "a plain walk";
  // Takes the mouse back from screen to world, undoing ScreenOfCell; an exact match shows that the
  // scroll is applied the same way in both directions.
  const qvk::CNVec2 mouse = CActorAccessorCl_InputOwnPC::GetMouseWorldPos(*data);
  EXPECT_EQ(map->LatticeToWorld(kGoal).x, mouse.x);
  EXPECT_EQ(map->LatticeToWorld(kGoal).y, mouse.y);
  // The own data keeps the walk's route as found and as walked (smoothed).
  const CWorldPath& found = *data->m_apRoutePaths[0];
  const CWorldPath& walked = *data->m_apRoutePaths[1];
  EXPECT_TRUE(walked.IsEqual(own->GetMover()->GetPath()));
  ASSERT_FALSE(found.m_Points.empty());
  EXPECT_EQ(map->LatticeToWorld(kGoal).x, found.m_Points.back().x);
  EXPECT_EQ(map->LatticeToWorld(kGoal).y, found.m_Points.back().y);
  // Smoothing may drop points of the found route but adds none, so the walked path is never the
  // longer one.
  EXPECT_GE(found.m_Points.size(), walked.m_Points.size());
}

// Each case applies one hold, clicks, then clears it and clicks again. The second click is the
// control: it proves that the same click does walk once the hold is gone.
TEST_F(OwnInput, NothingWalksWhileTheActorIsHeld) {
  struct Case {
    const char* name;
    std::function<void(CActorCl&, CMyCharaDataCl&)> hold;
  } cases[] = {
      {"server flags bit 0 lock the input", [](CActorCl& a, CMyCharaDataCl&) { a.m_dwServerFlags = 1; }},
      {"second status bit 25", [](CActorCl& a, CMyCharaDataCl&) { a.SetStatusFlags2(1u << 25); }},
      {"the own data's input lock byte", [](CActorCl&, CMyCharaDataCl& d) { d.m_abyBattleInput[0] = 1; }},
      {"a zone change", [](CActorCl&, CMyCharaDataCl& d) { d.m_dwZoneChange = 1; }},
      {"following", [](CActorCl& a, CMyCharaDataCl&) { a.SetFollow(1, kOther); }},
      {"down", [](CActorCl& a, CMyCharaDataCl&) { a.SetDown(true); }},
      {"a battle", [](CActorCl& a, CMyCharaDataCl&) { a.SetBattle(0x77, 0); }},
      {"an open question", [](CActorCl&, CMyCharaDataCl& d) { d.m_nPendingChoiceId = 4; }},
      {"a missing carry partner", [](CActorCl& a, CMyCharaDataCl&) { a.SetCarry(1, kOwn, 0x999); }},
      {"a clear server flag byte", [](CActorCl& a, CMyCharaDataCl&) { a.m_byServerFlagByte = 0; }},
      {"a move request waiting for its answer",
       [](CActorCl& a, CMyCharaDataCl&) {
         // MoveTo leaves a request outstanding and Stop ends the walk itself, so only the
         // unanswered request can hold back the click.
         ASSERT_EQ(0, a.MoveTo(POINT{9, 17}, false, false, true));
         a.GetMover()->Stop();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold(*own, *data);
    ClickAt(ScreenOfCell(kGoal));
    EXPECT_FALSE(own->IsMoving());
    // Released, the next click walks.
    manager->DeleteAll();
    // Holds kept on the actor vanish with it, but those in the own data outlive it and are reset
    // by hand. A new case that sets another own data field needs its reset here, or it leaks into
    // the next case.
    Answered();
    data->m_dwZoneChange = 0;
    data->m_nPendingChoiceId = 0;
    data->m_abyBattleInput[0] = 0;
    own = MakeActor(kOwn, 1, kStart, true);
    ClickAt(ScreenOfCell(kGoal));
    EXPECT_TRUE(own->IsMoving());
    own->GetMover()->Stop();
    Answered();
  }
}

TEST_F(OwnInput, AHeldButtonWalksAgainOnArrivalAndTheContinuousModeEverySecond) {
  const POINT near{10, 16};
  MoveMouse(ScreenOfCell(near));
  Button(0, true);
  Frame();
  ASSERT_TRUE(own->IsMoving());
  EXPECT_TRUE(CActorAccessorCl_InputOwnPC::IsMotionHeld(*data)) << "while the held walk goes";
  // Without this the unanswered request would also hold back a new walk, and the check below would
  // not show that walking alone does.
  Answered();
  MoveMouse(ScreenOfCell(kGoal));
  Frame();
  EXPECT_EQ(near.x, Goal().x) << "no new walk while it still walks";
  // The bound of 200 frames turns a walk that never ends into a failed check instead of a hang.
  // The extra frame after the loop lets the held button start the next walk.
  for (int i = 0; i < 200 && own->IsMoving(); ++i) Frame();
  Frame();
  EXPECT_EQ(kGoal.x, Goal().x) << "arrived with the button held: on to the mouse";
  Button(0, false);
  Frame();
  EXPECT_FALSE(CActorAccessorCl_InputOwnPC::IsMotionHeld(*data));

  // Ctrl held: a walk at the press and then one a second while held, even
  // while walking.
  Answered();
  own->GetMover()->Stop();
  MoveMouse(ScreenOfCell(near));
  Key(DIK_LCONTROL, true);
  Button(0, true);
  Frame();
  EXPECT_EQ(near.x, Goal().x);
  Answered();
  MoveMouse(ScreenOfCell(kGoal));
  // The interval counts from the walk started at the press: 30 frames stay short of a second, and
  // 33 more, 63 in all, pass it. The request was answered before, so only the interval delays the
  // new walk.
  Frame(30);
  EXPECT_EQ(near.x, Goal().x) << "half a second";
  Frame(33);
  EXPECT_EQ(kGoal.x, Goal().x) << "a second after the last";
  Button(0, false);
  Key(DIK_LCONTROL, false);
  Frame();
}

TEST_F(OwnInput, ClicksOnCharactersAskTheServerToCheckThem) {
  const POINT cell{14, 20};
  MakeActor(kOther, 1, cell);
  // The right button checks the player character under the mouse.
  ClickAt(ScreenOfCell(cell), 1);
  auto sent = Sent(198);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(CheckRequest(kOther, cell, 1, 0), sent[0]);
  EXPECT_FALSE(own->IsMoving()) << "the right button does not walk";
  // The first request is still unanswered, so this click adds none. Sent keeps earlier messages,
  // which is why the count stays at 1 here and reaches 2 only after the request is cancelled and
  // the target is clicked.
  ClickAt(ScreenOfCell(cell), 1);
  EXPECT_EQ(1u, Sent(198).size()) << "one check request at a time";
  data->CancelActorCheckReq();

  // The left button on a character that is not the target neither walks
  // nor checks; on the target it checks.
  ClickAt(ScreenOfCell(cell));
  EXPECT_FALSE(own->IsMoving());
  EXPECT_EQ(1u, Sent(198).size());
  // Set directly rather than with the target keys, so that the same click on the same cell now
  // differs only in whether the character is the target.
  own->m_qwTargetUid = kOther;
  ClickAt(ScreenOfCell(cell));
  sent = Sent(198);
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(CheckRequest(kOther, cell, 0, 1), sent[1]);
  EXPECT_FALSE(own->IsMoving());
  data->CancelActorCheckReq();

  // Ctrl and Shift held: the click only walks (with the turn mode, which
  // Shift alone also gives, on another key).
  game->m_pKeyMapperMan->GetKeyMapper(2)->SetKey(15, 0, kH, 0);
  Key(DIK_LCONTROL, true);
  Key(DIK_LSHIFT, true);
  ClickAt(ScreenOfCell(cell));
  Key(DIK_LCONTROL, false);
  Key(DIK_LSHIFT, false);
  EXPECT_EQ(2u, Sent(198).size());
  EXPECT_TRUE(own->IsMoving());
}

// A walk toward a checked character (as the check answer starts it) sends
// the check request once it arrives, with the own character's check byte.
TEST_F(OwnInput, AWalkTowardACheckedCharacterChecksItOnArrival) {
  const POINT cell{12, 16};
  MakeActor(kOther, 2, cell);
  own->m_qwTargetUid = kOther;
  // This value returns as the second flag byte of the check request sent on arrival.
  data->m_byActorCheck = 1;
  // The goal is a cell next to the character, not its own. The second argument marks the walk as
  // one toward a checked character, and byte 40 of message 66 then holds 1 where a ground click
  // sends 0.
  ASSERT_EQ(0, own->MoveTo(POINT{11, 17}, true, false, true));
  EXPECT_EQ(1u, Sent(66)[0][40]) << "the move kind of a walk toward a checked character";
  Answered();
  // Five frames are too few to finish the walk, so a check request sent at the start instead of on
  // arrival would show up here.
  Frame(5);
  EXPECT_TRUE(Sent(198).empty()) << "not before it arrives";
  for (int i = 0; i < 200 && own->IsMoving(); ++i) Frame();
  ASSERT_FALSE(own->IsMoving());
  Frame(3);
  const auto sent = Sent(198);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(CheckRequest(kOther, cell, 0, 1), sent[0]);
  // The mark is cleared once the request is out, so one arrival sends one check.
  EXPECT_EQ(0, own->m_byCheckTarget);
}

// The server's question waits (message 339): the click answers it with
// message 213 (its id, its value, 0) and does nothing else; the next click
// walks.
TEST_F(OwnInput, AClickAnswersTheServersPendingQuestionAndNothingElse) {
  UseGamePlayHooks();
  data->m_nPendingChoiceId = 9;
  data->m_nPendingChoiceValue = 4;
  ClickAt(ScreenOfCell(kGoal));
  EXPECT_FALSE(own->IsMoving());
  EXPECT_TRUE(Sent(66).empty());
  const auto sent = Sent(213);
  ASSERT_EQ(1u, sent.size());
  const std::vector<uint8_t> expected =
      WireBytes().Head(0, 213, 36).At(12).U64(kOwn).U32(kFloor).U32(9).U32(4).U32(0).bytes;
  EXPECT_EQ(expected, sent[0]);
  // Id 0 means that no question waits, and the value goes back to -1 with it. The id alone would
  // block clicks, as the hold test shows, so clearing it is what lets the next one walk.
  EXPECT_EQ(0, data->m_nPendingChoiceId);
  EXPECT_EQ(-1, data->m_nPendingChoiceValue);
  ClickAt(ScreenOfCell(kGoal));
  EXPECT_TRUE(own->IsMoving());
  EXPECT_EQ(1u, Sent(213).size());
}

TEST_F(OwnInput, AMoveRequestThatTimesOutPutsTheActorBack) {
  // Gives the actor a known direction before the walk, so that the rollback can be checked for
  // direction as well as for cell.
  own->SetDir(6, true);
  ClickAt(ScreenOfCell(kGoal));
  // The actor has to be visibly away from its start first; otherwise being put back could not be
  // told from never having moved.
  Frame(10);
  ASSERT_TRUE(own->IsMoving());
  ASSERT_NE(map->LatticeToWorld(kStart).y, own->m_fWorldY);
  ASSERT_NE(nullptr, data->m_MoveReq.GetPtr());
  // The messenger gave up on the request.
  data->m_MoveReq.GetPtr()->m_byState = qvk::NETMSG_STATE_FAILED;
  Frame();
  EXPECT_EQ(nullptr, data->m_MoveReq.GetPtr()) << "the request is let go";
  EXPECT_FALSE(own->IsMoving());
  EXPECT_EQ(kStart.x, own->m_nCellX);
  EXPECT_EQ(kStart.y, own->m_nCellY);
  EXPECT_EQ(6, own->GetDir());
  EXPECT_TRUE(own->m_Trail1.empty());
  EXPECT_EQ(0, data->m_MoveState.m_byActive);
  EXPECT_NE(std::string::npos, log.Text().find(qvk::NToString(u"移動リクエストタイムアウト")));
}

// The cases share one zoom value, so their order matters: 1.0 goes to 1.25, 1.5, stays at 1.5,
// then 1.25, 1.0, stays at 1.0, then 1.25, and Home returns it to 1.0. Steps of 0.25 are exact in
// a float, so equality is a fair comparison.
TEST_F(OwnInput, TheWheelAndTheZoomKeysZoomWithinOneToOneAndAHalf) {
  qvk::CNKeyMapper* keys = game->m_pKeyMapperMan->GetKeyMapper(2);
  keys->SetKey(11, 0, kPageUp, 0);
  keys->SetKey(12, 0, kPageDown, 0);
  struct Case {
    const char* name;
    std::function<void()> input;
    float zoom;
  } cases[] = {
      {"wheel down", [&] { layer::headless::DeviceMouseWheel(-120); }, 1.25f},
      {"wheel down", [&] { layer::headless::DeviceMouseWheel(-120); }, 1.5f},
      {"wheel down at the top", [&] { layer::headless::DeviceMouseWheel(-120); }, 1.5f},
      {"wheel up", [&] { layer::headless::DeviceMouseWheel(120); }, 1.25f},
      {"zoom-out key", [&] { Tap({kPageDown}); }, 1.0f},
      {"zoom-out key at the bottom", [&] { Tap({kPageDown}); }, 1.0f},
      {"zoom-in key", [&] { Tap({kPageUp}); }, 1.25f},
      {"Home", [&] { Tap({kHome}); }, 1.0f},
  };
  MoveMouse(ScreenOfCell(kStart));
  for (const Case& c : cases) {
    c.input();
    // A wheel turn takes effect only in a frame. Tap has already run its own two, and this further
    // one changes nothing for the keys.
    Frame();
    EXPECT_EQ(c.zoom, CActorAccessorCl_InputOwnPC::GetZoom(*data)) << c.name;
  }
}

TEST_F(OwnInput, TheCursorTellsTheKindOfCharacterUnderIt) {
  const POINT cell{14, 20};
  CActorCl* npc = MakeActor(kOther, 2, cell);
  struct Case {
    // The flag pairs show which bit wins: 6 before 1 gives cursor 9, 1 before 8 gives 8, 8 alone
    // gives 11, and no flag leaves the plain cursor 1.
    uint32_t flagB;
    int32_t cursor;
  } cases[] = {{1u << 6 | 1u << 1, 9}, {1u << 1 | 1u << 8, 8}, {1u << 8, 11}, {0, 1}};
  MoveMouse(ScreenOfCell(cell));
  for (const Case& c : cases) {
    npc->m_dwFlagB = c.flagB;
    Frame();
    EXPECT_EQ(c.cursor, game->m_nCursorId) << c.flagB;
  }
  // Bit 6 alone would change the cursor for kind 2, so cursor 1 here comes from kind 1. The kind
  // is set back to 2 afterwards so that the last check depends on the mouse position only.
  npc->m_dwFlagB = 1u << 6;
  npc->m_dwKind = 1;
  Frame();
  EXPECT_EQ(1, game->m_nCursorId) << "a player character";
  MoveMouse(ScreenOfCell(kGoal));
  npc->m_dwKind = 2;
  Frame();
  EXPECT_EQ(1, game->m_nCursorId) << "nobody under the mouse";
}

TEST_F(OwnInput, TargetKeysCycleTheCharactersInViewAndSendTheChange) {
  // Two and six cells from the own actor, which fixes the order in which Tab visits them.
  MakeActor(0x301, 2, POINT{10, 16});
  MakeActor(0x302, 2, POINT{14, 16});
  struct Case {
    const char* name;
    std::initializer_list<BYTE> keys;
    uint64_t target;
  } cases[] = {{"Tab: the nearest", {kTab}, 0x301},
               {"Tab: the next", {kTab}, 0x302},
               {"Shift Tab: back", {DIK_LSHIFT, kTab}, 0x301},
               {"Escape: none", {DIK_ESCAPE}, 0},
               {"Ctrl 1: the own actor", {DIK_LCONTROL, DIK_1}, kOwn}};
  // Each case starts from the target the previous one left, and each changes it, which is why five
  // taps must produce exactly five messages.
  for (const Case& c : cases) {
    Tap(c.keys);
    EXPECT_EQ(c.target, own->m_qwTargetUid) << c.name;
  }
  const auto sent = Sent(78);
  ASSERT_EQ(5u, sent.size());
  size_t i = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(48u, sent[i].size());
    EXPECT_EQ(c.target, qvk::NGetLE64(&sent[i][36])) << c.name;
    EXPECT_EQ(kOwn, qvk::NGetLE64(&sent[i][16]));
    ++i;
  }
  // The target was the own actor, so the first Escape clears it and sends the sixth message; the
  // second finds no target and sends nothing.
  Tap({DIK_ESCAPE});
  Tap({DIK_ESCAPE});
  EXPECT_EQ(6u, Sent(78).size()) << "only a change is sent";
}

TEST_F(OwnInput, ShiftClickTurnsTowardTheMouseAndCtrlSAsksToSit) {
  Key(DIK_LSHIFT, true);
  // The point lies in the own actor's row, six cells to its right, so the turn must give direction
  // 6, the value also expected at byte 24 of message 71.
  ClickAt(ScreenOfCell(POINT{14, 16}));
  Key(DIK_LSHIFT, false);
  Frame();
  EXPECT_FALSE(own->IsMoving());
  EXPECT_EQ(6, own->GetDir()) << "right";
  const auto turned = Sent(71);
  ASSERT_EQ(1u, turned.size());
  EXPECT_EQ(WireBytes().Head(0, 71, 28).At(12).U64(kOwn).At(20).U32(kFloor).At(24).U32(6).bytes, turned[0]);

  Tap({DIK_LCONTROL, DIK_S});
  // The second Ctrl S falls inside a battle and must send nothing, so the single message 73
  // belongs to the first. It carries the direction 6 left by the turn above.
  own->SetBattle(0x77, 0);
  Tap({DIK_LCONTROL, DIK_S});
  const auto sat = Sent(73);
  ASSERT_EQ(1u, sat.size()) << "not in battle";
  EXPECT_EQ(WireBytes().Head(0, 73, 32).At(12).U64(kOwn).At(20).U32(kFloor).At(24).U32(6).At(28).U8(0).Zeros(3).bytes,
            sat[0]);
}

TEST_F(OwnInput, ViewKeysMoveThePlayAreaAndDisplayKeysSwitchNamesAndCharacters) {
  data->m_nViewWidth = 600;
  data->m_nViewHeight = 400;
  data->m_nViewX = data->m_nViewY = 50;
  // Each press moves the area by 10: numpad 6 takes x from 50 to 60, numpad 8 takes y from 50 to
  // 40. The size stays 600 by 400.
  Tap({DIK_LCONTROL, DIK_LMENU, kNum6});
  Tap({DIK_LCONTROL, DIK_LMENU, kNum8});
  EXPECT_EQ(60, data->m_nViewX);
  EXPECT_EQ(40, data->m_nViewY);
  ASSERT_NE(nullptr, game->m_pUISystem);
  EXPECT_EQ(60, game->m_pUISystem->GetMetric(GWM_CENTER_X)) << "windows centre on the moved play area";
  EXPECT_EQ(40, game->m_pUISystem->GetMetric(GWM_CENTER_Y));
  EXPECT_EQ(600, game->m_pUISystem->GetMetric(GWM_CENTER_W));
  EXPECT_EQ(400, game->m_pUISystem->GetMetric(GWM_CENTER_H));
  const int32_t hide = game->m_pPlayerOption->GetInt(14);
  // Ctrl alone must leave option 14 as it was, so the change seen further down can only come from
  // the key bound to 49.
  Tap({DIK_LCONTROL});
  EXPECT_EQ(hide, game->m_pPlayerOption->GetInt(14));
  game->m_pKeyMapperMan->GetKeyMapper(2)->SetKey(49, 0, kH, 0);
  Tap({kH});
  EXPECT_NE(hide, game->m_pPlayerOption->GetInt(14)) << "key 49 switches character drawing";
  Key(DIK_LSHIFT, true);
  // Shift shows the names only in the frame where it goes down; the next frame, with the key still
  // held, clears the word again.
  Frame();
  EXPECT_EQ(1u, data->m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_SHOW_NAMES]) << "pressed this frame";
  Frame();
  EXPECT_EQ(0u, data->m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_SHOW_NAMES]);
  Key(DIK_LSHIFT, false);
  // With option 15 set the word stays on without any key, so Shift is released first to keep the
  // two causes apart.
  game->m_pPlayerOption->SetInt(15, 1);
  Frame();
  EXPECT_EQ(1u, data->m_adwAccessor[CActorAccessorCl_InputOwnPC::WORD_SHOW_NAMES]) << "NameOn";
}

TEST_F(OwnInput, ABalloonRequestNamesTheActorAndTheBalloon) {
  ASSERT_TRUE(own->SendBalloon(9));
  const auto sent = Sent(75);
  ASSERT_EQ(1u, sent.size());
  ASSERT_EQ(28u, sent[0].size());
  // Message 75 is 28 bytes long, with the own actor's id at 12 and the balloon number passed to
  // SendBalloon at 24.
  EXPECT_EQ(kOwn, qvk::NGetLE64(sent[0].data() + 12));
  EXPECT_EQ(9u, qvk::NGetLE32(sent[0].data() + 24));
}

}  // namespace
