/*
 * Loads files for the game, either at once on the calling thread or through a worker thread.
 * MakeRequest turns each call into a CNFsQueue that holds a counted handle. Queued requests go
 * from m_WaitList to m_PendingList, get their buffers within a memory budget on the way to
 * m_BatchList, and are then handed to the worker as one batch. Update takes one such step per call
 * and moves requests only while the worker is idle; Collect runs the callbacks on the thread that
 * called it. Create must come before queued loads, as it starts the worker.
 */
#include "Gam_CNFileSys.h"

#include "Bas_GNStr.h"
#include "Gam_CFileHandleHolder.h"
#include "Gam_CNFileHandleInstance.h"
#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"
#include "Sys_NFileFunc.h"

#include <initializer_list>
#include <new>

namespace qvk {

namespace {

// "ハンドルを受け取らないのにコールバックがないのはおかしい" in code page 932.
#define NFS_NO_CALLBACK_TEXT                                                                                \
  "\x83n\x83\x93\x83h\x83\x8B\x82\xF0\x8E\xF3\x82\xAF\x8E\xE6\x82\xE7\x82\xC8\x82\xA2\x82\xCC\x82\xC9\x83R" \
  "\x81["                                                                                                   \
  "\x83\x8B\x83o\x83"                                                                                       \
  "b\x83N\x82\xAA\x82\xC8\x82\xA2\x82\xCC\x82\xCD\x82\xA8\x82\xA9\x82\xB5\x82\xA2"
// "FATシステムが設定されていないのでファイルＩＤは使用できない" in code page 932.
#define NFS_NO_FAT_TEXT                                                                       \
  "FAT\x83V\x83X\x83"                                                                         \
  "e\x83\x80\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x82\xCC" \
  "\x82\xC5\x83t\x83@\x83"                                                                    \
  "C\x83\x8B\x82h\x82"                                                                        \
  "c\x82\xCD\x8Eg\x97p\x82\xC5\x82\xAB\x82\xC8\x82\xA2"

// Buffers are allocated in whole 4-byte units.
BYTE* AllocBuffer(uint32_t dwDataSize) {
  // 5 bytes become (5 + 3) & ~3 = 8. The result is null when memory runs out, which the callers
  // have to test.
  return new (std::nothrow) BYTE[(size_t{dwDataSize} + 3) & ~size_t{3}];
}

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}

// Names of two or more characters that begin with a separator or '.', or
// carry a drive, are used as they stand; all others lie below the root.
bool IsNameAsIs(const char* pszName) {
  return pszName[0] != '\0' && pszName[1] != '\0' &&
         (IsSeparator(pszName[0]) || pszName[0] == '.' || pszName[1] == ':');
}

// ReleaseRequest's result for the handle's status.
int ReleaseResult(uint32_t dwStatus) {
  switch (dwStatus) {
    case FS_STATUS_WAIT:
    case FS_STATUS_LOADING:
      return 1;
    case FS_STATUS_PROCESSWAIT:
      return 2;
    case FS_STATUS_COMPLETE:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

// The memory rate is only checked; the count takes no part in loading.
CNFileSys::CNFileSys(float fMemoryRate, uint32_t dwFixMemory, uint32_t dwReadTmpSize, uint32_t /*nCount*/,
                     uint32_t nIdleLimit)
    : m_dwFixMemory(dwFixMemory), m_nIdleLimit(nIdleLimit) {
  NASSERT(fMemoryRate > 0.0f);
  NASSERT(dwFixMemory > 0);
  NASSERT(dwReadTmpSize > 0);
  m_pReadTmp.reset(new (std::nothrow) BYTE[dwReadTmpSize]);
  NASSERT(m_pReadTmp != 0);
}

CNFileSys::~CNFileSys() {
  if (m_Thread.IsExecute()) Destroy();
  if (m_HandleList.size() != 0) NASSERT_REPORT_(0, nullptr, "m_List.size() == 0");
}

int CNFileSys::Create(const TNref_ptr<CNFatIface>& FatIface, const char* pszRoot, const char* pszFatFile) {
  m_FatIface = FatIface;
  char szRoot[MAX_PATH];
  const char* pszRootName = IsStrEmpty(pszRoot) ? ".\\" : pszRoot;
  // Made absolute, so that a later change of the current directory does not move the root; if that
  // fails, the name is used as given.
  if (!_fullpath(szRoot, pszRootName, sizeof szRoot)) CopyPath(szRoot, pszRootName);
  m_strRoot = szRoot;
  if (!IsSeparator(m_strRoot.back())) m_strRoot += '\\';
  if (m_FatIface) {
    const std::string strFat = m_strRoot + (pszFatFile ? pszFatFile : "");
    // Opened before the thread starts, so a failure here leaves no worker to stop.
    if (!m_FatIface->Open(strFat.c_str())) return NFS_ERR_FAT_OPEN;
  }
  m_Thread.Start(this, THREAD_PRIORITY_NORMAL);
  m_FsQueueMan.Create();
  return 0;
}

void CNFileSys::Destroy() {
  // Stopped first, so that the worker no longer uses the requests and buffers freed below.
  m_Thread.Stop();
  // Requests still queued are freed without running their callbacks. ReleaseBuffer also takes the
  // buffer from a handle that somebody else still holds.
  for (CNFsQueueList* pList : {&m_BatchList, &m_PendingList, &m_WaitList}) {
    while (CNFsQueue* pQueue = pList->Front()) {
      pList->Remove(pQueue);
      if (pQueue->m_pHandle && pQueue->m_pHandle->GetRefCount() > 0) pQueue->m_pHandle->ReleaseBuffer();
      FreeRequest(pQueue);
    }
  }
  m_bBatchHanded = false;
  NASSERT(m_FsQueueMan.GetAllocNum() == 0);
  if (m_FatIface) m_FatIface->Close();
  m_FatIface.Release();
}

bool CNFileSys::MakeFullPath(char* pszBuf, int nBufSize, const char* pszName) const {
  NASSERT(nBufSize >= 260);
  if (!pszBuf || !pszName) return false;
  const int nResult = NSPrintf(pszBuf, nBufSize, "%s%s", m_strRoot.c_str(), pszName);
  NASSERT(nResult > 0);
  return nResult > 0;
}

void CNFileSys::GetFilePath(char* pszFilePath, int nBufSize, const char* pszName) const {
  NASSERT(pszFilePath != 0);
  NASSERT(nBufSize > 0);
  NASSERT(pszName != 0 && pszName[0] != '\0');
  if (!pszFilePath || nBufSize <= 0 || IsStrEmpty(pszName)) return;
  if (IsNameAsIs(pszName)) {
    NStrCopy(pszFilePath, pszName, nBufSize);
    return;
  }
  char szJoined[MAX_PATH];
  if (!MakeFullPath(szJoined, MAX_PATH, pszName) || !_fullpath(pszFilePath, szJoined, nBufSize))
    pszFilePath[0] = '\0';
}

std::string CNFileSys::GetFullPathString(const char* pszName) const {
  char szPath[MAX_PATH] = "";
  GetFilePath(szPath, MAX_PATH, pszName);
  return szPath;
}

uint32_t CNFileSys::GetFileSize(const char* pszName) const {
  char szPath[MAX_PATH];
  FormatPath260(szPath, "%s%s", m_strRoot.c_str(), pszName ? pszName : "");
  return NGetFileSize(szPath, nullptr);
}

// This and the seven methods after it fill a t_NFsRequest, by ID or by name, with or without a
// loader, and either queue it or load it at once. A handle from the queued forms carries no
// reference for the caller, who must add one to keep it; the LoadNow forms add one that the caller
// must release, even after a failed read.
int CNFileSys::RequestLoadID(CNFileHandle** ppHandle, int nFileID, uint32_t dwFileOfs, int32_t nSize,
                             void* pUserValue, NFsCallback pCallback, uint32_t dwCallbackValue) {
  return QueueRequest(ppHandle, {NFS_USE_ID, nFileID, nullptr, dwFileOfs, nSize, pUserValue, pCallback,
                                 dwCallbackValue, nullptr, 0});
}

int CNFileSys::RequestLoad(CNFileHandle** ppHandle, const char* pszName, uint32_t dwFileOfs, int32_t nSize,
                           void* pUserValue, NFsCallback pCallback, uint32_t dwCallbackValue) {
  return QueueRequest(ppHandle, {NFS_USE_NAME, 0, pszName, dwFileOfs, nSize, pUserValue, pCallback,
                                 dwCallbackValue, nullptr, 0});
}

int CNFileSys::RequestLoadIDEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue,
                               int nFileID, uint32_t dwFileOfs, int32_t nSize, void* pUserValue,
                               NFsCallback pCallback, uint32_t dwCallbackValue) {
  return QueueRequest(ppHandle, {NFS_USE_ID, nFileID, nullptr, dwFileOfs, nSize, pUserValue, pCallback,
                                 dwCallbackValue, pLoader, dwLoaderValue});
}

int CNFileSys::RequestLoadEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue,
                             const char* pszName, uint32_t dwFileOfs, int32_t nSize, void* pUserValue,
                             NFsCallback pCallback, uint32_t dwCallbackValue) {
  return QueueRequest(ppHandle, {NFS_USE_NAME, 0, pszName, dwFileOfs, nSize, pUserValue, pCallback,
                                 dwCallbackValue, pLoader, dwLoaderValue});
}

int CNFileSys::LoadNowID(CNFileHandle** ppHandle, int nFileID, uint32_t dwFileOfs, int32_t nSize,
                         void* pUserValue, NFsCallback pCallback, uint32_t dwCallbackValue) {
  return LoadRequestNow(ppHandle, {NFS_USE_ID, nFileID, nullptr, dwFileOfs, nSize, pUserValue, pCallback,
                                   dwCallbackValue, nullptr, 0});
}

int CNFileSys::LoadNow(CNFileHandle** ppHandle, const char* pszName, uint32_t dwFileOfs, int32_t nSize,
                       void* pUserValue, NFsCallback pCallback, uint32_t dwCallbackValue) {
  return LoadRequestNow(ppHandle, {NFS_USE_NAME, 0, pszName, dwFileOfs, nSize, pUserValue, pCallback,
                                   dwCallbackValue, nullptr, 0});
}

int CNFileSys::LoadNowIDEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue, int nFileID,
                           uint32_t dwFileOfs, int32_t nSize, void* pUserValue, NFsCallback pCallback,
                           uint32_t dwCallbackValue) {
  return LoadRequestNow(ppHandle, {NFS_USE_ID, nFileID, nullptr, dwFileOfs, nSize, pUserValue, pCallback,
                                   dwCallbackValue, pLoader, dwLoaderValue});
}

