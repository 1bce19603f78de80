// Battle action playback against timings worked out from the rules: the
// walk's steps and arrival, the parts' end times and triggers, the wait
// after the parts, the mirrored movement and the field's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/CBattleAction.h"
#include "CBtlActDataTable.h"
#include "ChunkWriter.h"
#include "DataFolder.h"

namespace {

using zorvtest::ChunkWriter;

constexpr uint32_t kMagic = 0x42414454;

// Leaves the part open so that the caller can add the fields of its type, and the caller must then
// close it. A startTrig of -1 starts the part with the action; any other value used here is the
// index of the part whose end starts it.
ChunkWriter& Part(ChunkWriter& w, int32_t index, int32_t type, int32_t startTrig, int32_t flag, int32_t endTime) {
  w.Open(0, u"Part").Int(1, u"Index", index).Int(2, u"Type", type).Int(3, u"Flag", flag);
  return w.Int(4, u"StartTrig", startTrig).Int(8, u"EndTime", endTime);
}

// 50: motion 120 for 3 frames. 60: a throw of 5 pixels a frame for one
// frame. 70: motion 121 for 2 frames; its end starts a sound (id 16, kept as
// 10) that ends at its first test and ends part 2, which never ends alone.
std::string Actions() {
  // Each part is closed before its action, as the chunks nest. The number before a name is the
  // field's id within its chunk.
  ChunkWriter w;
  w.Open(0, u"Action").Int(1, u"ID", 50);
  Part(w, 0, 2, -1, 1, 3).Int(14, u"AnimID", 120).Close();
  w.Close();
  w.Open(0, u"Action").Int(1, u"ID", 60);
  Part(w, 0, 1, -1, 1, 1).Int(9, u"MoveFlag", 1).Vec2(10, u"Move", 5.0f, 0.0f).Close();
  w.Close();
  w.Open(0, u"Action").Int(1, u"ID", 70);
  Part(w, 0, 2, -1, 1, 2).Int(14, u"AnimID", 121).Close();
  Part(w, 1, 4, 0, 2, 0).Int(19, u"SoundFlag", 1).Int(20, u"SoundID", 16).Close();
  Part(w, 2, 0, -1, 0, 0).Int(6, u"EndTrig", 0).Close();
  w.Close();
  return w.Binary(kMagic, 2);
}

// Notes the sound ids in the order they are played, in place of playing them, and answers 1 to the
// caller.
class RecordingAction : public CBattleAction {
 public:
  using CBattleAction::CBattleAction;
  std::vector<uint32_t> sounds;

 protected:
  uint32_t PlaySound(uint32_t /*dwFlags*/, uint32_t dwSoundId) override {
    sounds.push_back(dwSoundId);
    return 1;
  }
};

class BattleActionTest : public ::testing::Test, protected zorvtest::DataFolder {
 protected:
  // The file must be written before the load. If the load fails, the assertion keeps the test body
  // from running on an empty table.
  void SetUp() override {
    table.Init(fileSys.get());
    folder.Write("data/resource/btlact.dat", Actions());
    ASSERT_TRUE(table.Load("resource/btlact.dat", true, false));
  }
  // The defaults ask for a walk without a wait, facing 6. fY is not set here, so a test that needs
  // a height sets it on the result.
  t_BtlActReq Req(float x, uint32_t id, int32_t wait = 0, uint32_t flags = 0, uint32_t dir = 6) {
    t_BtlActReq r;
    r.fX = x;
    r.dwId = id;
    r.nWait = wait;
    r.dwFlags = flags;
    r.dwDir = dir;
    return r;
  }
  // Each step passes a time of 1.0, one frame, so step counts in the tests can be read as frames.
  void Steps(CBattleAction& action, int n) {
    for (int i = 0; i < n; ++i) action.Step(false, 1.0f);
  }

