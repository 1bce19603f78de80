// The kernel's objects behind handles, and the one lock and condition that
// every waitable object's state lives under.
#pragma once

#include <win32/kernel.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kernel {

class KernelObject : public std::enable_shared_from_this<KernelObject> {
 public:
  virtual ~KernelObject() = default;
};

// Adds the object to the handle table; handles are never reused.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
// Removes the handle; false when it is unknown.
bool RemoveHandle(HANDLE handle);

// The object of the handle when it has type T; else null with ERROR_INVALID_HANDLE.
template <typename T>
std::shared_ptr<T> FindObject(HANDLE handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(FindHandle(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

class MutexObject;

// What the layer knows of one thread, layer-made or not.
struct ThreadState {
  DWORD id = 0;
  // Guarded by SyncMutex().
  DWORD suspendCount = 0;
  bool terminated = false;
  std::vector<std::weak_ptr<MutexObject>> ownedMutexes;
};

// The lock of every waitable state, and the condition notified on any change.
std::mutex& SyncMutex();
std::condition_variable& SyncChanged();

// The calling thread's state, made on first use.
ThreadState* CurrentThread();
// A fresh state with a new thread id, for a thread about to start.
std::shared_ptr<ThreadState> MakeThreadState();
// Installs the state of a thread the layer started (called first on that thread).
void AdoptThread(std::shared_ptr<ThreadState> state);

// Blocks while the calling thread is suspended; never returns once it is
// terminated. The lock must be held.
void PauseWhileSuspended(std::unique_lock<std::mutex>& lock, ThreadState* self);
// The same, taking the lock itself.
void SuspensionPoint();

// Marks the thread's mutexes abandoned; under the lock.
void AbandonMutexes(ThreadState* thread);

class Waitable : public KernelObject {
 public:
  // Under the lock: whether a wait by `self` would end now.
  virtual bool IsSignalled(const ThreadState* self) const = 0;
  // Under the lock: takes the signal; true when it was an abandoned mutex.
  virtual bool Acquire(ThreadState* self) = 0;
};

}  // namespace kernel
