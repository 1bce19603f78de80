/*
 * Runs Win32 threads as detached std::threads and controls them through handles. StartThread
 * shares one ThreadObject between the handle and the running thread, which adopts its state,
 * passes a suspension point, calls the start function and then marks the object as ended, so waits
 * on the handle finish. Suspending and terminating only change that shared state under
 * SyncMutex(); the target acts on it when it next reaches PauseWhileSuspended.
 */
#include "KernelObject.h"

#include <win32/crt.h>
#include <win32/kernel.h>

#include <layer/clock.h>

#include <system_error>
#include <thread>

namespace kernel {
namespace {

class ThreadObject : public Waitable {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> state) : m_state(std::move(state)) {}

  bool IsSignalled(const ThreadState*) const override { return m_ended; }
  // Taking the signal uses nothing up: an ended thread stays signalled for every later wait.
  bool Acquire(ThreadState*) override { return false; }

  ThreadState* State() const { return m_state.get(); }
  const std::shared_ptr<ThreadState>& SharedState() const { return m_state; }
  // Under the lock: the first end wins (a termination before the function returns).
  void End(DWORD exitCode) {
    if (m_ended) return;
    m_ended = true;
    m_exitCode = exitCode;
  }
  DWORD ExitCode() const { return m_ended ? m_exitCode : STILL_ACTIVE; }
  int m_priority = THREAD_PRIORITY_NORMAL;

 private:
  std::shared_ptr<ThreadState> m_state;
  bool m_ended = false;
  DWORD m_exitCode = 0;
};

template <typename Start>
HANDLE StartThread(Start start, void* parameter, DWORD creationFlags, DWORD* threadId) {
  auto object = std::make_shared<ThreadObject>(MakeThreadState());
  // Set before the thread exists, so no lock is needed and the new thread cannot slip past its
  // first suspension point.
  if (creationFlags & CREATE_SUSPENDED) object->State()->suspendCount = 1;
  try {
    // The lambda holds its own reference, so closing the handle does not destroy the object under
    // a running thread.
    std::thread([object, start, parameter] {
      // Must come first, so that GetCurrentThreadId inside the thread gives the id reported to the
      // creator.
      AdoptThread(object->SharedState());
      SuspensionPoint();
      DWORD exitCode = static_cast<DWORD>(start(parameter));
      // The mutexes and the end change under one lock, so no waiter can see one without the other.
      std::lock_guard guard(SyncMutex());
      AbandonMutexes(object->State());
      object->End(exitCode);
      SyncChanged().notify_all();
    }).detach();
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = object->State()->id;
  return AddHandle(object);
}

// Applies a change to a thread's suspend count under the lock; the previous count.
template <typename Change>
DWORD ChangeSuspendCount(HANDLE thread, Change change) {
  std::shared_ptr<ThreadObject> object = FindObject<ThreadObject>(thread);
  if (!object) return 0xFFFFFFFF;
  std::unique_lock lock(SyncMutex());
  ThreadState* state = object->State();
  // Read before the change: suspending a running thread twice returns 0 and then 1, and two
  // resumes return 2 and then 1.
  DWORD previous = state->suspendCount;
  change(state->suspendCount);
  SyncChanged().notify_all();
  // A thread that suspends itself stops here, inside the call, until another thread resumes it.
  if (state == CurrentThread()) PauseWhileSuspended(lock, state);
  return previous;
}

}  // namespace
}  // namespace kernel

using namespace kernel;

// The security attributes and stack size are ignored.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return StartThread(start, parameter, creationFlags, threadId);
}

uintptr_t _beginthreadex(void*, unsigned, unsigned(WINAPI* start)(void*), void* argument, unsigned initFlag,
                         unsigned* threadId) {
  if (start == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The id goes through a local, so the caller's variable is left alone when the thread cannot
  // start.
  DWORD id = 0;
  HANDLE handle = StartThread(start, argument, initFlag, &id);
  if (threadId != nullptr && handle != nullptr) *threadId = id;
  return reinterpret_cast<uintptr_t>(handle);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  std::shared_ptr<ThreadObject> object = FindObject<ThreadObject>(thread);
  if (!object) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(SyncMutex());
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD SuspendThread(HANDLE thread) {
  return ChangeSuspendCount(thread, [](DWORD& count) { ++count; });
}

DWORD ResumeThread(HANDLE thread) {
  return ChangeSuspendCount(thread, [](DWORD& count) {
    // Keeps the unsigned count from wrapping below 0; resuming a thread that is not suspended
    // returns 0.
    if (count > 0) --count;
  });
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  std::shared_ptr<ThreadObject> object = FindObject<ThreadObject>(thread);
  if (!object) return FALSE;
  std::unique_lock lock(SyncMutex());
  // The target is not stopped at once: it parks for good at its next suspension check, while the
  // handle is already signalled with this exit code. If its function returns first, End keeps the
  // code set here.
  object->State()->terminated = true;
  AbandonMutexes(object->State());
  object->End(exitCode);
  SyncChanged().notify_all();
  // A thread that terminates itself does not return from this call.
  if (object->State() == CurrentThread()) PauseWhileSuspended(lock, object->State());
  return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  std::shared_ptr<ThreadObject> object = FindObject<ThreadObject>(thread);
  if (!object) return FALSE;
  std::lock_guard guard(SyncMutex());
  // The value is only stored for GetThreadPriority; the scheduler is not told.
  object->m_priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  std::shared_ptr<ThreadObject> object = FindObject<ThreadObject>(thread);
  if (!object) return 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
  std::lock_guard guard(SyncMutex());
  return object->m_priority;
}

DWORD GetCurrentThreadId() {
  return CurrentThread()->id;
}
