// One load request of the file system, from the request pool. The main thread
// fills it; the worker reads the requests of the batch it was handed. The
// status, the sizes and the cancel flag are read and written under the
// request's own lock.
#pragma once

#include "Gam_CNFileHandle.h"
#include "Sys_CNThreadCritSec.h"

#include <win32.h>

#include <cstdint>
#include <string>

namespace qvk {

class CNFileSys;
class CNFileHandle;
class CNFsQueue;

// Runs on the main thread once the request has loaded.
using NFsCallback = void (*)(CNFileSys* pFileSys, CNFsQueue* pQueue, uint32_t dwCallbackValue);
// Replaces the file read (on the worker for queued requests): below 0 means
// failure. It gets the file system's queue lock to guard shared state.
using NFsLoader = int (*)(CNFileSys* pFileSys, CNThreadCritSec* pQueueLock, CNFsQueue* pQueue,
                          uint32_t dwLoaderValue);

// Failed buffer allocations after which a request gives up.
constexpr uint32_t NFS_ALLOCTRY_MAX = 5;

// Request kinds (m_dwUse); 0 while in the pool.
constexpr uint32_t NFS_USE_ID = 1;
constexpr uint32_t NFS_USE_NAME = 2;

class CNFsQueue {
 public:
  CNFsQueue() = default;
  ~CNFsQueue();
  CNFsQueue(const CNFsQueue&) = delete;
  CNFsQueue& operator=(const CNFsQueue&) = delete;

  // The handle the request loads.
  CNFileHandle* GetHandle() const { return m_pHandle; }
  // The full path; null (with the assertion) when the request is not in use.
  const char* GetName() const;
  uint32_t GetAllocTry() const { return m_dwAllocTry; }
  // The requester's value, for its callback.
  void* GetUserValue() const { return m_pUserValue; }
  uint32_t GetFileOfs() const { return m_dwFileOfs; }
  uint32_t GetDataSize() const { return m_dwDataSize; }
  uint32_t GetFileSize() const { return m_dwFileSize; }

  // A loader's bytes, handed to the handle in place of the read buffer (new[]
  // array; the request owns it until then). True when both are non-zero.
  bool SetLoadBuf(BYTE* pbyLoadBuf, uint32_t dwLoadBufSize);
  // The load buffer and its size; true when there is one.
  bool GetLoadBuf(BYTE** ppbyLoadBuf, uint32_t* pdwLoadBufSize) const;

 private:
  friend class CNFileSys;
  friend class CNFileThread;
  friend class CNFsQueueMan;
  friend class CNFsQueueList;

  // Back to the state of a request in the pool; frees a load buffer.
  void Clear();
  // Status and sizes together, under the request's lock.
  void SetResult(uint32_t dwStatus, uint32_t dwDataSize, uint32_t dwFileSize);
  void SetStatus(uint32_t dwStatus);
  void SetFailed() { SetResult(FS_STATUS_ERROR_READ, 0, 0); }
  // Calls the loader; loaded (3) on a result of 0 or more, else failed.
  void RunLoader(CNFileSys* pFileSys, CNThreadCritSec* pQueueLock);

  uint32_t m_dwUse = 0;
  std::string m_strName;
  uint32_t m_dwFileID = 0;
  uint32_t m_dwFileOfs = 0;
  uint32_t m_dwDataSize = 0;
  uint32_t m_dwFileSize = 0;
  uint32_t m_dwStatus = 0;
  uint32_t m_dwAllocTry = 0;
  bool m_bCancel = false;
  void* m_pUserValue = nullptr;
  NFsCallback m_pCallback = nullptr;
  uint32_t m_dwCallbackValue = 0;
  NFsLoader m_pLoader = nullptr;
  uint32_t m_dwLoaderValue = 0;
  CNFileHandle* m_pHandle = nullptr;
  std::string m_strFullPath;
  CNThreadCritSec m_Lock;
  BYTE* m_pbyLoadBuf = nullptr;
  uint32_t m_dwLoadBufSize = 0;

  // Links of the list that holds the request, or of the pool's free list.
  CNFsQueue* m_pPrev = nullptr;
  CNFsQueue* m_pNext = nullptr;
};

}  // namespace qvk
