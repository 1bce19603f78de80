// The file system's one worker thread. It sleeps until the main thread hands
// it a batch of requests whose buffers are allocated, reads each request's
// range into its handle's buffer (or runs its loader), marks each loaded
// (3), cancelled (5) or failed (7), and sleeps again. It runs no callbacks
// and touches no request outside its batch.
//
// Hand-over: the worker sets EV_SUSPEND only after it has let go of its
// batch; the main thread hands over a batch only while EV_SUSPEND is set and
// resets it before it sets EV_RESUME, and leaves the batch alone until the
// worker is idle again.
#pragma once

#include "Sys_CNBaseThread.h"
#include "Sys_CNThreadCritSec.h"

#include <win32.h>

#include <cstdint>

namespace qvk {

class CNFile;
class CNFileSys;
class CNFsQueue;
class CNFsQueueList;

// Worker status.
constexpr int NFT_STATUS_NONE = 0;  // before its first wait
constexpr int NFT_STATUS_IDLE = 2;
constexpr int NFT_STATUS_WORK = 3;

// Open attempts per request, 1 ms apart.
constexpr int NFT_OPEN_TRY_MAX = 10;
constexpr DWORD NFT_STOP_TIMEOUT = 10000;

class CNFileThread : public CNBaseThread {
 public:
  enum { EV_RESUME, EV_EXIT, EV_SUSPEND, EV_MAX };

  CNFileThread() = default;
  ~CNFileThread() override;

  // Creates the events and starts the thread at the priority.
  void Start(CNFileSys* pFileSys, int nPriority);
  // Ends the thread (resuming it first when suspended) and closes the
  // events. A thread that does not end within 10,000 ms is reported and
  // still waited for, since its batch lives in the file system.
  void Stop();
  // Hands a batch over. With bWait, waits up to dwTimeOut ms for the worker
  // to be idle; without it the worker must be idle now. False when it is not
  // idle in time or was never started. The flag is kept and has no effect.
  bool Request(CNFsQueueList* pBatch, uint32_t dwFlag, bool bWait, DWORD dwTimeOut);
  // Waits for the worker to be idle; true when it is (or has no events),
  // false on time-out or failure.
  bool WaitIdle(DWORD dwTimeOut);
  // The worker status, under the lock.
  int GetStatus();
  // Idle and ready for a batch: EV_SUSPEND set and not working, or not started.
  bool IsIdle();
  // Suspends the thread once it is idle (once) and resumes it.
  void Suspend();
  void Resume();

  bool IsExecute() const { return m_bExecute; }
  bool IsSuspended() const { return m_bSuspend; }

  // Opens the file for reading with up to nTries attempts, sleeping 1 ms
  // after each failed one.
  static bool OpenFile(CNFile& File, const char* pszPath, int nTries);
  // Reads dwDataSize bytes from dwFileOfs into the buffer, asking for all
  // remaining bytes at each read; false on a failed seek or read, or a read
  // that ends early.
  static bool ReadRange(CNFile& File, uint32_t dwFileOfs, BYTE* pBuffer, uint32_t dwDataSize);

 protected:
  uint32_t Run(uint32_t uParam) override;

 private:
  void SetIdle();
  void LoadBatch(CNFsQueueList* pBatch);
  void LoadRequest(CNFsQueue* pQueue);
  void ReadRequest(CNFsQueue* pQueue);
  bool IsEventSet(int nEvent) const;
  void CloseEvents();

  int m_nStatus = NFT_STATUS_NONE;
  CNFsQueueList* m_pBatch = nullptr;
  CNThreadCritSec m_Lock;
  CNFileSys* m_pFileSys = nullptr;
  bool m_bSuspend = false;
  bool m_bExecute = false;
  HANDLE m_hEvHandles[EV_MAX] = {};
  uint32_t m_dwFlag = 0;
};

}  // namespace qvk
