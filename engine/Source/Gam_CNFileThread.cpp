/*
 * Runs file loads on a worker thread, one batch of requests at a time. Request stores the batch
 * under m_Lock and signals EV_RESUME; Run wakes, LoadBatch takes the requests in list order, and
 * SetIdle drops the batch and signals EV_SUSPEND, which callers wait for in WaitIdle or poll in
 * IsIdle. EV_SUSPEND means that the worker is idle, not that its thread is suspended; Suspend and
 * Resume handle that separately. Start must come before Request, and Stop ends the worker before
 * the events are closed.
 */
#include "Gam_CNFileThread.h"

#include "Bas_GNStr.h"
#include "Gam_CNFileHandle.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNFsQueue.h"
#include "Gam_CNFsQueueList.h"
#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
constexpr const char* kWaitTimeoutText = "ファイル読み込み待ちでタイムアウトが発生しました";

bool IsWaitSignalled(HANDLE hEvent, DWORD dwTimeOut) {
  return WaitForSingleObject(hEvent, dwTimeOut) == WAIT_OBJECT_0;
}
}  // namespace

// The second call covers a Start that made the events but got no thread: m_bExecute is then false
// and Stop is skipped.
CNFileThread::~CNFileThread() {
  if (m_bExecute) Stop();
  CloseEvents();
}

void CNFileThread::Start(CNFileSys* pFileSys, int nPriority) {
  NASSERT(!m_bExecute);
  NASSERT(m_pFileSys == 0);
  NASSERT(pFileSys != 0);
  m_pFileSys = pFileSys;
  for (HANDLE& hEvent : m_hEvHandles) {
    // Manual-reset and initially unsignalled, so a signal stays up until some code calls
    // ResetEvent.
    hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!hEvent) NASSERT(0);
  }
  // Without a thread the worker counts as never started, so nothing waits for it.
  if (!CNBaseThread::Start(0)) return;
  SetThreadPriority(m_hThread, nPriority);
  m_bExecute = true;
}

void CNFileThread::Stop() {
  // A suspended thread could not react to EV_EXIT, so it has to run again first. The worker looks
  // at EV_EXIT only between batches, so Stop can block until the current batch is finished.
  if (m_bSuspend) Resume();
  if (m_hEvHandles[EV_SUSPEND] && m_hEvHandles[EV_EXIT]) {
    ResetEvent(m_hEvHandles[EV_SUSPEND]);
    SetEvent(m_hEvHandles[EV_EXIT]);
  } else {
    NASSERT(m_hEvHandles[EV_SUSPEND] == 0 && m_hEvHandles[EV_EXIT] == 0);
  }
  if (m_hThread && WaitForSingleObject(m_hThread, NFT_STOP_TIMEOUT) == WAIT_TIMEOUT) {
    // "ファイルシステムスレッド終了時にタイムアウトが発生しました"
    NASSERT_REPORT_(0, nullptr,
                    "\"\x83t\x83@\x83"
                    "C\x83\x8B\x83V\x83X\x83"
                    "e\x83\x80\x83X\x83\x8C\x83"
                    "b\x83h\x8FI\x97\xB9"
                    "\x8E\x9E\x82\xC9\x83^\x83"
                    "C\x83\x80\x83"
                    "A\x83"
                    "E\x83g\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82"
                    "\xDC\x82\xB5\x82\xBD\" == 0");
    // The batch and its buffers belong to the file system, which is about to
    // free them: the worker must be gone first.
    WaitForSingleObject(m_hThread, INFINITE);
  }
  Close();
  // The worker waits on these handles and uses m_pFileSys, so both go only after its thread has
  // ended.
  CloseEvents();
  m_pFileSys = nullptr;
  m_bExecute = false;
}

void CNFileThread::CloseEvents() {
  for (HANDLE& hEvent : m_hEvHandles) {
    if (hEvent) CloseHandle(hEvent);
    hEvent = nullptr;
  }
}

bool CNFileThread::IsEventSet(int nEvent) const {
  // A zero timeout polls without blocking, and since the events are manual-reset, asking does not
  // use up the signal.
  return m_hEvHandles[nEvent] && IsWaitSignalled(m_hEvHandles[nEvent], 0);
}

