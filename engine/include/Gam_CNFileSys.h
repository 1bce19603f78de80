// The file system: loads whole files, or ranges of them, below one root
// folder into counted handles that own the bytes, either at once on the
// calling thread or through a queue served by one worker thread.
//
// Queued requests go wait list -> pending list (waiting for a buffer) ->
// batch list (handed to the worker) -> back to the pool. Once a frame the
// main thread (Update) gives pending requests their buffers within a fixed
// budget, hands them to the idle worker as one batch and, in later frames,
// collects the finished batch and runs the completion callbacks (about 21 ms
// of them a frame). Callbacks run only on the main thread and only for
// loaded requests: a failure shows in the handle's status.
//
// A queued request's handle holds only the request's reference: a requester
// that keeps it takes a reference of its own at once (AssignFileHandle).
// LoadNow and its forms add the requester's reference themselves.
#pragma once

#include "Gam_CNFatIface.h"
#include "Gam_CNFileHandleList.h"
#include "Gam_CNFileThread.h"
#include "Gam_CNFsQueue.h"
#include "Gam_CNFsQueueList.h"
#include "Gam_CNFsQueueMan.h"
#include "Sys_CNThreadCritSec.h"
#include "Sys_TNref_ptr.h"

#include <win32.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qvk {

// Requests one batch is expected to hold.
constexpr uint32_t NFS_QUEUEMAX = 256;
// Milliseconds of callbacks one collection may run (at least one request).
constexpr DWORD NFS_COLLECT_TIME = 21;
// Explicit waits for the worker.
constexpr DWORD NFS_WAIT_TIMEOUT = 60000;
constexpr DWORD NFS_HANDOVER_TIMEOUT = 1000;
// The whole file, as a request size.
constexpr int32_t NFS_SIZE_WHOLE = -1;

// Results of the request forms and Create.
constexpr int NFS_ERR_FAT_OPEN = -88;    // the table did not open
constexpr int NFS_ERR_NOT_LOADED = -89;  // an immediate load did not complete
constexpr int NFS_ERR_SIZE = -90;        // empty file, or shorter than the size asked
constexpr int NFS_ERR_ARGUMENT = -91;    // neither handle out nor callback, or an unknown kind
constexpr int NFS_ERR_NO_NAME = -92;
constexpr int NFS_ERR_ID_RANGE = -93;     // file ID outside the table
constexpr int NFS_ERR_NULL_HANDLE = -94;  // ReleaseRequest of null
constexpr int NFS_ERR_NO_FAT = -95;       // file ID without a table
constexpr int NFS_ERR_FILE_SIZE = -96;    // the file size could not be taken
constexpr int NFS_ERR_NO_REQUEST = -97;
constexpr int NFS_ERR_NO_HANDLE = -98;

// Results of Update.
constexpr int NFS_UPDATE_NONE = 0;      // nothing done (or the worker is busy)
constexpr int NFS_UPDATE_IDLE = 1;      // nothing queued
constexpr int NFS_UPDATE_COLLECT = 2;   // a finished batch collected
constexpr int NFS_UPDATE_DISPATCH = 3;  // waiting requests dispatched
constexpr int NFS_UPDATE_PENDING = 4;   // pending requests dispatched

class CNFileSys {
 public:
  // Only dwFixMemory (bytes one dispatch may give to new buffers) and the
  // idle limit (empty updates before the worker is suspended) take part in
  // loading; a temporary buffer of dwReadTmpSize bytes is kept for the life
  // of the object. The client passes 0.6, 12 MB, 10 MB, 256 and 180.
  CNFileSys(float fMemoryRate, uint32_t dwFixMemory, uint32_t dwReadTmpSize, uint32_t nCount,
            uint32_t nIdleLimit);
  // Stops a worker still running; every handle must have been released.
  virtual ~CNFileSys();
  CNFileSys(const CNFileSys&) = delete;
  CNFileSys& operator=(const CNFileSys&) = delete;

  // Makes the root folder absolute with a trailing '\' (".\" when null),
  // opens the table (root + table file) when one is given, starts the
  // worker. 0, or NFS_ERR_FAT_OPEN.
  int Create(const TNref_ptr<CNFatIface>& FatIface, const char* pszRoot, const char* pszFatFile);
  // Stops the worker and gives up every request; closes the table.
  void Destroy();

  // Root + name into the buffer (at least 260); false for a null name.
  bool MakeFullPath(char* pszBuf, int nBufSize, const char* pszName) const;
  // A name used as it stands (2+ characters beginning with '/', '\' or '.',
  // or a drive colon second) is copied; others are joined to the root and
  // made absolute.
  void GetFilePath(char* pszFilePath, int nBufSize, const char* pszName) const;
  // The same as a string; empty for a null or empty name.
  std::string GetFullPathString(const char* pszName) const;
  // Size of root + name; 0xFFFFFFFF when it cannot be opened.
  uint32_t GetFileSize(const char* pszName) const;
  const char* GetRootPath() const { return m_strRoot.c_str(); }