int CNFileSys::LoadNowEx(CNFileHandle** ppHandle, NFsLoader pLoader, uint32_t dwLoaderValue,
                         const char* pszName, uint32_t dwFileOfs, int32_t nSize, void* pUserValue,
                         NFsCallback pCallback, uint32_t dwCallbackValue) {
  return LoadRequestNow(ppHandle, {NFS_USE_NAME, 0, pszName, dwFileOfs, nSize, pUserValue, pCallback,
                                   dwCallbackValue, pLoader, dwLoaderValue});
}

// Finds the name to open, by way of the file table for an ID; the ID range includes both ends. The
// name is not copied here.
int CNFileSys::ResolveName(const t_NFsRequest& Req, const char** ppszName) const {
  if (Req.dwUse == NFS_USE_ID) {
    if (!m_FatIface) {
      NASSERT_FAIL(NFS_NO_FAT_TEXT);
      return NFS_ERR_NO_FAT;
    }
    const int nFileID = Req.nFileID;
    if (!(nFileID >= m_FatIface->GetMinFileID() && nFileID <= m_FatIface->GetMaxFileID())) {
      NASSERT(nFileID >= m_FatIface->GetMinFileID() && nFileID <= m_FatIface->GetMaxFileID());
      return NFS_ERR_ID_RANGE;
    }
    *ppszName = m_FatIface->GetFileName(nFileID);
  } else if (Req.dwUse == NFS_USE_NAME) {
    *ppszName = Req.pszName;
  } else {
    return NFS_ERR_ARGUMENT;
  }
  return IsStrEmpty(*ppszName) ? NFS_ERR_NO_NAME : 0;
}