// Hands one batch to an idle worker. With bWait false a busy worker means an immediate false;
// otherwise the call waits up to dwTimeOut for it. The idle check and the hand-over are not one
// locked step, so requests must come from one thread at a time.
bool CNFileThread::Request(CNFsQueueList* pBatch, uint32_t dwFlag, bool bWait, DWORD dwTimeOut) {
  if (!m_hEvHandles[EV_SUSPEND] || !m_hEvHandles[EV_RESUME]) {
    // Never started, or stopped: nobody would load the batch.
    NASSERT(m_hEvHandles[EV_SUSPEND]);
    return false;
  }
  if (bWait) {
    const DWORD dwSuspendEv = WaitForSingleObject(m_hEvHandles[EV_SUSPEND], dwTimeOut);
    if (dwSuspendEv == WAIT_TIMEOUT) return false;
    if (dwSuspendEv != WAIT_OBJECT_0) {
      NASSERT(0);
      NASSERT(dwSuspendEv == ((((DWORD)0x00000000L)) + 0));
    }
  } else if (!IsEventSet(EV_SUSPEND)) {
    return false;
  }
  m_Lock.Lock();
  m_pBatch = pBatch;
  m_nStatus = NFT_STATUS_WORK;
  m_dwFlag = dwFlag;
  m_Lock.Unlock();
  Resume();
  // EV_SUSPEND has to be cleared before the worker is woken. In the reverse order a quick worker
  // could finish and signal idle first, and this reset would then wipe out that signal.
  ResetEvent(m_hEvHandles[EV_SUSPEND]);
  SetEvent(m_hEvHandles[EV_RESUME]);
  return true;
}

bool CNFileThread::WaitIdle(DWORD dwTimeOut) {
  // Without events there is no worker to wait for, which counts as idle.
  if (!m_hEvHandles[EV_SUSPEND]) return true;
  const DWORD dwResult = WaitForSingleObject(m_hEvHandles[EV_SUSPEND], dwTimeOut);
  if (dwResult == WAIT_OBJECT_0) return true;
  if (dwResult == WAIT_TIMEOUT) {
    NASSERT_REPORT_(1, kWaitTimeoutText, nullptr);
  } else {
    NASSERT(0);
  }
  return false;
}

int CNFileThread::GetStatus() {
  m_Lock.Lock();
  const int nStatus = m_nStatus;
  m_Lock.Unlock();
  return nStatus;
}

bool CNFileThread::IsIdle() {
  if (!m_bExecute) return true;
  // Both tests are needed: Request sets the status to WORK before it clears EV_SUSPEND, so for a
  // moment the event alone would still say idle.
  return IsEventSet(EV_SUSPEND) && GetStatus() != NFT_STATUS_WORK;
}

void CNFileThread::Suspend() {
  // Only an idle worker: one suspended before it signals idle could never be
  // handed work again, and so never resumed.
  if (m_bSuspend || !m_hThread || !IsEventSet(EV_SUSPEND)) return;
  // SuspendThread returns the previous suspend count: 0 means the thread was running, 0xffffffff
  // means the call failed.
  const DWORD dwSuspendCnt = SuspendThread(m_hThread);
  NASSERT(dwSuspendCnt != 0xffffffff);
  NASSERT(dwSuspendCnt == 0);
  m_bSuspend = true;
}

void CNFileThread::Resume() {
  if (!m_bSuspend) return;
  const DWORD dwSuspendCnt = ResumeThread(m_hThread);
  NASSERT(dwSuspendCnt != 0xffffffff);
  // A previous count of 1 means that this call really set the thread running again.
  NASSERT(dwSuspendCnt == 1);
  m_bSuspend = false;
}

void CNFileThread::SetIdle() {
  m_Lock.Lock();
  m_nStatus = NFT_STATUS_IDLE;
  m_pBatch = nullptr;
  m_Lock.Unlock();
  // EV_RESUME is cleared before idle is announced. Once EV_SUSPEND is up, a caller may signal
  // EV_RESUME at once, and a later reset would lose that batch.
  ResetEvent(m_hEvHandles[EV_RESUME]);
  SetEvent(m_hEvHandles[EV_SUSPEND]);
}

uint32_t CNFileThread::Run(uint32_t /*uParam*/) {
  for (;;) {
    // The first pass signals idle before any work exists, which is what lets the first Request
    // through.
    SetIdle();
    // Waits on the first two array slots only, so EV_EXIT and EV_RESUME must be indices 0 and 1
    // for the comparisons below to hold.
    const DWORD dwResult = WaitForMultipleObjects(2, m_hEvHandles, FALSE, INFINITE);
    if (dwResult == WAIT_OBJECT_0 + EV_EXIT) {
      ResetEvent(m_hEvHandles[EV_EXIT]);
      return 0;
    }
    if (dwResult != WAIT_OBJECT_0 + EV_RESUME) {
      NASSERT(0);
      return 0;
    }
    m_Lock.Lock();
    CNFsQueueList* pBatch = m_pBatch;
    m_Lock.Unlock();
    if (pBatch) LoadBatch(pBatch);
  }
}

void CNFileThread::LoadBatch(CNFsQueueList* pBatch) {
  NASSERT(m_pFileSys != 0);
  m_Lock.Lock();
  m_nStatus = NFT_STATUS_WORK;
  m_Lock.Unlock();
  // The walk takes no lock on the list, so the batch must keep its links unchanged until the
  // worker is idle again.
  for (CNFsQueue* pQueue = pBatch->Front(); pQueue; pQueue = CNFsQueueList::Next(pQueue)) {
    NASSERT(pQueue->m_dwUse != 0);
    LoadRequest(pQueue);
  }
}