  // Requests: 0 or a negative NFS_ERR_*. ppHandle may be null only when a
  // callback is given. nSize NFS_SIZE_WHOLE is the file's size (offset 0).
  // Queued:
  int RequestLoadID(CNFileHandle** ppHandle, int nFileID, uint32_t dwFileOfs, int32_t nSize, void* pUserValue,
                    NFsCallback pCallback, uint32_t dwCallbackValue);
  int RequestLoad(CNFileHandle** ppHandle, const char* pszName, uint32_t dwFileOfs, int32_t nSize,
                  void* pUserValue, NFsCallback pCallback, uint32_t dwCallbackValue);
  int RequestLoadIDEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue, int nFileID,
                      uint32_t dwFileOfs, int32_t nSize, void* pUserValue, NFsCallback pCallback,
                      uint32_t dwCallbackValue);
  int RequestLoadEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue, const char* pszName,
                    uint32_t dwFileOfs, int32_t nSize, void* pUserValue, NFsCallback pCallback,
                    uint32_t dwCallbackValue);
  // At once, on the calling thread; the handle comes with the caller's
  // reference. NFS_ERR_NOT_LOADED when it did not complete.
  int LoadNowID(CNFileHandle** ppHandle, int nFileID, uint32_t dwFileOfs, int32_t nSize, void* pUserValue,
                NFsCallback pCallback, uint32_t dwCallbackValue);
  int LoadNow(CNFileHandle** ppHandle, const char* pszName, uint32_t dwFileOfs, int32_t nSize,
              void* pUserValue, NFsCallback pCallback, uint32_t dwCallbackValue);
  int LoadNowIDEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue, int nFileID,
                  uint32_t dwFileOfs, int32_t nSize, void* pUserValue, NFsCallback pCallback,
                  uint32_t dwCallbackValue);
  int LoadNowEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue, const char* pszName,
                uint32_t dwFileOfs, int32_t nSize, void* pUserValue, NFsCallback pCallback,
                uint32_t dwCallbackValue);

  // Gives up the request that loads the handle: 1 waiting or loading, 2
  // loaded, 3 complete, 4 other, 5 not found, NFS_ERR_NULL_HANDLE.
  int ReleaseRequest(CNFileHandle* pHandle);
  // The once-a-frame step; NFS_UPDATE_*.
  int Update();
  // Waits for the worker and collects its batch; with bAll, loads every
  // queued request before it returns.
  void WaitAll(bool bAll);

  // Requests alive (queued, pending or in a batch).
  uint32_t GetRequestNum() const { return m_FsQueueMan.GetAllocNum(); }
  CNFileThread& GetFileThread() { return m_Thread; }
  // The lock loaders get, to guard state they share with the main thread.
  CNThreadCritSec* GetQueueLock() { return &m_QueueLock; }

 private:
  // The arguments every request form shares.
  struct t_NFsRequest {
    uint32_t dwUse;
    int nFileID;
    const char* pszName;
    uint32_t dwFileOfs;
    int32_t nSize;
    void* pUserValue;
    NFsCallback pCallback;
    uint32_t dwCallbackValue;
    NFsLoader pLoader;
    uint32_t dwLoaderValue;
  };

  int MakeRequest(CNFsQueue** ppQueue, CNFileHandle** ppHandle, const t_NFsRequest& Req);
  int QueueRequest(CNFileHandle** ppHandle, const t_NFsRequest& Req);
  int LoadRequestNow(CNFileHandle** ppHandle, const t_NFsRequest& Req);
  // The name a request loads; 0 or an error.
  int ResolveName(const t_NFsRequest& Req, const char** ppszName) const;
  void MakeRequestPath(char* pszPath, const char* pszName) const;
  void ReadNow(CNFsQueue* pQueue);
  // Hands the request's result to its handle and runs its callback.
  void FinishRequest(CNFsQueue* pQueue);
  // Releases the request's handle reference and returns it to the pool.
  void FreeRequest(CNFsQueue* pQueue);
  // Drops the request from its list with the status for its handle.
  void DropRequest(CNFsQueueList& List, CNFsQueue* pQueue, uint32_t dwStatus);

  void MoveWaitToPending();
  // Budget and allocation passes, then the hand-over; true when handed over.
  bool Dispatch(bool bWait);
  bool CheckBudget();
  void AllocBuffers(bool bAllowExceed);
  void Collect(bool bTimeLimit);
  bool IsListsEmpty() const;

  uint32_t m_dwFixMemory;
  std::unique_ptr<BYTE[]> m_pReadTmp;
  TNref_ptr<CNFatIface> m_FatIface;
  uint32_t m_nIdleLimit;
  uint32_t m_nIdleCount = 0;
  CNFsQueueMan m_FsQueueMan;
  CNFsQueueList m_WaitList;
  CNFsQueueList m_PendingList;
  CNFsQueueList m_BatchList;
  // The batch list was handed to the worker (and is its until it is idle).
  bool m_bBatchHanded = false;
  CNThreadCritSec m_QueueLock;
  CNFileThread m_Thread;
  std::string m_strRoot;
  CNFileHandleList m_HandleList;
};

}  // namespace qvk