void CNFileSys::MakeRequestPath(char* pszPath, const char* pszName) const {
  char szName[MAX_PATH];
  CopyPath(szName, pszName);
  if (IsNameAsIs(szName))
    CopyPath(pszPath, szName);
  else if (!MakeFullPath(pszPath, MAX_PATH, szName))
    pszPath[0] = '\0';
}

// Checks the request, then builds the handle and the queue entry. On success the entry holds the
// one reference left, as the local holder drops its own on return. On failure no entry remains, a
// handle already made is deleted, and *ppHandle, if given, is null.
int CNFileSys::MakeRequest(CNFsQueue** ppQueue, CNFileHandle** ppHandle, const t_NFsRequest& Req) {
  NASSERT(ppQueue != 0);
  if (ppHandle) *ppHandle = nullptr;
  // With neither a handle nor a callback nobody could learn of the result.
  if (!ppHandle && !Req.pCallback) {
    NASSERT_FAIL(NFS_NO_CALLBACK_TEXT);
    return NFS_ERR_ARGUMENT;
  }
  const char* pszName = nullptr;
  if (const int nResult = ResolveName(Req, &pszName); nResult != 0) return nResult;
  char szFullPath[MAX_PATH];
  MakeRequestPath(szFullPath, pszName);

  // Held until the request takes its own reference, so that every failure
  // below deletes the handle again.
  CFileHandleHolder FileHandle;
  CNFileHandleInstance* pHandle = new (std::nothrow) CNFileHandleInstance(this, &m_HandleList);
  if (pHandle) {
    NASSERT(!m_HandleList.IsRegisted(pHandle));
    // Registered before the holder takes it, because the last Release takes the handle off this
    // list and asserts when it is missing.
    m_HandleList.Register(pHandle);
  }
  AssignFileHandle(FileHandle, pHandle);
  if (FileHandle.IsNull()) {
    NASSERT(!FileHandle.IsNull());
    return NFS_ERR_NO_HANDLE;
  }
  pHandle->m_strName = szFullPath;
  pHandle->m_dwFileID = Req.dwUse == NFS_USE_ID ? static_cast<uint32_t>(Req.nFileID) : 0;

  // Files of 4 GB and more do not fit the 32-bit sizes: as unreadable.
  DWORD dwSizeHigh = 0;
  const DWORD dwFileSize = NGetFileSize(szFullPath, &dwSizeHigh);
  if (dwSizeHigh != 0) return NFS_ERR_FILE_SIZE;
  // A negative size other than NFS_SIZE_WHOLE becomes 2 GB or more as unsigned, so it fails
  // against any smaller file. Empty files are refused too.
  if (dwFileSize == 0 || (Req.nSize != NFS_SIZE_WHOLE && static_cast<uint32_t>(Req.nSize) > dwFileSize))
    return NFS_ERR_SIZE;

  m_QueueLock.Lock();
  CNFsQueue* pQueue = m_FsQueueMan.Alloc();
  m_QueueLock.Unlock();
  if (!pQueue) {
    NASSERT(pQueue != 0);
    return NFS_ERR_NO_REQUEST;
  }
  pQueue->m_Lock.Lock();
  pQueue->m_dwUse = Req.dwUse;
  pQueue->m_strName = pszName;
  pQueue->m_strFullPath = szFullPath;
  pQueue->m_dwFileID = pHandle->m_dwFileID;
  pQueue->m_dwFileOfs = Req.dwFileOfs;
  pQueue->m_dwDataSize = Req.nSize == NFS_SIZE_WHOLE ? dwFileSize : static_cast<uint32_t>(Req.nSize);
  pQueue->m_dwFileSize = dwFileSize;
  pQueue->m_pUserValue = Req.pUserValue;
  pQueue->m_pCallback = Req.pCallback;
  pQueue->m_dwCallbackValue = Req.dwCallbackValue;
  pQueue->m_pLoader = Req.pLoader;
  pQueue->m_dwLoaderValue = Req.dwLoaderValue;
  pQueue->m_pHandle = pHandle;
  pHandle->AddRef();
  pQueue->m_Lock.Unlock();
  if (ppHandle) *ppHandle = pHandle;
  *ppQueue = pQueue;
  return 0;
}

