// Kernel component: critical sections, events, mutexes, waits, threads and
// interlocked operations.
#pragma once

#include "kernel_handle.h"
#include "types.h"

// Critical sections are recursive: the owning thread may enter again and must
// leave as often as it entered.
typedef struct _CRITICAL_SECTION {
  alignas(8) unsigned char opaque[48];
} CRITICAL_SECTION, *LPCRITICAL_SECTION, *PCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);

// Wait results.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

#define SYNCHRONIZE 0x00100000u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define EVENT_ALL_ACCESS 0x001F0003u

// Events. Named events do not exist here: a name gives null with ERROR_NOT_SUPPORTED.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes, recursive, owned by a thread; a thread that ends while owning one
// leaves it abandoned (the next wait gives WAIT_ABANDONED).
// A named mutex is visible to every process of the machine through a lock file
// (flock) in $XDG_RUNTIME_DIR or /tmp: CreateMutexA of a name that some process
// holds open succeeds with ERROR_ALREADY_EXISTS, and OpenMutexA finds it (else
// null with ERROR_FILE_NOT_FOUND). Ownership and waits act within this process
// only; a mutex created by another process cannot be waited for here.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
// FALSE with ERROR_NOT_OWNER when the caller does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// Waits on events, mutexes and threads (a thread is signalled when it ends).
// Time-outs are real milliseconds even under the test clock; a wait that times
// out while the test clock is on advances that clock by its time-out.
// 0 polls, INFINITE waits for ever. WAIT_OBJECT_0 + index, WAIT_ABANDONED_0 +
// index, WAIT_TIMEOUT, or WAIT_FAILED (ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER).
// Wait-any gives the lowest signalled index.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Threads.
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);
#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_TIME_CRITICAL 15

// Starts a thread (suspended with CREATE_SUSPENDED until ResumeThread); the
// stack size and the attributes are ignored. Null on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// STILL_ACTIVE while the thread runs, then the value its function returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Suspension is cooperative. SuspendThread raises the thread's suspend count
// and ResumeThread lowers it; both return the previous count (0xFFFFFFFF on
// failure). While the count is above 0 the thread does not return from (or get
// past the start of) any layer wait, Sleep or its own start; code it runs
// between such points is not paused. A wait does not take a signal (an
// auto-reset event, a mutex) while its thread is suspended. A thread that
// suspends itself stops at once.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
// Threads cannot be killed safely here: the thread is marked ended with the
// code (its handle is signalled, waiters see the exit code) and it stops for
// good at its next layer wait or Sleep, parked until the process ends. Code
// it runs before reaching one still runs.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// Priorities are recorded and have no effect on scheduling.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// A number unique to the thread for the life of the process, never 0.
DWORD GetCurrentThreadId();

// Interlocked operations on 32-bit values; each returns the resulting value
// (InterlockedExchange the previous one).
inline LONG InterlockedIncrement(volatile LONG* value) {
  return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* value) {
  return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(volatile LONG* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
