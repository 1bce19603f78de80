// Kernel component: libraries, the system version, debugger output, the
// process and global memory.
#pragma once

#include "types.h"

typedef INT_PTR(WINAPI* FARPROC)();

// Libraries are the layer's pseudo-modules, which the components register with
// their functions (layer/modules.h). Names compare without regard to case and
// folder, ".dll" being implied. Unknown names give null with ERROR_MOD_NOT_FOUND;
// handles are counted and stay valid until the last FreeLibrary.
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
// Exports by name; ordinals and unknown names give null with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The program's path in Windows form for null or the program's handle; a
// pseudo-module's registered name for its handle. Length, or the buffer size
// (cut and terminated, ERROR_INSUFFICIENT_BUFFER) when it does not fit.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The system reports Windows NT 5.1, build 2600, service pack 3.
typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

// Major version in the low byte, minor in the next, build in the high word;
// the high bit clear says NT.
DWORD GetVersion();
// dwOSVersionInfoSize must be sizeof(OSVERSIONINFOA), else ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionExA(LPOSVERSIONINFOA versionInfo);

// Debugger output: to stderr as UTF-8, or to the capture of layer/debug_output.h.
void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);

// Ends the process at once with the code: C streams are flushed, nothing else
// runs (no destructors, no atexit handlers).
[[noreturn]] void ExitProcess(UINT exitCode);

// The memory of the system and of the process, from Linux's own figures
// (/proc/meminfo, /proc/self/status): physical memory available counts what
// can be given out without swapping (MemAvailable), the page file is
// physical memory and swap together, and the virtual space is the process's
// address space (its limit when one is set) less what it has mapped. Sizes
// are in bytes and not capped; dwLength is set. A test can set the
// available physical memory (layer/memory_status.h).
typedef struct _MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;  // percent of physical memory in use
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

void GlobalMemoryStatus(LPMEMORYSTATUS buffer);

// Global memory blocks. A fixed block's handle is its address; a movable one
// is locked to get the address (GlobalLock counts, GlobalUnlock returns FALSE
// with NO_ERROR at the last unlock). GMEM_DDESHARE is accepted and ignored.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_DDESHARE 0x2000u
#define GMEM_SHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
// Null on success, the handle on failure.
HGLOBAL GlobalFree(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