int CNFileSys::QueueRequest(CNFileHandle** ppHandle, const t_NFsRequest& Req) {
  CNFsQueue* pQueue = nullptr;
  const int nResult = MakeRequest(&pQueue, ppHandle, Req);
  // Only a complete request is listed; Update picks it up later, so the callback does not run
  // inside this call.
  if (nResult == 0) m_WaitList.PushBack(pQueue);
  return nResult;
}

int CNFileSys::LoadRequestNow(CNFileHandle** ppHandle, const t_NFsRequest& Req) {
  CNFsQueue* pQueue = nullptr;
  if (const int nResult = MakeRequest(&pQueue, ppHandle, Req); nResult != 0) return nResult;
  CNFileHandle* pHandle = pQueue->m_pHandle;
  if (pQueue->m_pLoader)
    pQueue->RunLoader(this, &m_QueueLock);
  else
    ReadNow(pQueue);
  // Added before FreeRequest, which gives up the entry's reference and could otherwise delete the
  // handle the caller is about to receive.
  if (ppHandle) pHandle->AddRef();
  FinishRequest(pQueue);
  // Read now, since without ppHandle the handle may be deleted by FreeRequest.
  const bool bComplete = pHandle->GetStatus() == FS_STATUS_COMPLETE;
  FreeRequest(pQueue);
  return bComplete ? 0 : NFS_ERR_NOT_LOADED;
}

