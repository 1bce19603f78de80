/*
 * Keeps tasks sorted by ID and runs them in that order. Exec first removes tasks whose kill was
 * put off, then walks the list: started, awake tasks run directly, and the others go to
 * WalkUnusual to be removed, counted down or initialised. Adding or removing a task raises
 * m_uChangeCount, which tells a running walk that its index may be stale. TakeOut is the single
 * place where a task leaves the list.
 */
#include "Gam_CNTaskList.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <limits>

namespace qvk {

namespace {
constexpr uint32_t kLastTaskID = std::numeric_limits<uint32_t>::max();
}

// Binary search for the first entry whose ID is not below id. It depends on the sorted order,
// which AddTask keeps by inserting at this position.
size_t CNTaskList::LowerBound(uint32_t id) const {
  return static_cast<size_t>(
      std::partition_point(m_Tasks.begin(), m_Tasks.end(), [id](const auto& e) { return e.first < id; }) -
      m_Tasks.begin());
}

size_t CNTaskList::UpperBound(uint32_t id) const {
  // For the last ID, id + 1 would wrap to 0 and send a walk back to the start.
  return id == kLastTaskID ? m_Tasks.size() : LowerBound(id + 1);
}

// Visits the IDs from first to last, both included, and lets fn change the list. With tasks 1, 5
// and 9, if 5 removes itself, 9 moves to index 1; a plain step would skip it, but UpperBound(5)
// gives 1 and finds it.
template <class Fn>
void CNTaskList::ForEachTask(uint32_t first, uint32_t last, Fn fn) {
  size_t at = LowerBound(first);
  while (at < m_Tasks.size()) {
    // Copies the pair, because fn may erase or move the entry.
    const auto [id, pTask] = m_Tasks[at];
    if (id > last) break;
    const uint64_t changes = m_uChangeCount;
    fn(pTask);
    // The next entry is taken after the call: unchanged list, plain step;
    // otherwise look the successor up again by ID.
    if (changes == m_uChangeCount)
      ++at;
    else if (id == kLastTaskID)
      break;
    else
      at = UpperBound(id);
  }
}

CNTaskList::~CNTaskList() {
  KillAllTasks();
}

void CNTaskList::TakeOut(CNTask* pTask) {
  // Term runs while the task is still listed and may remove others, so the position is looked up
  // afterwards.
  pTask->Term();
  const size_t at = LowerBound(pTask->m_tyTaskID);
  if (at < m_Tasks.size() && m_Tasks[at].first == pTask->m_tyTaskID) m_Tasks.erase(m_Tasks.begin() + at);
  ++m_uChangeCount;
  pTask->m_uFlags &= ~CNTask::FLAG_REGISTED;
  pTask->m_pOwner = nullptr;
  // Comes last: the task must not be touched once the list has given it up.
  pTask->Release();
}

void CNTaskList::TakeOutKilled() {
  ForEachTask(1, kLastTaskID, [this](CNTask* pTask) {
    if (pTask->IsKilled()) TakeOut(pTask);
  });
  m_bPendingRemoval = false;
}

// Handles a task killed during its own Init or Exec. KILL_IMMEDIATE takes it out now; the other
// kinds leave it listed until TakeOutKilled at the start of the next Exec.
void CNTaskList::SettleOwnKill(CNTask* pTask) {
  if (pTask->m_uFlags & CNTask::FLAG_KILL_IMMEDIATE)
    TakeOut(pTask);
  else
    m_bPendingRemoval = true;
}

// Inlined into the walk, which runs it for every awake task every step.
[[gnu::always_inline]] inline void CNTaskList::RunTask(CNTask* pTask, const t_NTaskFrameInfo& info) {
  pTask->Exec(info);
  if (pTask->m_uFlags & CNTask::FLAG_KILLED) SettleOwnKill(pTask);
}

void CNTaskList::WalkUnusual(CNTask* pTask, const t_NTaskFrameInfo& info) {
  const uint32_t flags = pTask->m_uFlags;
  // Kill flags are tested before sleep, so a sleeping task can still be removed.
  if (flags & (CNTask::FLAG_KILL_NOW | CNTask::FLAG_KILL_IMMEDIATE)) {
    TakeOut(pTask);
  } else if (flags & CNTask::FLAG_KILL_AFTER_WALK) {
    m_AfterWalk.push_back(pTask->m_tyTaskID);
  } else if (flags & CNTask::FLAG_SLEEP) {
    // A count of 3 wakes the task on the third walk, and it runs again from the fourth.
    if (pTask->m_nSleepCount > 0 && --pTask->m_nSleepCount == 0) pTask->Wakeup();
  } else {
    // First run of the task, in the same walk as Init unless Init kills it. A task added asleep
    // gets here only after waking.
    pTask->Init();
    pTask->m_uFlags |= CNTask::FLAG_INITED;
    if (pTask->IsKilled())
      SettleOwnKill(pTask);
    else
      RunTask(pTask, info);
  }
}

void CNTaskList::Exec(const t_NTaskFrameInfo& info) {
  // Refuses a nested walk, as when a task calls Exec on its own list.
  if (m_pNowExecTask != nullptr) {
    NASSERT(m_pNowExecTask == 0);
    return;
  }
  if (m_bPendingRemoval) TakeOutKilled();
  m_AfterWalk.clear();

  // One test of the flags finds the usual task: started, awake and alive.
  constexpr uint32_t kState = CNTask::FLAG_KILLED | CNTask::FLAG_SLEEP | CNTask::FLAG_INITED;
  ForEachTask(1, kLastTaskID, [&](CNTask* pTask) {
    m_pNowExecTask = pTask;
    if ((pTask->m_uFlags & kState) == CNTask::FLAG_INITED)
      RunTask(pTask, info);
    else
      WalkUnusual(pTask, info);
  });
  m_pNowExecTask = nullptr;

  // Looked up again by ID: a Term run here may take other tasks down.
  for (uint32_t id : m_AfterWalk) {
    CNTask* pTask = Lookup(id);
    // The flag is tested again because the ID may by now belong to a newly added task, which must
    // stay.
    if (pTask && (pTask->m_uFlags & CNTask::FLAG_KILL_AFTER_WALK)) TakeOut(pTask);
  }
  m_AfterWalk.clear();
}

CNTask* CNTaskList::AddTask(uint32_t tyTaskID, CNTask* pTask, uint32_t addFlags) {
  NASSERT(pTask != 0);
  NASSERT(tyTaskID != 0);
  if (pTask == nullptr || tyTaskID == 0) return nullptr;
  CNTask* p = FindTask(tyTaskID);
  if (p != nullptr) {
    NASSERT(p == 0);
    return nullptr;
  }
  if (pTask->IsRegisted()) {
    NASSERT(!pTask->IsRegisted());
    return nullptr;
  }
  // A plain assignment, so old kill and init flags are dropped and a task that was taken out
  // earlier goes through Init again.
  pTask->m_uFlags = CNTask::FLAG_REGISTED;
  pTask->m_nSleepCount = 0;
  pTask->m_tyTaskID = tyTaskID;
  pTask->m_pOwner = this;
  // Has to follow the resets above, which would wipe the sleep flag and count.
  if (addFlags & ADD_SLEEP) pTask->Sleep((addFlags & ADD_SLEEP_ONE) ? 1 : 0);
  m_Tasks.emplace(m_Tasks.begin() + LowerBound(tyTaskID), tyTaskID, pTask);
  ++m_uChangeCount;
  return pTask;
}

CNTask* CNTaskList::Lookup(uint32_t tyTaskID) const {
  const size_t at = LowerBound(tyTaskID);
  return at < m_Tasks.size() && m_Tasks[at].first == tyTaskID ? m_Tasks[at].second : nullptr;
}

CNTask* CNTaskList::FindTask(uint32_t tyTaskID) {
  NASSERT(tyTaskID != 0);
  return Lookup(tyTaskID);
}

// Returns true for a task already killed and leaves its kind as it was. A KILL_AFTER_WALK or a
// kill of the running task just sets a flag, since RunTask still reads the task after its Exec.
// Other listed tasks are taken out at once.
bool CNTaskList::KillTask(CNTask* pTask, int kind) {
  if (pTask == nullptr) return false;
  if (pTask->IsKilled()) return true;
  if (kind == CNTask::KILL_AFTER_WALK || pTask == m_pNowExecTask) return pTask->Kill(kind);
  // A task that this list does not hold is flagged but not taken out.
  if (Lookup(pTask->m_tyTaskID) != pTask) {
    NASSERT(0);
    return pTask->Kill(kind);
  }
  TakeOut(pTask);
  return true;
}

bool CNTaskList::KillTaskID(uint32_t tyTaskID, int kind) {
  return tyTaskID != 0 && KillTask(FindTask(tyTaskID), kind);
}

template <class Fn>
bool CNTaskList::ForRange(uint32_t from, uint32_t to, Fn fn) {
  // The range excludes its end: 10 to 20 visits IDs 10 to 19. An end of 0 is refused because to -
  // 1 would wrap. True does not mean that a task was found.
  if (from == 0 || to == 0) return false;
  ForEachTask(from, to - 1, fn);
  return true;
}

bool CNTaskList::KillTaskRange(uint32_t from, uint32_t to, int kind) {
  return ForRange(from, to, [&](CNTask* pTask) { KillTask(pTask, kind); });
}

bool CNTaskList::SleepTask(CNTask* pTask, int32_t count) {
  return pTask != nullptr && pTask->Sleep(count);
}

bool CNTaskList::SleepTaskID(uint32_t tyTaskID, int32_t count) {
  return tyTaskID != 0 && SleepTask(FindTask(tyTaskID), count);
}

bool CNTaskList::SleepTaskRange(uint32_t from, uint32_t to, int32_t count) {
  return ForRange(from, to, [&](CNTask* pTask) { SleepTask(pTask, count); });
}

bool CNTaskList::WakeupTask(CNTask* pTask) {
  return pTask != nullptr && pTask->Wakeup();
}

bool CNTaskList::WakeupTaskID(uint32_t tyTaskID) {
  return tyTaskID != 0 && WakeupTask(FindTask(tyTaskID));
}

bool CNTaskList::WakeupTaskRange(uint32_t from, uint32_t to) {
  return ForRange(from, to, [&](CNTask* pTask) { WakeupTask(pTask); });
}

// Walks up from start until an ID has no entry: with 5, 6 and 8 in use, start 5 gives 7. Nothing
// is reserved until AddTask.
uint32_t CNTaskList::GetFreeTaskID(uint32_t start) {
  uint32_t id = (start == 0) ? 1 : start;
  for (size_t at = LowerBound(id); at < m_Tasks.size() && m_Tasks[at].first == id; ++at) ++id;
  return id;
}

uint32_t CNTaskList::SendTaskMessage(uint32_t tyTaskID, uint32_t message, uintptr_t p1, uintptr_t p2) {
  // ID 0 sends to all tasks in ID order. Replies are dropped in both cases, and the result is 0.
  if (tyTaskID == 0) {
    ForEachTask(1, kLastTaskID, [&](CNTask* pTask) { pTask->OnMessage(nullptr, message, p1, p2); });
  } else if (CNTask* pTask = FindTask(tyTaskID)) {
    pTask->OnMessage(nullptr, message, p1, p2);
  }
  return 0;
}

// Takes the front task anew each time, since one Term may remove further tasks. Refused during a
// walk.
void CNTaskList::KillAllTasks() {
  if (m_pNowExecTask != nullptr) {
    NASSERT(m_pNowExecTask == 0);
    return;
  }
  while (!m_Tasks.empty()) TakeOut(m_Tasks.front().second);
  m_bPendingRemoval = false;
}

}  // namespace qvk
