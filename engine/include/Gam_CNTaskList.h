// Tasks kept in ascending ID order and walked once per step. Tasks may add,
// kill, put to sleep and wake tasks (themselves included) while the walk runs.
#pragma once

#include "Gam_CNTask.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qvk {

class CNTaskList {
 public:
  // Add flags.
  static constexpr uint32_t ADD_SLEEP = 1;      // start asleep, until woken
  static constexpr uint32_t ADD_SLEEP_ONE = 2;  // with ADD_SLEEP: asleep for one walk only

  CNTaskList() = default;
  CNTaskList(const CNTaskList&) = delete;
  CNTaskList& operator=(const CNTaskList&) = delete;

  // Takes every task out.
  virtual ~CNTaskList();
  // One walk: Init where due, Exec for every awake task, removals of killed tasks.
  virtual void Exec(const t_NTaskFrameInfo& info);
  // Registers the task under the ID; null when the ID is taken or the task is registered.
  virtual CNTask* AddTask(uint32_t tyTaskID, CNTask* pTask, uint32_t addFlags);
  virtual bool KillTaskID(uint32_t tyTaskID, int kind);
  // Takes another task out at once (kinds 0 and 2); flags the running task or kind 1.
  virtual bool KillTask(CNTask* pTask, int kind);
  // The tasks with from <= ID < to.
  virtual bool KillTaskRange(uint32_t from, uint32_t to, int kind);
  virtual bool SleepTaskID(uint32_t tyTaskID, int32_t count);
  virtual bool SleepTask(CNTask* pTask, int32_t count);
  virtual bool SleepTaskRange(uint32_t from, uint32_t to, int32_t count);
  virtual bool WakeupTaskID(uint32_t tyTaskID);
  virtual bool WakeupTask(CNTask* pTask);
  virtual bool WakeupTaskRange(uint32_t from, uint32_t to);
  virtual CNTask* FindTask(uint32_t tyTaskID);
  // The smallest free ID at or above start (1 for 0); 0 when none is left.
  virtual uint32_t GetFreeTaskID(uint32_t start);
  // OnMessage of the task with the ID, or of every task for ID 0; returns 0.
  virtual uint32_t SendTaskMessage(uint32_t tyTaskID, uint32_t message, uintptr_t p1, uintptr_t p2);
  // Term and Release of every task; refused while a task runs.
  virtual void KillAllTasks();

  // The task whose Init or Exec is running, else null.
  CNTask* GetNowExecTask() const { return m_pNowExecTask; }
  size_t GetTaskCount() const { return m_Tasks.size(); }

 private:
  // Sorted by ID: the walk every frame reads it in order from one block.
  using TaskMap = std::vector<std::pair<uint32_t, CNTask*>>;

  // The index of the first task whose ID is at least / above id.
  size_t LowerBound(uint32_t id) const;
  size_t UpperBound(uint32_t id) const;
  // The task with the ID, or null.
  CNTask* Lookup(uint32_t tyTaskID) const;
  // Term, out of the list, Release.
  void TakeOut(CNTask* pTask);
  // Runs Exec of a started, awake task and settles a kill request it made.
  inline void RunTask(CNTask* pTask, const t_NTaskFrameInfo& info);
  // The walk's step for a task killed, asleep or not yet started.
  void WalkUnusual(CNTask* pTask, const t_NTaskFrameInfo& info);
  // A killed task that ran: out at once for an immediate kill, else after the walk.
  void SettleOwnKill(CNTask* pTask);
  void TakeOutKilled();
  // Calls fn for every task with first <= ID <= last in ID order; a change of
  // the list inside fn is allowed (the walk resumes behind the current ID).
  template <class Fn>
  void ForEachTask(uint32_t first, uint32_t last, Fn fn);
  // fn for every task with from <= ID < to; false when either bound is 0.
  template <class Fn>
  bool ForRange(uint32_t from, uint32_t to, Fn fn);

  TaskMap m_Tasks;
  uint64_t m_uChangeCount = 0;  // bumped by every insertion and removal
  CNTask* m_pNowExecTask = nullptr;
  bool m_bPendingRemoval = false;
  std::vector<uint32_t> m_AfterWalk;  // IDs met with kill kind 1 in the current walk
};

}  // namespace qvk
