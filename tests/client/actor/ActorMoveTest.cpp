// The own actor's walks to a lattice point: the route from where its walk
// can be left, the speed mode by the route's length, the return point and
// the move sequence it keeps in the own character's data, blocked goals, a
// search sliced over several frames, and the answer to its move request
// (message 67) that corrects or refuses the walk.
#include <gtest/gtest.h>

#include "ActorFieldFixture.h"
#include "ActorMessages.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "CRouteSearcher.h"

#include <win32.h>

namespace {

using namespace zorvtest;

class OwnMove : public ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    if (HasFatalFailure()) return;
    own = MakeOwn(4, 40);
    ASSERT_NE(nullptr, own);
    data = context->m_pMyCharaData;
    ASSERT_NE(nullptr, data);
  }
  POINT Goal() const { return own->GetMover()->GetLatticePos(); }

  CActorCl* own = nullptr;
  CMyCharaDataCl* data = nullptr;
};

// The route-length limit is 6 lattice units: a longer route runs. Searches
// with the search flag stay inside 26 lattice units across of the start.
TEST_F(OwnMove, AClickStartsAWalkWhoseLengthChoosesTheSpeedMode) {
  struct Case {
    const char* name;
    POINT goal;
    bool checkTarget;
    int32_t mode;
  } cases[] = {{"a short walk", {8, 40}, false, 1},
               {"a long one runs", {28, 40}, false, 2},
               {"toward a checked character it always runs", {8, 40}, true, 2}};
  uint32_t sequence = data->m_dwMoveSequence;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    own->GetMover()->Stop();
    own->SetCellPos(POINT{4, 40});
    own->StopAndResync();
    own->SetMoveSpeedMode(1);
    ASSERT_EQ(0, own->MoveTo(c.goal, c.checkTarget, false, true));
    EXPECT_TRUE(own->IsMoving());
    EXPECT_EQ(c.goal.x, Goal().x);
    EXPECT_EQ(c.goal.y, Goal().y);
    EXPECT_EQ(c.mode, own->m_nSpeedMode);
    EXPECT_EQ(own->GetMoveSpeed(c.mode), own->GetMover()->GetSpeed());
    EXPECT_FALSE(own->m_Trail2.empty());
    EXPECT_EQ(++sequence, data->m_dwMoveSequence) << "each request raises the sequence";
    EXPECT_EQ(c.checkTarget ? 1 : 0, own->m_byCheckTarget);
    // The return point is where it stood when the walk began.
    EXPECT_EQ(1, data->m_MoveState.m_byActive);
    EXPECT_EQ(4, data->m_MoveState.m_nCellX);
    EXPECT_EQ(40, data->m_MoveState.m_nCellY);
  }
  // The same goal again while walking: nothing new is asked.
  EXPECT_EQ(0, own->MoveTo(POINT{8, 40}, false, false, true));
  EXPECT_EQ(sequence, data->m_dwMoveSequence);
  // A new goal while walking keeps the run going only with keep-run or a run.
  EXPECT_EQ(0, own->MoveTo(POINT{4, 44}, false, true, true));
  EXPECT_EQ(2, own->m_nSpeedMode) << "it was running";
}

TEST_F(OwnMove, ABlockedGoalGivesWayToTheOpenPointTowardIt) {
  std::vector<std::string> rows(60, std::string(40, '.'));
  for (int y = 18; y < 23; ++y) rows[y].replace(10, 4, "####");
  manager->DeleteAll();
  UseMap(rows);
  own = MakeOwn(4, 40);
  ASSERT_NE(nullptr, own);
  const POINT blocked{24, 40};
  ASSERT_TRUE(map->IsBlocked(blocked.x, blocked.y));
  ASSERT_EQ(0, own->MoveTo(blocked, false, false, false));
  const POINT goal = Goal();
  EXPECT_FALSE(map->IsBlocked(goal.x, goal.y));
  EXPECT_LT(goal.x, blocked.x) << "short of the wall, on the start's side";
  EXPECT_EQ(40, goal.y);
  Frames(400);
  EXPECT_FALSE(own->IsMoving());
  EXPECT_EQ(goal.x, own->m_nCellX);
}

// Each call of the searcher's clock moves it on 10 ms, so that every 8 ms
// slice ends after a node or two: the walk starts frames later, when the
// movement accessor has carried the search to its end.
DWORD g_dwSearchClock = 0;
DWORD SlowClock() {
  return g_dwSearchClock += 10;
}

TEST_F(OwnMove, ASearchThatOutrunsItsSliceGoesOnOverTheNextFrames) {
  own->GetSearcher()->SetTimer(SlowClock);
  const uint32_t sequence = data->m_dwMoveSequence;
  ASSERT_EQ(1, own->MoveTo(POINT{30, 50}, false, false, false));
  EXPECT_FALSE(own->IsMoving());
  EXPECT_TRUE(own->GetRoutePath()->IsPending());
  EXPECT_EQ(sequence, data->m_dwMoveSequence) << "nothing is asked before the route is known";
  int frames = 0;
  while (!own->IsMoving() && frames < 200) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(own->IsMoving()) << "the search ended within 200 frames";
  EXPECT_GT(frames, 1);
  EXPECT_EQ(30, Goal().x);
  EXPECT_EQ(50, Goal().y);
  EXPECT_EQ(sequence + 1, data->m_dwMoveSequence);
  EXPECT_EQ(2, own->m_nSpeedMode) << "a long route runs";
  EXPECT_EQ(0, own->ContinueMoveSearch()) << "no search is going any more";
}

