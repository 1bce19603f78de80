// A task: one unit of per-step work kept in a task list by its ID. The list
// runs Init once, then Exec every step until the task is killed, and then
// Term and Release.
#pragma once

#include <cstdint>

namespace qvk {

class CNTaskList;
class CNTaskSys;

// What every Exec of one step receives.
struct t_NTaskFrameInfo {
  CNTaskSys* m_pTaskSys;  // the task system running the task
  bool m_bForeground;     // the process is the foreground process
  bool m_bDraw;           // foreground and last step of the frame: draw now
  uint32_t m_uStepCount;  // steps run in this frame
  uint32_t m_uStepIndex;  // this step's index in the frame
  uint32_t m_uElapsedMs;  // frame time; 0 in a step that does not advance the clock
};

class CNTask {
 public:
  // State flags.
  static constexpr uint32_t FLAG_REGISTED = 1;
  static constexpr uint32_t FLAG_INITED = 2;
  static constexpr uint32_t FLAG_KILL_NOW = 4;
  static constexpr uint32_t FLAG_KILL_AFTER_WALK = 8;
  static constexpr uint32_t FLAG_KILL_IMMEDIATE = 16;
  static constexpr uint32_t FLAG_SLEEP = 32;
  static constexpr uint32_t FLAG_KILLED = FLAG_KILL_NOW | FLAG_KILL_AFTER_WALK | FLAG_KILL_IMMEDIATE;

  // Kill kinds.
  static constexpr int KILL_NOW = 0;         // others at once; the running task before the next walk
  static constexpr int KILL_AFTER_WALK = 1;  // at the end of the walk that meets it
  static constexpr int KILL_IMMEDIATE = 2;   // others at once; the running task when its call returns

  CNTask() = default;
  CNTask(const CNTask&) = delete;
  CNTask& operator=(const CNTask&) = delete;

  virtual ~CNTask() = default;
  // Runs once, in the first walk that reaches the task.
  virtual void Init() {}
  // Runs when the task is taken out of its list.
  virtual void Term() {}
  // Runs once per step.
  virtual void Exec(const t_NTaskFrameInfo& info) = 0;
  // Passes a message on to OnMessage.
  virtual uint32_t Message(CNTask* pSender, uint32_t message, uintptr_t p1, uintptr_t p2);
  virtual uint32_t OnMessage(CNTask* pSender, uint32_t message, uintptr_t p1, uintptr_t p2);
  // Called by the list after Term; a task owned elsewhere overrides it.
  virtual void Release() { delete this; }

  // Flags the task for removal; false when it was killed already.
  bool Kill(int kind);
  // Puts the task to sleep for count walks (0 or less: until woken).
  bool Sleep(int32_t count);
  // Ends a sleep; false when the task does not sleep or is killed.
  bool Wakeup();

  bool IsRegisted() const { return (m_uFlags & FLAG_REGISTED) != 0; }
  bool IsInited() const { return (m_uFlags & FLAG_INITED) != 0; }
  bool IsKilled() const { return (m_uFlags & FLAG_KILLED) != 0; }
  bool IsSleeping() const { return (m_uFlags & FLAG_SLEEP) != 0; }
  uint32_t GetFlags() const { return m_uFlags; }
  uint32_t GetTaskID() const { return m_tyTaskID; }
  int32_t GetSleepCount() const { return m_nSleepCount; }
  CNTaskList* GetOwner() const { return m_pOwner; }

 private:
  friend class CNTaskList;

  uint32_t m_tyTaskID = 0;
  uint32_t m_uFlags = 0;
  int32_t m_nSleepCount = 0;
  CNTaskList* m_pOwner = nullptr;
};

}  // namespace qvk
