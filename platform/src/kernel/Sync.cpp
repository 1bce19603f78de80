/*
 * Implements events, mutex ownership and the Win32 wait calls on one process-wide lock and one
 * condition variable. A change that can end a wait is made under SyncMutex() and followed by
 * notify_all on SyncChanged(); the waiters then wake, test their own objects with IsSignalled and
 * take them with Acquire before the lock is given up again. Each thread's state sits in a
 * thread_local slot, filled on first use or by AdoptThread, and its address serves as the owner of
 * a mutex. Suspended and terminated threads park on the same condition variable.
 */
#include "KernelObject.h"
#include "MutexObject.h"

#include <win32/kernel.h>

#include <layer/clock.h>

#include <atomic>
#include <chrono>
#include <optional>

namespace kernel {
namespace {

// Holds a thread's state for its lifetime and marks its mutexes abandoned when it ends.
struct ThreadSlot {
  std::shared_ptr<ThreadState> state;
  // Runs when the thread exits. A thread that never asked for its state has none and leaves at
  // once.
  ~ThreadSlot() {
    if (!state) return;
    std::lock_guard guard(SyncMutex());
    AbandonMutexes(state.get());
    SyncChanged().notify_all();
  }
};

thread_local ThreadSlot t_thread;
std::atomic<DWORD> g_nextThreadId{1};

std::shared_ptr<ThreadState> NewThreadState() {
  auto state = std::make_shared<ThreadState>();
  state->id = g_nextThreadId.fetch_add(1);
  return state;
}

class EventObject : public Waitable {
 public:
  EventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}
  bool IsSignalled(const ThreadState*) const override { return m_signalled; }
  // The result tells whether the object was abandoned, which an event cannot be. An auto-reset
  // event loses its signal here, under the lock, so one SetEvent lets a single wait through; a
  // manual-reset event stays signalled.
  bool Acquire(ThreadState*) override {
    if (!m_manualReset) m_signalled = false;
    return false;
  }
  void Set(bool signalled) { m_signalled = signalled; }

 private:
  bool m_manualReset;
  bool m_signalled;
};

bool ChangeEvent(HANDLE handle, bool signalled) {
  std::shared_ptr<EventObject> event = FindObject<EventObject>(handle);
  if (!event) return false;
  std::lock_guard guard(SyncMutex());
  event->Set(signalled);
  // A reset wakes the waiters too; they test again and go back to waiting.
  SyncChanged().notify_all();
  return true;
}

// Under the lock: the index whose signal ends the wait now, with its
// abandoned flag; nothing when the wait goes on.
std::optional<DWORD> TakeSignals(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll,
                                 ThreadState* self) {
  // All objects are tested before the first one is taken. Otherwise a wait for two objects could
  // use up one event's signal and then go on waiting for the other.
  if (waitAll) {
    for (const auto& object : objects) {
      if (!object->IsSignalled(self)) return std::nullopt;
    }
    bool abandoned = false;
    for (const auto& object : objects) abandoned |= object->Acquire(self);
    return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
  }
  // The lowest signalled index wins and only that object is taken. With objects 1 and 2 signalled
  // the result is WAIT_OBJECT_0 + 1, and object 2 keeps its signal.
  for (DWORD i = 0; i < objects.size(); ++i) {
    if (objects[i]->IsSignalled(self))
      return (objects[i]->Acquire(self) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
  }
  return std::nullopt;
}

}  // namespace

std::mutex& SyncMutex() {
  static std::mutex* mutex = new std::mutex;  // outlives every thread's exit
  return *mutex;
}

// Never destroyed, like the mutex, because detached threads may still be waiting on it while the
// process shuts down.
std::condition_variable& SyncChanged() {
  static std::condition_variable* changed = new std::condition_variable;
  return *changed;
}

// Threads that were not started through AdoptThread, such as the main thread, get their state and
// id on the first call. It does not take SyncMutex(), so it may be called with that lock held.
ThreadState* CurrentThread() {
  if (!t_thread.state) t_thread.state = NewThreadState();
  return t_thread.state.get();
}

// A new thread must call this before CurrentThread, or it would first be given another state with
// a different id.
void AdoptThread(std::shared_ptr<ThreadState> state) {
  t_thread.state = std::move(state);
}

std::shared_ptr<ThreadState> MakeThreadState() {
  return NewThreadState();
}

// The caller holds the lock, and the wait releases it so that another thread can lower the count.
// Suspension is cooperative: a thread stops only when it gets here. Resuming does not clear
// `terminated`, so a terminated thread stays in this loop.
void PauseWhileSuspended(std::unique_lock<std::mutex>& lock, ThreadState* self) {
  while (self->suspendCount > 0 || self->terminated) SyncChanged().wait(lock);
}

void SuspensionPoint() {
  ThreadState* self = CurrentThread();
  std::unique_lock lock(SyncMutex());
  PauseWhileSuspended(lock, self);
}

void AbandonMutexes(ThreadState* thread) {
  // The list holds weak pointers, so a mutex that is already gone is skipped. The caller holds the
  // lock and does the notify.
  for (const auto& weak : thread->ownedMutexes) {
    if (auto mutex = weak.lock()) mutex->Abandon();
  }
  thread->ownedMutexes.clear();
}

// A mutex counts as signalled for its own owner, so a repeated wait by that thread succeeds
// instead of blocking on itself.
bool MutexObject::IsSignalled(const ThreadState* self) const {
  return m_owner == nullptr || m_owner == self;
}

bool MutexObject::Acquire(ThreadState* self) {
  if (m_owner != self) {
    m_owner = self;
    m_recursion = 0;
    self->ownedMutexes.push_back(std::static_pointer_cast<MutexObject>(shared_from_this()));
  }
  ++m_recursion;
  // The flag is handed out once: the first wait to take the mutex reports it as abandoned, later
  // ones do not.
  bool abandoned = m_abandoned;
  m_abandoned = false;
  return abandoned;
}

bool MutexObject::Release(ThreadState* self) {
  if (m_owner != self) return false;
  if (--m_recursion == 0) m_owner = nullptr;
  return true;
}

void MutexObject::Abandon() {
  m_owner = nullptr;
  m_recursion = 0;
  m_abandoned = true;
}

}  // namespace kernel