void CNFileSys::ReadNow(CNFsQueue* pQueue) {
  BYTE* pAddress = AllocBuffer(pQueue->m_dwDataSize);
  if (!pAddress) {
    NASSERT(pAddress != 0);
    pQueue->SetFailed();
    return;
  }
  pQueue->m_pHandle->SetAddress(pAddress);
  pQueue->SetStatus(FS_STATUS_LOADING);
  CNFile File;
  if (CNFileThread::OpenFile(File, pQueue->m_strFullPath.c_str(), 1) &&
      CNFileThread::ReadRange(File, pQueue->m_dwFileOfs, pAddress, pQueue->m_dwDataSize))
    pQueue->SetStatus(FS_STATUS_PROCESSWAIT);
  else
    pQueue->SetFailed();
}

// Copies the outcome to the handle and runs the callback if the load went well. Cancelled requests
// lose their buffer, and failed ones keep their error status; in both cases the callback is not
// run.
void CNFileSys::FinishRequest(CNFsQueue* pQueue) {
  CNFileHandle* pHandle = pQueue->m_pHandle;
  NASSERT(pHandle != 0);
  if (!pHandle) return;
  pQueue->m_Lock.Lock();
  const uint32_t dwStatus = pQueue->m_bCancel ? FS_STATUS_CANCEL : pQueue->m_dwStatus;
  pHandle->SetResult(dwStatus, pQueue->m_dwFileOfs, pQueue->m_dwDataSize, pQueue->m_dwFileSize);
  pQueue->m_Lock.Unlock();
  if (dwStatus == FS_STATUS_CANCEL) {
    pHandle->ReleaseBuffer();
    return;
  }
  if (dwStatus != FS_STATUS_PROCESSWAIT) {
    NASSERT(pHandle->GetStatus() == FS_STATUS_PROCESSWAIT);
    return;
  }
  if (pQueue->m_pbyLoadBuf) {
    // The loader's result replaces the bytes read from the file: SetAddress frees the old buffer,
    // and the entry forgets the new one so that only the handle owns it.
    pHandle->SetAddress(pQueue->m_pbyLoadBuf);
    pHandle->m_dwDataSize = pQueue->m_dwLoadBufSize;
    pQueue->m_pbyLoadBuf = nullptr;
    pQueue->m_dwLoadBufSize = 0;
  }
  if (pQueue->m_pCallback) pQueue->m_pCallback(this, pQueue, pQueue->m_dwCallbackValue);
  // Set after the callback, which therefore still sees FS_STATUS_PROCESSWAIT; a holder that sees
  // FS_STATUS_COMPLETE knows the callback is done.
  pHandle->m_dwStatus = FS_STATUS_COMPLETE;
}

// Drops the entry's reference, which can delete the handle, before the entry goes back to the
// pool. The caller must have taken a listed entry off its list.
void CNFileSys::FreeRequest(CNFsQueue* pQueue) {
  if (pQueue->m_pHandle) pQueue->m_pHandle->Release();
  m_QueueLock.Lock();
  m_FsQueueMan.Free(pQueue);
  m_QueueLock.Unlock();
}