// The answers below follow a click from (4, 40) toward (28, 40).
class MoveAnswer : public OwnMove {
 protected:
  void SetUp() override {
    OwnMove::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(0, own->MoveTo(POINT{28, 40}, false, false, false));
  }
  t_MoveAnswer Answer(int16_t result, POINT current, POINT goal) const {
    t_MoveAnswer a;
    a.result = result;
    a.sequence = data->m_dwMoveSequence;
    a.uid = kOwnUid;
    a.currentX = static_cast<int16_t>(current.x);
    a.currentY = static_cast<int16_t>(current.y);
    a.goalX = static_cast<int16_t>(goal.x);
    a.goalY = static_cast<int16_t>(goal.y);
    a.speedMode = 2;
    a.speed = 1.25f;
    return a;
  }
};

TEST_F(MoveAnswer, AnAcceptedWalkToTheSameGoalOnlyTakesTheSpeed) {
  ASSERT_EQ(1.5f, own->GetMover()->GetSpeed()) << "a run";
  Receive(MoveAnswerMessage(Answer(0, {4, 40}, {28, 40})));
  EXPECT_TRUE(own->IsMoving());
  EXPECT_EQ(28, Goal().x);
  EXPECT_EQ(1.25f, own->GetMover()->GetSpeed());
  EXPECT_EQ(1.25f, own->m_fMoveSpeed);
  EXPECT_EQ(2, own->m_nSpeedMode);
  EXPECT_EQ(4, own->m_nRouteResult);
}

TEST_F(MoveAnswer, ARefusalPutsTheOwnActorOnTheServersCell) {
  for (int16_t result : {-93, -69, -89}) {
    SCOPED_TRACE(result);
    ASSERT_EQ(0, own->MoveTo(POINT{28, 44}, false, false, false));
    Receive(MoveAnswerMessage(Answer(result, {6, 42}, {28, 44})));
    EXPECT_FALSE(own->IsMoving());
    EXPECT_EQ(6, own->m_nCellX);
    EXPECT_EQ(42, own->m_nCellY);
    EXPECT_EQ(map->LatticeToWorld(POINT{6, 42}).x, own->m_fWorldX);
  }
}

TEST_F(MoveAnswer, AnAnswerToAnOlderRequestMovesNothing) {
  t_MoveAnswer old = Answer(-69, {6, 42}, {6, 42});
  old.sequence = data->m_dwMoveSequence - 1;
  Receive(MoveAnswerMessage(old));
  EXPECT_TRUE(own->IsMoving());
  EXPECT_EQ(28, Goal().x);
  EXPECT_EQ(4, own->m_nCellX);
  t_MoveAnswer stranger = Answer(-69, {6, 42}, {6, 42});
  stranger.uid = 0x999;
  Receive(MoveAnswerMessage(stranger));
  EXPECT_EQ(4, own->m_nCellX) << "an unknown actor";
}

// Another goal: the walk is routed there from where it stands, unless the
// server has the actor more than 200 units on and nearer to it than to the
// goal: then it first walks to the server's cell, 1.2 times as fast.
TEST_F(MoveAnswer, ACorrectedWalkCatchesUpWithAFarServerCellFirst) {
  struct Case {
    const char* name;
    POINT current;
    POINT goal;
    float speed;
  } cases[] = {{"the server's cell 128 units on", {8, 40}, {36, 40}, 1.25f},
               {"the server's cell 448 units on", {18, 40}, {36, 40}, 1.5f},
               {"the server's cell far but the goal nearer", {18, 40}, {12, 40}, 1.25f},
               {"any other result corrects as well", {18, 40}, {36, 40}, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, own->MoveTo(POINT{28, 40}, false, false, false));
    const int16_t result = c.name[0] == 'a' ? 5 : 0;
    Receive(MoveAnswerMessage(Answer(result, c.current, c.goal)));
    ASSERT_TRUE(own->IsMoving());
    const POINT expected = c.speed == 1.5f ? c.current : c.goal;
    EXPECT_EQ(expected.x, Goal().x);
    EXPECT_EQ(expected.y, Goal().y);
    EXPECT_FLOAT_EQ(c.speed, own->GetMover()->GetSpeed());
    own->GetMover()->Stop();
    own->SetCellPos(POINT{4, 40});
    own->StopAndResync();
  }
  // Answered with the place it stands on as both cells: it stands there,
  // turned as the server says.
  t_MoveAnswer here = Answer(7, {10, 40}, {10, 40});
  here.dir = 6;
  Receive(MoveAnswerMessage(here));
  EXPECT_FALSE(own->IsMoving());
  EXPECT_EQ(10, own->m_nCellX);
  EXPECT_EQ(6, own->GetDir());
  EXPECT_EQ(1.25f, own->GetMover()->GetSpeed());
}

}  // namespace