using namespace kernel;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  // A named event is refused rather than created as a private one that no other opener of the name
  // would share.
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // Callers check the last error after a successful create to see whether the object already
  // existed, so an old value must not remain.
  SetLastError(NO_ERROR);
  return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
  return ChangeEvent(event, true) ? TRUE : FALSE;
}

BOOL ResetEvent(HANDLE event) {
  return ChangeEvent(event, false) ? TRUE : FALSE;
}

BOOL ReleaseMutex(HANDLE handle) {
  std::shared_ptr<MutexObject> mutex = FindObject<MutexObject>(handle);
  if (!mutex) return FALSE;
  ThreadState* self = CurrentThread();
  std::lock_guard guard(SyncMutex());
  if (!mutex->Release(self)) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  SyncChanged().notify_all();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // The shared pointers keep the objects alive through the wait, even if a handle is closed
  // meanwhile.
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    objects.push_back(FindObject<Waitable>(handles[i]));
    if (!objects.back()) return WAIT_FAILED;
  }
  using Clock = std::chrono::steady_clock;
  const bool forever = milliseconds == INFINITE;
  // Fixed once before the loop, so wake-ups for other objects and time spent suspended do not
  // lengthen the timeout.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  ThreadState* self = CurrentThread();
  std::unique_lock lock(SyncMutex());
  for (;;) {
    // Checked on each round, since the thread may have been suspended while it waited; it must not
    // take a signal in that state.
    PauseWhileSuspended(lock, self);
    // Tested before the deadline, so a timeout of 0 still polls once and a signal found at the
    // last moment beats the timeout.
    if (std::optional<DWORD> result = TakeSignals(objects, waitAll != FALSE, self)) return *result;
    if (!forever && Clock::now() >= deadline) break;
    if (forever) {
      SyncChanged().wait(lock);
    } else {
      SyncChanged().wait_until(lock, deadline);
    }
  }
  lock.unlock();
  // Only a timed wait gets here, so `milliseconds` is never INFINITE. The test clock moves by the
  // whole timeout that was asked for.
  if (layer::IsTestClockOn()) layer::AdvanceTestClock(milliseconds);
  return WAIT_TIMEOUT;
}
