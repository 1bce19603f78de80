/*
 * Checks the task list, its walks and the mode controller that runs as one of its tasks. Probe
 * tasks write each Init, Exec, Term and destruction into g_events, and a test compares that text
 * with the order it expects. A walk visits tasks by ascending id, calls Init just before a task's
 * first Exec, and removes killed tasks at a moment that depends on the kill kind. The mode tests
 * add a controller under id 1 and record the enter and leave callbacks in g_modeCalls.
 */
#include <Gam_CNTaskSys.h>
#include <Sys_CustomAssert.h>
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qvk::CNTask;
using qvk::CNTaskCtrl;
using qvk::CNTaskSys;
using qvk::t_NTaskFrameInfo;

// Every Init, Exec, Term and destruction of the probe tasks, as "what:id".
std::vector<std::string> g_events;

void Note(const char* what, uint32_t id) {
  g_events.push_back(std::string(what) + ":" + std::to_string(id));
}

// A task that writes down its life and runs an optional action in Exec.
class ProbeTask : public CNTask {
 public:
  explicit ProbeTask(std::function<void(ProbeTask&, const t_NTaskFrameInfo&)> onExec = {})
      : m_onExec(std::move(onExec)) {}
  // The id must still be readable after Term and removal from the list, or the delete events would
  // name the wrong task.
  ~ProbeTask() override { Note("delete", GetTaskID()); }
  void Init() override { Note("init", GetTaskID()); }
  void Term() override { Note("term", GetTaskID()); }
  void Exec(const t_NTaskFrameInfo& info) override {
    Note("exec", GetTaskID());
    // The action comes after the event, so whatever it triggers is listed behind this task's exec.
    if (m_onExec) m_onExec(*this, info);
  }
  uint32_t OnMessage(CNTask*, uint32_t message, uintptr_t, uintptr_t) override {
    Note(("msg" + std::to_string(message)).c_str(), GetTaskID());
    // A value other than 0, so that a test can see whether SendTaskMessage passes the answer on.
    return 7;
  }

 private:
  std::function<void(ProbeTask&, const t_NTaskFrameInfo&)> m_onExec;
};

class TaskSysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    // Tasks destroyed together with the previous fixture may have written events after that test
    // ended.
    g_events.clear();
    // In order: task system, foreground, draw, step count, step index, elapsed ms.
    m_info = {&m_sys, true, true, 1, 0, 16};
  }

  // Registers a heap task with m_sys, which from then on decides when it is released; the default
  // release deletes it. The returned pointer is good only while the task is registered.
  ProbeTask* Add(uint32_t id, std::function<void(ProbeTask&, const t_NTaskFrameInfo&)> onExec = {},
                 uint32_t flags = 0) {
    auto* task = new ProbeTask(std::move(onExec));
    EXPECT_EQ(m_sys.AddTask(id, task, flags), task);
    return task;
  }

  // One walk; returns what happened in it.
  std::vector<std::string> Walk() {
    // Cleared before the walk, so events from adding or killing outside it do not show in the
    // result.
    g_events.clear();
    m_sys.Exec(m_info);
    return g_events;
  }

  CNTaskSys m_sys;
  t_NTaskFrameInfo m_info{};
};

using Events = std::vector<std::string>;

TEST_F(TaskSysTest, RunsByAscendingIdWhateverTheOrderOfAdding) {
  for (uint32_t id : {30u, 5u, 1000u, 7u}) Add(id);
  EXPECT_EQ(Walk(),
            (Events{"init:5", "exec:5", "init:7", "exec:7", "init:30", "exec:30", "init:1000", "exec:1000"}));
  // Init belongs to the first walk alone; the second one brings just the Exec calls.
  EXPECT_EQ(Walk(), (Events{"exec:5", "exec:7", "exec:30", "exec:1000"}));
}