void CNFileSys::DropRequest(CNFsQueueList& List, CNFsQueue* pQueue, uint32_t dwStatus) {
  List.Remove(pQueue);
  // Set first, because FreeRequest may delete the handle; those who still hold it see the error.
  pQueue->m_pHandle->m_dwStatus = dwStatus;
  FreeRequest(pQueue);
}

// Cancels the request of a handle. A waiting one is freed at once. The worker may be using the
// buffer of one in the batch, so that one, like a pending one, is only marked, and FinishRequest
// discards it at collection. Returns 1 to 4 for the handle's status, or 5 when no list has the
// handle, as after its collection.
int CNFileSys::ReleaseRequest(CNFileHandle* pHandle) {
  if (!pHandle) {
    NASSERT(0);
    return NFS_ERR_NULL_HANDLE;
  }
  for (CNFsQueueList* pList : {&m_BatchList, &m_PendingList, &m_WaitList}) {
    for (CNFsQueue* pQueue = pList->Front(); pQueue; pQueue = CNFsQueueList::Next(pQueue)) {
      if (pQueue->m_pHandle != pHandle) continue;
      pQueue->m_Lock.Lock();
      pQueue->m_bCancel = true;
      pQueue->m_Lock.Unlock();
      const int nResult = ReleaseResult(pHandle->GetStatus());
      if (pList == &m_WaitList) {
        pList->Remove(pQueue);
        FreeRequest(pQueue);
      }
      return nResult;
    }
  }
  return 5;
}

bool CNFileSys::IsListsEmpty() const {
  return m_WaitList.Empty() && m_PendingList.Empty() && m_BatchList.Empty();
}

int CNFileSys::Update() {
  if (IsListsEmpty()) {
    // With a limit of 3, the third empty call in a row suspends the worker; the count stops there,
    // so it cannot overflow.
    if (m_nIdleCount < m_nIdleLimit) ++m_nIdleCount;
    if (m_nIdleCount >= m_nIdleLimit) m_Thread.Suspend();
    return NFS_UPDATE_IDLE;
  }
  m_nIdleCount = 0;
  // The worker is still using the batch, so nothing may move yet.
  if (!m_Thread.IsIdle()) return NFS_UPDATE_NONE;
  if (m_bBatchHanded) {
    // Collects before any new batch goes out; what the time limit leaves over keeps m_bBatchHanded
    // set and comes in the next calls.
    Collect(true);
    return NFS_UPDATE_COLLECT;
  }
  if (!m_WaitList.Empty()) {
    MoveWaitToPending();
    Dispatch(false);
    return NFS_UPDATE_DISPATCH;
  }
  // A batch that could not be handed over goes again with the pending requests.
  if (!m_PendingList.Empty() || !m_BatchList.Empty()) {
    Dispatch(false);
    return NFS_UPDATE_PENDING;
  }
  return NFS_UPDATE_NONE;
}

// Requests with a callback go to the front, each ahead of the one before: A and C with callbacks
// and B without, waiting as A, B, C, become C, A, B.
void CNFileSys::MoveWaitToPending() {
  while (CNFsQueue* pQueue = m_WaitList.Front()) {
    m_WaitList.Remove(pQueue);
    if (pQueue->m_pCallback)
      m_PendingList.PushFront(pQueue);
    else
      m_PendingList.PushBack(pQueue);
  }
}

bool CNFileSys::Dispatch(bool bWait) {
  if (!m_Thread.IsIdle()) return false;
  // CheckBudget runs first, dropping sizes that cannot be served and telling AllocBuffers whether
  // one request must go over the budget.
  AllocBuffers(CheckBudget());
  const bool bHanded = m_Thread.Request(&m_BatchList, 0, bWait, bWait ? NFS_HANDOVER_TIMEOUT : 0);
  m_bBatchHanded = bHanded && !m_BatchList.Empty();
  return bHanded;
}

