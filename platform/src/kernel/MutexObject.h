// Mutex objects: recursive ownership by a thread, and for named mutexes the
// lock file that shows the name to other processes.
#pragma once

#include "KernelObject.h"

#include <string>

namespace kernel {

class MutexObject : public Waitable {
 public:
  MutexObject() = default;
  MutexObject(std::string name, int lockFile) : m_name(std::move(name)), m_lockFile(lockFile) {}
  ~MutexObject() override;

  bool IsSignalled(const ThreadState* self) const override;
  bool Acquire(ThreadState* self) override;
  // Under the lock: gives up one level of ownership; false when `self` is not the owner.
  bool Release(ThreadState* self);
  // Under the lock: the owner ended.
  void Abandon();

  const std::string& Name() const { return m_name; }

 private:
  const ThreadState* m_owner = nullptr;
  DWORD m_recursion = 0;
  bool m_abandoned = false;
  std::string m_name;
  int m_lockFile = -1;
};

}  // namespace kernel
