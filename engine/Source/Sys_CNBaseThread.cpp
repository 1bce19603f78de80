/*
 * Runs the virtual-style Run method on a thread of its own: Start passes the object to ThreadProc,
 * which calls Run with the stored parameter. Close gives up the handle without waiting for the
 * thread.
 */
#include "Sys_CNBaseThread.h"

#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
constexpr DWORD TERMINATED_EXIT_CODE = 4;
}

CNBaseThread::~CNBaseThread() {
  if (!m_hThread) return;
  NASSERT(m_hThread == 0);
  TerminateThread(m_hThread, TERMINATED_EXIT_CODE);
  Close();
}

HANDLE CNBaseThread::Start(uint32_t uParam) {
  if (m_hThread) {
    NASSERT(m_hThread == 0);
    return m_hThread;
  }
  // Must be set before the thread is created, which may read it at once.
  m_uParam = uParam;
  unsigned threadId = 0;
  m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, 0, &threadId));
  m_uThreadId = m_hThread ? threadId : 0;
  return m_hThread;
}

void CNBaseThread::Close() {
  if (!m_hThread) return;
  const BOOL iRes = CloseHandle(m_hThread);
  NASSERT(iRes != 0);
  m_hThread = nullptr;
  m_uThreadId = 0;
}

unsigned CNBaseThread::ThreadProc(void* pParam) {
  auto* Pto = static_cast<CNBaseThread*>(pParam);
  NASSERT(Pto != 0);
  return Pto ? Pto->Run(Pto->m_uParam) : 0;
}

}  // namespace qvk