// Returns true only when each pending request is larger than the whole budget. With 100 bytes,
// sizes 60, 50 and 30 give false, since 60 and 30 fit; 150 and 120 give true, and without that
// they would stay pending.
bool CNFileSys::CheckBudget() {
  uint32_t dwRest = m_dwFixMemory;
  uint32_t nCount = 0;
  uint32_t nOver = 0;
  for (CNFsQueue* pQueue = m_PendingList.Front(); pQueue;) {
    CNFsQueue* pNext = CNFsQueueList::Next(pQueue);
    // As a signed number, a size of 2 GB or more is negative and is dropped together with 0.
    const LONG lDataSize = static_cast<LONG>(pQueue->m_dwDataSize);
    if (lDataSize <= 0) {
      NASSERT(lDataSize > 0);
      DropRequest(m_PendingList, pQueue, FS_STATUS_ERROR_SIZE);
    } else if (++nCount, pQueue->m_dwDataSize <= dwRest) {
      dwRest -= pQueue->m_dwDataSize;
    } else {
      ++nOver;
    }
    pQueue = pNext;
  }
  // When nothing fits on its own, the first request may exceed the budget.
  return nCount > 0 && nOver == nCount;
}

// Repeats the count of CheckBudget and moves what fits to the batch: with 100 bytes, 60 and 30 go
// and 50 stays pending for a later batch.
void CNFileSys::AllocBuffers(bool bAllowExceed) {
  uint32_t dwRest = m_dwFixMemory;
  bool bUnlimited = false;
  for (CNFsQueue* pQueue = m_PendingList.Front(); pQueue;) {
    CNFsQueue* pNext = CNFsQueueList::Next(pQueue);
    const uint32_t dwDataSize = pQueue->m_dwDataSize;
    const bool bFits = bUnlimited || dwDataSize <= dwRest;
    if (bFits || bAllowExceed) {
      // Used up by the first request tried. If that one gets its buffer although over the budget,
      // the rest of this pass goes without a limit.
      bAllowExceed = false;
      if (BYTE* pAddress = AllocBuffer(dwDataSize)) {
        pQueue->m_pHandle->SetAddress(pAddress);
        m_PendingList.Remove(pQueue);
        m_BatchList.PushBack(pQueue);
        if (bFits)
          dwRest -= bUnlimited ? 0 : dwDataSize;
        else
          bUnlimited = true;
      } else if (++pQueue->m_dwAllocTry >= NFS_ALLOCTRY_MAX) {
        // Until the limit of tries is reached, the request simply stays pending.
        DropRequest(m_PendingList, pQueue, FS_STATUS_ERROR_MEMORY);
      }
    }
    pQueue = pNext;
  }
}

// Finishes the batch from the front. The limit is tested only from the second request on, so each
// call makes progress even if one callback takes longer than NFS_COLLECT_TIME.
void CNFileSys::Collect(bool bTimeLimit) {
  const DWORD dwStart = timeGetTime();
  for (uint32_t i = 0; CNFsQueue* pQueue = m_BatchList.Front(); ++i) {
    if (bTimeLimit && i > 0 && timeGetTime() - dwStart >= NFS_COLLECT_TIME) break;
    NASSERT(i < NFS_QUEUEMAX);
    FinishRequest(pQueue);
    m_BatchList.Remove(pQueue);
    FreeRequest(pQueue);
  }
  if (m_BatchList.Empty()) m_bBatchHanded = false;
}

// Waits for the batch in hand and collects it; with bAll it goes on until nothing is pending or in
// the batch. Requests that callbacks queue during the loop stay in m_WaitList for a later Update.
void CNFileSys::WaitAll(bool bAll) {
  const bool bWaitRet = m_Thread.WaitIdle(NFS_WAIT_TIMEOUT);
  NASSERT(bWaitRet);
  if (m_bBatchHanded && m_Thread.IsIdle()) Collect(false);
  if (!bAll) return;
  MoveWaitToPending();
  // Without a worker nothing queued can load.
  while (m_Thread.IsExecute() && (!m_PendingList.Empty() || !m_BatchList.Empty())) {
    if (!m_Thread.IsIdle()) {
      Sleep(1);
    } else if (m_bBatchHanded) {
      Collect(false);
    } else if (!Dispatch(true)) {
      // The batch was not taken over; it stays listed and is tried again.
      Sleep(1);
    } else {
      const bool bWaitRet = m_Thread.WaitIdle(NFS_WAIT_TIMEOUT);
      NASSERT(bWaitRet);
      if (m_bBatchHanded && m_Thread.IsIdle()) Collect(false);
    }
  }
}

}  // namespace qvk