TEST_F(TaskSysTest, HandsEveryTaskTheFrameRecord) {
  t_NTaskFrameInfo seen{};
  Add(3, [&](ProbeTask&, const t_NTaskFrameInfo& info) { seen = info; });
  m_info = {&m_sys, true, false, 4, 2, 50};
  Walk();
  EXPECT_EQ(seen.m_pTaskSys, &m_sys);
  EXPECT_TRUE(seen.m_bForeground);
  EXPECT_FALSE(seen.m_bDraw);
  EXPECT_EQ(seen.m_uStepCount, 4u);
  EXPECT_EQ(seen.m_uStepIndex, 2u);
  EXPECT_EQ(seen.m_uElapsedMs, 50u);
}

TEST_F(TaskSysTest, TaskAddedDuringTheWalkRunsNowWhenBehindTheCurrentOne) {
  bool added = false;
  Add(5, [&](ProbeTask&, const t_NTaskFrameInfo& info) {
    // The action runs in the second walk too, where ids 7 and 3 are already taken.
    if (added) return;
    added = true;
    info.m_pTaskSys->AddTask(7, new ProbeTask, 0);
    // 3 sorts in front of the running task 5, so this walk has already passed its place and it
    // starts in the next one.
    info.m_pTaskSys->AddTask(3, new ProbeTask, 0);
  });
  EXPECT_EQ(Walk(), (Events{"init:5", "exec:5", "init:7", "exec:7"}));
  EXPECT_EQ(Walk(), (Events{"init:3", "exec:3", "exec:5", "exec:7"}));
}

TEST_F(TaskSysTest, RefusesATakenIdOrATaskRegisteredTwice) {
  testsupport::ExpectAssert("Gam_CNTaskList.cpp: p == 0");
  testsupport::ExpectAssert("Gam_CNTaskList.cpp: !pTask->IsRegisted()");
  testsupport::ExpectAssert("Gam_CNTaskList.cpp: tyTaskID != 0");
  testsupport::ExpectAssert("Gam_CNTaskList.cpp: pTask != 0");
  ProbeTask* task = Add(4);
  // Lives on the stack, so it must stay unregistered: the list would otherwise release it by
  // delete. A refused AddTask leaves the task with the caller.
  ProbeTask other;
  EXPECT_EQ(m_sys.AddTask(4, &other, 0), nullptr);
  EXPECT_FALSE(other.IsRegisted());
  // The id 9 is free, but the task is already in the list under 4, and one task can hold one place
  // only.
  EXPECT_EQ(m_sys.AddTask(9, task, 0), nullptr);
  EXPECT_EQ(m_sys.FindTask(9), nullptr);
  EXPECT_EQ(m_sys.AddTask(0, &other, 0), nullptr);
  EXPECT_EQ(m_sys.AddTask(8, nullptr, 0), nullptr);
  EXPECT_EQ(m_sys.GetTaskCount(), 1u);
}

// Which walks a self-killing task is still registered in, and whether it
// runs again, for each kind.
TEST_F(TaskSysTest, SelfKillKindsDecideWhenTheTaskLeaves) {
  struct Case {
    int kind;
    bool foundAfterExec;  // FindTask right after the walk that killed it
  };
  // In its first walk (with its Init) and in a later one.
  for (int killWalk : {1, 3}) {
    for (Case c : {Case{CNTask::KILL_NOW, true}, Case{CNTask::KILL_AFTER_WALK, true},
                   Case{CNTask::KILL_IMMEDIATE, false}}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " in walk " << killWalk);
      CNTaskSys sys;
      // The action looks itself up through the frame record, so the record has to name the local
      // system and not m_sys.
      m_info.m_pTaskSys = &sys;
      bool sawItself = false;
      int walks = 0;
      auto* task = new ProbeTask([&](ProbeTask& self, const t_NTaskFrameInfo& info) {
        // Counts the task's own Exec calls and lets only the one in walk killWalk go on to the
        // kill.
        if (++walks != killWalk) return;
        self.Kill(c.kind);
        // Even KILL_IMMEDIATE must leave the task registered here, because its Exec is still
        // running on the object.
        sawItself = info.m_pTaskSys->FindTask(2) == &self;
      });
      sys.AddTask(2, task, 0);
      sys.AddTask(9, new ProbeTask, 0);
      for (int i = 0; i < killWalk; ++i) sys.Exec(m_info);
      EXPECT_TRUE(sawItself);
      EXPECT_EQ(sys.FindTask(2) != nullptr, c.foundAfterExec);
      g_events.clear();
      sys.Exec(m_info);
      EXPECT_EQ(sys.FindTask(2), nullptr);
      // Never runs again; when still registered it leaves before anything else runs.
      Events expected = c.foundAfterExec ? Events{"term:2", "delete:2", "exec:9"} : Events{"exec:9"};
      EXPECT_EQ(g_events, expected);
    }
  }
}