void CNFileThread::LoadRequest(CNFsQueue* pQueue) {
  pQueue->m_Lock.Lock();
  // The cancel flag is read and the status changed under one lock. A cancel set after this point
  // does not stop the load here.
  const bool bCancel = pQueue->m_bCancel;
  pQueue->m_dwStatus = bCancel ? FS_STATUS_CANCEL : FS_STATUS_LOADING;
  pQueue->m_Lock.Unlock();
  if (bCancel) return;
  if (pQueue->m_pLoader)
    pQueue->RunLoader(m_pFileSys, m_pFileSys->GetQueueLock());
  else
    ReadRequest(pQueue);
}

// Copies what it needs under the request's lock and then reads without it, so other threads can
// still use the request during slow disk access. The bytes go straight into the handle's buffer.
void CNFileThread::ReadRequest(CNFsQueue* pQueue) {
  pQueue->m_Lock.Lock();
  const uint32_t dwFileOfs = pQueue->m_dwFileOfs;
  const uint32_t dwDataSize = pQueue->m_dwDataSize;
  const uint32_t dwFileSize = pQueue->m_dwFileSize;
  CNFileHandle* pHandle = pQueue->m_pHandle;
  char szPath[MAX_PATH];
  CopyPath(szPath, pQueue->m_strFullPath.c_str());
  pQueue->m_Lock.Unlock();

  const bool bHandleOK = pHandle != nullptr && pHandle->GetRefCount() > 0 && pHandle->GetAddress() != nullptr;
  NASSERT(bHandleOK);
  NASSERT(dwFileSize > 0);
  NASSERT(dwDataSize > 0);
  // The sum is made in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and
  // pass as a valid range.
  const bool bRangeOK = uint64_t{dwFileOfs} + dwDataSize <= dwFileSize;
  NASSERT(bRangeOK);
  if (!bHandleOK || dwFileSize == 0 || dwDataSize == 0 || !bRangeOK) {
    pQueue->SetFailed();
    return;
  }
  CNFile File;
  const bool bDataReadOK = OpenFile(File, szPath, NFT_OPEN_TRY_MAX);
  if (!bDataReadOK) {
    NASSERT(bDataReadOK);
    // "ファイルオープンが10回失敗しました"
    NASSERT_REPORT_(0, nullptr,
                    "\"\x83t\x83@\x83"
                    "C\x83\x8B\x83I\x81[\x83v\x83\x93\x82\xAA"
                    "10\x89\xF1\x8E\xB8\x94s\x82\xB5"
                    "\x82\xDC\x82\xB5\x82\xBD\" == 0");
    pQueue->SetFailed();
    return;
  }
  if (!ReadRange(File, dwFileOfs, pHandle->GetAddress(), dwDataSize)) {
    pQueue->SetFailed();
    return;
  }
  // Set only once all bytes are in the buffer, since this status tells others that the data can be
  // processed.
  pQueue->SetStatus(FS_STATUS_PROCESSWAIT);
}

bool CNFileThread::OpenFile(CNFile& File, const char* pszPath, int nTries) {
  for (int i = 0; i < nTries; ++i) {
    if (File.OpenRead(pszPath)) return true;
    // Gives a file that is briefly unavailable time to become free; a single-try call fails
    // without the delay.
    if (nTries > 1) Sleep(1);
  }
  return false;
}

bool CNFileThread::ReadRange(CNFile& File, uint32_t dwFileOfs, BYTE* pBuffer, uint32_t dwDataSize) {
  // Offset 0 skips the seek and relies on the file having just been opened at its start.
  if (dwFileOfs != 0) {
    LONG lHigh = 0;
    if (File.Seek(static_cast<LONG>(dwFileOfs), &lHigh, FILE_BEGIN) != dwFileOfs || lHigh != 0) return false;
  }
  uint32_t dwReadSize = 0;
  // A read may deliver less than asked, so the loop goes on from where it stopped: for 100 bytes,
  // a read of 60 is followed by a request for 40.
  while (dwReadSize < dwDataSize) {
    const DWORD dwReadFileSize = dwDataSize - dwReadSize;
    DWORD dwNumberOfBytesRead = 0;
    if (!File.Read(pBuffer + dwReadSize, dwReadFileSize, &dwNumberOfBytesRead)) {
      NASSERT_FAIL("File.Read");
      return false;
    }
    if (dwReadFileSize < dwNumberOfBytesRead) {
      NASSERT(dwReadFileSize >= dwNumberOfBytesRead);
      return false;
    }
    // A successful read of no bytes means the file ended early; without this exit the loop would
    // never finish.
    if (dwNumberOfBytesRead == 0) {
      NASSERT(dwReadSize == dwDataSize);
      return false;
    }
    dwReadSize += dwNumberOfBytesRead;
  }
  if (dwReadSize != dwDataSize) {
    NASSERT_FAIL("ここまで来ないはず");
    return false;
  }
  return true;
}

}  // namespace qvk
