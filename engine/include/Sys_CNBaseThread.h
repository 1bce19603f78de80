// Base of the engine's worker threads. A derived class implements Run; to
// stop, it makes Run return by its own means, waits for the thread and calls
// Close. A thread still held at destruction is terminated.
#pragma once

#include <win32.h>

#include <cstdint>

namespace qvk {

class CNBaseThread {
 public:
  CNBaseThread() = default;
  virtual ~CNBaseThread();
  CNBaseThread(const CNBaseThread&) = delete;
  CNBaseThread& operator=(const CNBaseThread&) = delete;

  // Starts Run(uParam) on a new thread at once; the handle, or null when no
  // thread could be started. A thread already held is returned instead.
  HANDLE Start(uint32_t uParam);
  // Closes the thread handle.
  void Close();

  HANDLE GetHandle() const { return m_hThread; }
  uint32_t GetThreadId() const { return m_uThreadId; }

 protected:
  // The thread's body; its result is the thread's exit code.
  virtual uint32_t Run(uint32_t uParam) = 0;

  HANDLE m_hThread = nullptr;
  uint32_t m_uThreadId = 0;
  uint32_t m_uParam = 0;

 private:
  static unsigned ThreadProc(void* pParam);
};

}  // namespace qvk