// Init may kill its own task: Exec never runs, and the kill kind decides when it leaves.
TEST_F(TaskSysTest, ATaskKilledInItsInitNeverRuns) {
  class KilledInInit : public ProbeTask {
   public:
    explicit KilledInInit(int kind) : m_kind(kind) {}
    void Init() override {
      // Notes the init event first, so that the kill shows up behind it.
      ProbeTask::Init();
      Kill(m_kind);
    }

   private:
    int m_kind;
  };
  struct Case {
    int kind;
    Events firstWalk, secondWalk;
  };
  const Case cases[] = {
      {CNTask::KILL_NOW, {"init:2", "init:9", "exec:9"}, {"term:2", "delete:2", "exec:9"}},
      {CNTask::KILL_AFTER_WALK, {"init:2", "init:9", "exec:9"}, {"term:2", "delete:2", "exec:9"}},
      {CNTask::KILL_IMMEDIATE, {"init:2", "term:2", "delete:2", "init:9", "exec:9"}, {"exec:9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CNTaskSys sys;
    sys.AddTask(2, new KilledInInit(c.kind), 0);
    sys.AddTask(9, new ProbeTask, 0);
    g_events.clear();
    sys.Exec(m_info);
    // KILL_IMMEDIATE ends the task before the walk moves on to 9, while the other two kinds leave
    // it registered until the next walk.
    EXPECT_EQ(g_events, c.firstWalk);
    g_events.clear();
    sys.Exec(m_info);
    EXPECT_EQ(g_events, c.secondWalk);
    EXPECT_EQ(sys.FindTask(2), nullptr);
  }
}

TEST_F(TaskSysTest, KillingAnotherTaskDuringTheWalk) {
  struct Case {
    int kind;
    Events walk;
  };
  // Task 2 kills task 6 (ahead of it in the walk).
  const Case cases[] = {
      {CNTask::KILL_NOW, {"exec:2", "term:6", "delete:6", "exec:9"}},
      {CNTask::KILL_IMMEDIATE, {"exec:2", "term:6", "delete:6", "exec:9"}},
      {CNTask::KILL_AFTER_WALK, {"exec:2", "exec:9", "term:6", "delete:6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CNTaskSys sys;
    m_info.m_pTaskSys = &sys;
    // Stays false during the first walk, so that the inits are over and the compared walk holds
    // only what the kill causes.
    bool armed = false;
    bool killed = false;
    sys.AddTask(2, new ProbeTask([&](ProbeTask&, const t_NTaskFrameInfo& info) {
                  if (armed) killed = info.m_pTaskSys->KillTaskID(6, c.kind);
                  armed = false;
                }),
                0);
    sys.AddTask(6, new ProbeTask, 0);
    sys.AddTask(9, new ProbeTask, 0);
    sys.Exec(m_info);  // first walk: Init everywhere
    armed = true;
    g_events.clear();
    sys.Exec(m_info);
    EXPECT_TRUE(killed);
    // Task 6 never runs in this walk. KILL_AFTER_WALK keeps it in the list until task 9 is done;
    // the other two kinds end it before that.
    EXPECT_EQ(g_events, c.walk);
    EXPECT_EQ(sys.FindTask(6), nullptr);
  }
}

TEST_F(TaskSysTest, KillingOutsideTheWalk) {
  ProbeTask* task = Add(4);
  Walk();
  g_events.clear();
  // With no walk in progress the task is ended inside this call, and task must not be used
  // afterwards.
  EXPECT_TRUE(m_sys.KillTask(task, CNTask::KILL_NOW));
  EXPECT_EQ(g_events, (Events{"term:4", "delete:4"}));

  ProbeTask* later = Add(5);
  EXPECT_TRUE(m_sys.KillTask(later, CNTask::KILL_AFTER_WALK));
  // The answer is true, but the first kind stands: the task is still in the list on the next line
  // and leaves in the next walk.
  EXPECT_TRUE(m_sys.KillTask(later, CNTask::KILL_NOW));  // already killed: no change
  EXPECT_EQ(m_sys.FindTask(5), later);
  // Term comes although Init never ran, so a task's Term cannot rely on its Init.
  EXPECT_EQ(Walk(), (Events{"term:5", "delete:5"}));

  EXPECT_FALSE(m_sys.KillTask(nullptr, 0));
  EXPECT_FALSE(m_sys.KillTaskID(0, 0));
  EXPECT_FALSE(m_sys.KillTaskID(77, 0));
}

// Task 3 is being removed when its Term ends task 5, the next in line. The walk must not keep a
// pointer to 5 across that call; it has to go on with 8.
TEST_F(TaskSysTest, TermMayKillTheTaskThatWouldRunNext) {
  struct Killer : ProbeTask {
    void Term() override {
      ProbeTask::Term();
      // The owner is still set during Term; it is cleared only when the task has left the list.
      GetOwner()->KillTaskID(5, 0);
    }
  };
  auto* killer = new Killer;
  m_sys.AddTask(3, killer, 0);
  Add(5);
  Add(8);
  Walk();
  // Kill on the task itself only marks it, even outside a walk. The removal happens in the next
  // walk, unlike KillTask on the system with the same kind.
  killer->Kill(CNTask::KILL_NOW);
  EXPECT_EQ(Walk(), (Events{"term:3", "term:5", "delete:5", "delete:3", "exec:8"}));
}

TEST_F(TaskSysTest, KillTaskRangeStopsBeforeTheUpperBound) {
  for (uint32_t id : {9u, 10u, 15u, 19u, 20u}) Add(id);
  // 0 is not a valid id, so a range with 0 at either end is refused and kills nothing.
  EXPECT_FALSE(m_sys.KillTaskRange(0, 20, 0));
  EXPECT_FALSE(m_sys.KillTaskRange(10, 0, 0));
  // Kills 10, 15 and 19: the lower bound belongs to the range, 20 does not.
  EXPECT_TRUE(m_sys.KillTaskRange(10, 20, 0));
  EXPECT_NE(m_sys.FindTask(9), nullptr);
  EXPECT_EQ(m_sys.FindTask(10), nullptr);
  EXPECT_EQ(m_sys.FindTask(15), nullptr);
  EXPECT_EQ(m_sys.FindTask(19), nullptr);
  EXPECT_NE(m_sys.FindTask(20), nullptr);
}

TEST_F(TaskSysTest, SleepMissesExactlyTheCountedWalks) {
  ProbeTask* task = Add(4);
  Walk();
  EXPECT_TRUE(m_sys.SleepTask(task, 3));
  EXPECT_EQ(Walk(), Events{});
  EXPECT_EQ(Walk(), Events{});
  EXPECT_EQ(Walk(), Events{});
  // The third missed walk uses up the count and wakes the task, which then runs in the fourth
  // without a second Init.
  EXPECT_FALSE(task->IsSleeping());
  EXPECT_EQ(Walk(), Events{"exec:4"});
}

TEST_F(TaskSysTest, SleepOfZeroLastsUntilWoken) {
  testsupport::ExpectAssert("Gam_CNTask.cpp: IsSleeping()");
  ProbeTask* task = Add(4);
  EXPECT_TRUE(m_sys.SleepTaskID(4, 0));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Walk(), Events{});
  EXPECT_TRUE(m_sys.WakeupTaskID(4));
  // The task was put to sleep before its first walk, so its Init has waited until now.
  EXPECT_EQ(Walk(), (Events{"init:4", "exec:4"}));
  EXPECT_FALSE(m_sys.WakeupTask(task));  // awake already
}

TEST_F(TaskSysTest, AddFlagsStartTheTaskAsleep) {
  Add(4, {}, CNTaskSys::ADD_SLEEP);
  // With ADD_SLEEP_ONE as well, the task misses one walk and then wakes by itself; task 4 sleeps
  // until it is woken.
  Add(5, {}, CNTaskSys::ADD_SLEEP | CNTaskSys::ADD_SLEEP_ONE);
  EXPECT_EQ(Walk(), Events{});
  EXPECT_EQ(Walk(), (Events{"init:5", "exec:5"}));
  EXPECT_EQ(Walk(), (Events{"exec:5"}));
}

TEST_F(TaskSysTest, SleepAndWakeRanges) {
  for (uint32_t id : {1u, 2u, 3u}) Add(id);
  // The upper bound is left out here too: 1 and 2 sleep, 3 runs.
  EXPECT_TRUE(m_sys.SleepTaskRange(1, 3, 0));
  EXPECT_EQ(Walk(), (Events{"init:3", "exec:3"}));
  EXPECT_TRUE(m_sys.WakeupTaskRange(2, 3));
  // Only 2 was woken and gets its late Init; 1 still sleeps.
  EXPECT_EQ(Walk(), (Events{"init:2", "exec:2", "exec:3"}));
  EXPECT_FALSE(m_sys.SleepTaskRange(0, 3, 1));
  EXPECT_FALSE(m_sys.WakeupTaskRange(1, 0));
}

TEST_F(TaskSysTest, KilledTasksNeitherSleepNorWake) {
  testsupport::ExpectAssert("Gam_CNTask.cpp: !IsKilled()", 2);
  ProbeTask* task = Add(4);
  // Outside a walk this just sets the mark, so task remains valid for the checks below.
  task->Kill(CNTask::KILL_AFTER_WALK);
  EXPECT_FALSE(m_sys.SleepTask(task, 2));
  EXPECT_FALSE(task->IsSleeping());
  // On the task itself a second kill is refused, whereas KillTask on the system answers true for a
  // task already killed.
  EXPECT_FALSE(task->Kill(CNTask::KILL_NOW));
}

TEST_F(TaskSysTest, FreeTaskIds) {
  for (uint32_t id : {1u, 2u, 3u, 5u}) Add(id);
  // The search goes upwards from the given id and returns the first free one; from 0 it passes 1,
  // 2 and 3 to reach 4.
  EXPECT_EQ(m_sys.GetFreeTaskID(0), 4u);
  EXPECT_EQ(m_sys.GetFreeTaskID(2), 4u);
  EXPECT_EQ(m_sys.GetFreeTaskID(5), 6u);
  EXPECT_EQ(m_sys.GetFreeTaskID(6), 6u);
  Add(0xFFFFFFFF);
  // Nothing lies above the highest id and the search does not start over at 1, so 0 stands for no
  // free id, although 4 is free.
  EXPECT_EQ(m_sys.GetFreeTaskID(0xFFFFFFFF), 0u);
}

TEST_F(TaskSysTest, MessagesGoToOneTaskOrToAll) {
  Add(2);
  Add(8);
  g_events.clear();
  EXPECT_EQ(m_sys.SendTaskMessage(8, 40, 0, 0), 0u);
  // Id 0 addresses every task, in id order. The result is 0 in each case, so the 7 from OnMessage
  // is not handed back.
  EXPECT_EQ(m_sys.SendTaskMessage(0, 41, 0, 0), 0u);
  EXPECT_EQ(m_sys.SendTaskMessage(99, 42, 0, 0), 0u);
  EXPECT_EQ(g_events, (Events{"msg40:8", "msg41:2", "msg41:8"}));
}

TEST_F(TaskSysTest, ListCannotBeWalkedOrClearedFromInsideATask) {
  testsupport::ExpectAssert("Gam_CNTaskList.cpp: m_pNowExecTask == 0", 2);
  // Both calls come while the list is being walked and are refused. Clearing would free the
  // running task, and a nested walk would call this action again without end.
  Add(2, [](ProbeTask&, const t_NTaskFrameInfo& info) {
    info.m_pTaskSys->KillAllTasks();
    info.m_pTaskSys->Exec(info);
  });
  Add(3);
  EXPECT_EQ(Walk(), (Events{"init:2", "exec:2", "init:3", "exec:3"}));
  EXPECT_EQ(m_sys.GetTaskCount(), 2u);
}

TEST_F(TaskSysTest, KillAllTasksTermsAndReleasesInOrder) {
  Add(9);
  Add(4);
  g_events.clear();
  m_sys.KillAllTasks();
  // Each task is ended and released before the next one is touched, in id order and not in the
  // order of adding.
  EXPECT_EQ(g_events, (Events{"term:4", "delete:4", "term:9", "delete:9"}));
  EXPECT_EQ(m_sys.GetTaskCount(), 0u);
}

TEST_F(TaskSysTest, ATaskOwnedElsewhereIsReleasedNotDeleted) {
  struct Kept : ProbeTask {
    // Replaces the default, which deletes the task; an object on the stack may only be counted
    // here.
    void Release() override { ++releases; }
    int releases = 0;
  };
  Kept kept;
  m_sys.AddTask(3, &kept, 0);
  // kept goes out of scope before m_sys is destroyed, so it has to leave the list within the test
  // body.
  m_sys.KillAllTasks();
  EXPECT_EQ(kept.releases, 1);
  EXPECT_FALSE(kept.IsRegisted());
  EXPECT_EQ(kept.GetOwner(), nullptr);
}

// Mode switching through the controller.

std::vector<std::string> g_modeCalls;
void EnterA(CNTaskSys*) {
  g_modeCalls.push_back("enterA");
}
void LeaveA(CNTaskSys*) {
  g_modeCalls.push_back("leaveA");
}
void EnterB(CNTaskSys*) {
  g_modeCalls.push_back("enterB");
}
void LeaveB(CNTaskSys*) {
  g_modeCalls.push_back("leaveB");
}
void Transition(CNTaskSys*) {
  g_modeCalls.push_back("transition");
}

class ModeTest : public TaskSysTest {
 protected:
  void SetUp() override {
    // The base SetUp goes first, as it sets the assert options and clears the event list.
    TaskSysTest::SetUp();
    g_modeCalls.clear();
    m_ctrl = new CNTaskCtrl;
    ASSERT_TRUE(m_sys.SetTaskCtrl(1, m_ctrl));
  }
  // Registered in m_sys under id 1; once the controller is killed or shut down this pointer must
  // not be used.
  CNTaskCtrl* m_ctrl = nullptr;
};

TEST_F(ModeTest, SwitchCallsLeaveThenEnterExactlyOnce) {
  ASSERT_TRUE(m_sys.RequestMode(1, EnterA, LeaveA, nullptr, false));
  // RequestMode only stores the request; the callbacks run when the controller gets its turn in a
  // walk.
  EXPECT_TRUE(m_ctrl->IsRequestPending());
  Walk();
  EXPECT_EQ(m_ctrl->GetMode(), 1u);
  ASSERT_TRUE(m_sys.RequestMode(2, EnterB, LeaveB, nullptr, false));
  for (int i = 0; i < 3; ++i) Walk();
  // leaveA was handed over with the first request and is kept until the second one replaces the
  // mode. The two further walks add nothing, because the controller goes to sleep after the
  // switch.
  EXPECT_EQ(g_modeCalls, (Events{"enterA", "leaveA", "enterB"}));
  EXPECT_EQ(m_ctrl->GetMode(), 2u);
  EXPECT_FALSE(m_ctrl->IsRequestPending());
  EXPECT_TRUE(m_ctrl->IsSleeping());
}

TEST_F(ModeTest, DeferredSwitchWaitsForTheGo) {
  ASSERT_TRUE(m_sys.RequestMode(1, EnterA, LeaveA, nullptr, false));
  Walk();
  g_modeCalls.clear();
  ASSERT_TRUE(m_sys.RequestMode(2, EnterB, LeaveB, Transition, true));
  // The transition callback runs inside RequestMode, long before the switch itself.
  EXPECT_EQ(g_modeCalls, Events{"transition"});
  // The last argument true holds the switch back, so however many walks pass, mode 1 stays until
  // SetGo.
  for (int i = 0; i < 5; ++i) Walk();
  EXPECT_EQ(m_ctrl->GetMode(), 1u);
  m_ctrl->SetGo();
  Walk();
  EXPECT_EQ(g_modeCalls, (Events{"transition", "leaveA", "enterB"}));
  EXPECT_EQ(m_ctrl->GetMode(), 2u);
}

TEST_F(ModeTest, SecondRequestWhilePendingIsRefused) {
  testsupport::ExpectAssert("Gam_CNTaskCtrl.cpp: 0");
  // Deferred, so that the request is still pending when the second one comes.
  ASSERT_TRUE(m_sys.RequestMode(1, EnterA, LeaveA, nullptr, true));
  EXPECT_FALSE(m_sys.RequestMode(2, EnterB, LeaveB, nullptr, false));
  m_ctrl->SetGo();
  Walk();
  // The refused request leaves no trace: the first one is carried out with its own callback and
  // mode number.
  EXPECT_EQ(g_modeCalls, Events{"enterA"});
  EXPECT_EQ(m_ctrl->GetMode(), 1u);
}

TEST_F(ModeTest, ShutdownLeavesTheCurrentModeAndForgetsTheController) {
  testsupport::ExpectAssert("Gam_CNTaskSys.cpp: GetTaskCtrl() != 0");
  ASSERT_TRUE(m_sys.RequestMode(1, EnterA, LeaveA, nullptr, false));
  Walk();
  m_sys.Shutdown();
  // Shutdown calls the leave callback itself, without waiting for another walk.
  EXPECT_EQ(g_modeCalls, (Events{"enterA", "leaveA"}));
  EXPECT_EQ(m_sys.GetTaskCtrl(), nullptr);
  EXPECT_FALSE(m_sys.RequestMode(2, EnterB, LeaveB, nullptr, false));
}

TEST_F(ModeTest, KillingTheControllerAnyWayForgetsIt) {
  testsupport::ExpectAssert("Gam_CNTaskSys.cpp: GetTaskCtrl() != 0");
  // Goes through the ordinary kill and not through Shutdown; the system must still drop its
  // controller pointer, or RequestMode would use a released object.
  EXPECT_TRUE(m_sys.KillTaskID(1, CNTask::KILL_NOW));
  EXPECT_EQ(m_sys.GetTaskCtrl(), nullptr);
  EXPECT_FALSE(m_sys.RequestMode(2, EnterB, LeaveB, nullptr, false));
}

TEST_F(ModeTest, SecondControllerOrTakenIdIsRefused) {
  testsupport::ExpectAssert("Gam_CNTaskSys.cpp: m_pTaskCtrl == 0");
  testsupport::ExpectAssert("Gam_CNTaskList.cpp: p == 0");
  CNTaskCtrl other;
  EXPECT_FALSE(m_sys.SetTaskCtrl(2, &other));
  EXPECT_FALSE(m_sys.SetTaskCtrl(2, nullptr));
  CNTaskSys fresh;
  fresh.AddTask(1, new ProbeTask, 0);
  EXPECT_FALSE(fresh.SetTaskCtrl(1, &other));
  // The id is taken, so adding the controller fails, and the system must not remember one that is
  // not in its list.
  EXPECT_EQ(fresh.GetTaskCtrl(), nullptr);
  EXPECT_FALSE(other.IsRegisted());
}

TEST_F(ModeTest, DestroyingTheTaskSystemLeavesTheMode) {
  // On the heap, so that the destructor runs before the calls are compared.
  auto* sys = new CNTaskSys;
  ASSERT_TRUE(sys->SetTaskCtrl(1, new CNTaskCtrl));
  ASSERT_TRUE(sys->RequestMode(1, EnterA, LeaveA, nullptr, false));
  sys->Exec({sys, true, true, 1, 0, 16});
  delete sys;
  EXPECT_EQ(g_modeCalls, (Events{"enterA", "leaveA"}));
}

}  // namespace