  CBtlActDataTable table;
};

TEST_F(BattleActionTest, AWalkArrivesInItsFifthStepThenThePartRunsThreeFramesAndTheWaitFive) {
  RecordingAction action(&table);
  action.SetPosition(100.0f, 0.0f);
  action.SetSpeed(2.0f);
  ASSERT_TRUE(action.Request(Req(110.0f, 50, 5)));
  EXPECT_EQ(action.GetMotion(), CBattleAction::kMotionWalk);
  // 10 pixels at 2 a step take five steps, so after four the actor is at 100 + 4 x 2 = 108. The
  // arrival step also starts the part, but the part's three frames are counted from the step after
  // it.
  Steps(action, 4);
  EXPECT_FLOAT_EQ(action.GetPosition().x, 108.0f) << "two pixels a step";
  EXPECT_EQ(action.GetMode(), CBattleAction::kWalking);
  Steps(action, 1);
  EXPECT_FLOAT_EQ(action.GetPosition().x, 110.0f) << "the last step lands on the point";
  EXPECT_EQ(action.GetMode(), CBattleAction::kPlaying);
  EXPECT_EQ(action.GetMotion(), 120u);
  EXPECT_FALSE(action.Request(Req(200.0f, 1))) << "no request interrupts a battle action";
  Steps(action, 2);
  EXPECT_EQ(action.GetMode(), CBattleAction::kPlaying);
  Steps(action, 1);
  EXPECT_EQ(action.GetMode(), CBattleAction::kWaiting) << "the part ends at its third frame";
  // The wait of 5 starts after the step that ended the part. Four steps leave the action's id in
  // the state, and the fifth clears it.
  Steps(action, 4);
  EXPECT_EQ(action.GetState(), 50u);
  Steps(action, 1);
  EXPECT_EQ(action.GetMode(), CBattleAction::kIdle) << "exactly five frames of wait";
  EXPECT_EQ(action.GetState(), 0u);
}

TEST_F(BattleActionTest, AJumpIsOnThePointAtOnceAndPlaysInTheNextStep) {
  RecordingAction action(&table);
  action.SetPosition(100.0f, 0.0f);
  ASSERT_TRUE(action.Request(Req(300.0f, 50, 0, kBtlWalkJump)));
  // The position changes within Request itself, before any step. The mode follows only in the next
  // step, so the walk motion still shows here.
  EXPECT_FLOAT_EQ(action.GetPosition().x, 300.0f);
  EXPECT_EQ(action.GetMotion(), CBattleAction::kMotionWalk);
  Steps(action, 1);
  EXPECT_EQ(action.GetMode(), CBattleAction::kPlaying);
}

TEST_F(BattleActionTest, AMovePartThrowsTowardTheFacing) {
  for (const uint32_t dir : {6u, 2u}) {
    RecordingAction action(&table);
    action.SetPosition(500.0f, 0.0f);
    ASSERT_TRUE(action.Request(Req(500.0f, 60, 0, kBtlWalkJump, dir)));
    // One step both starts the part and moves the actor. The full 5 pixels are covered first, and
    // friction then takes 0.2 off the speed, which leaves 4.8 for the next frame.
    Steps(action, 1);
    EXPECT_FLOAT_EQ(action.GetPosition().x, dir == 6 ? 505.0f : 495.0f) << "facing " << dir;
    EXPECT_FLOAT_EQ(action.GetVelocity().x, dir == 6 ? 4.8f : -4.8f) << "friction on the ground";
  }
}

TEST_F(BattleActionTest, APartsEndStartsTheNextAndEndsTheOneItNames) {
  RecordingAction action(&table);
  action.SetPosition(200.0f, 0.0f);
  ASSERT_TRUE(action.Request(Req(200.0f, 70, 0, kBtlWalkJump)));
  // The first step only starts the parts. Part 0 then runs its two frames in steps two and three,
  // so no sound may be noted after step two, and everything that hangs on its end happens within
  // step three.
  Steps(action, 1);
  ASSERT_EQ(action.GetParts().size(), 2u) << "parts 0 and 2 start with the action";
  Steps(action, 1);
  EXPECT_TRUE(action.sounds.empty());
  Steps(action, 1);
  EXPECT_EQ(action.sounds, std::vector<uint32_t>{10}) << "the sound id less 6";
  EXPECT_EQ(action.GetMode(), CBattleAction::kWaiting) << "part 2 ended with part 0, the sound at its test";
  // The request had no wait, yet the waiting mode still takes one step before the action is idle.
  Steps(action, 1);
  EXPECT_EQ(action.GetMode(), CBattleAction::kIdle);
}

TEST_F(BattleActionTest, GroundActorsWalkAlongXAndFloatingOnesStraightToThePoint) {
  for (const bool floating : {false, true}) {
    RecordingAction action(&table);
    action.SetFloating(floating);
    action.SetPosition(100.0f, 0.0f);
    action.SetSpeed(10.0f);
    t_BtlActReq req = Req(130.0f, 1);
    // On the ground the height is ignored and 30 pixels take three steps. Floating, the straight
    // way is 50 pixels long (30 across, 40 up), which at 10 a step needs all five.
    req.fY = -40.0f;
    ASSERT_TRUE(action.Request(req));
    Steps(action, 5);
    EXPECT_FLOAT_EQ(action.GetPosition().x, 130.0f) << floating;
    EXPECT_FLOAT_EQ(action.GetPosition().y, floating ? -40.0f : 0.0f) << floating;
    EXPECT_EQ(action.GetMode(), CBattleAction::kIdle) << "action 1 has no data: done at the arrival";
  }
}

TEST_F(BattleActionTest, TheActorStaysOnTheFieldAndAboveTheGround) {
  RecordingAction action(&table);
  action.SetPosition(100.0f, 0.0f);
  ASSERT_TRUE(action.Request(Req(5000.0f, 50, 0, kBtlWalkJump)));
  // The jump aims far beyond the field, and the position is checked after a step, when it has been
  // brought back to the edge.
  Steps(action, 1);
  EXPECT_FLOAT_EQ(action.GetPosition().x, CBattleAction::kRight);
  // Ends the running action, which would otherwise refuse the next request.
  action.Reset(false);
  // Positive y lies below the ground at 0, so the step lifts the actor back to it.
  action.SetPosition(100.0f, 25.0f);
  Steps(action, 1);
  EXPECT_FLOAT_EQ(action.GetPosition().y, 0.0f);
  ASSERT_TRUE(action.Request(Req(-10.0f, 50, 0, kBtlWalkJump)));
  Steps(action, 1);
  EXPECT_FLOAT_EQ(action.GetPosition().x, CBattleAction::kLeft);
}

}  // namespace
