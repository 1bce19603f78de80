#include <win32.h>

// The last error is kept per thread, as on Windows: the loader thread's
// failures never overwrite the main thread's reason.
namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD code) { t_lastError = code; }
