// Kernel objects and their handles: files, events, mutexes and threads share
// one handle table and one close.
#pragma once

#include "types.h"

// Security attributes are accepted everywhere and ignored: files are created
// 0666 and folders 0777 less the umask. There are no per-user access lists.
typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Closes a file, event, mutex or thread handle. A thread keeps running after
// its handle is closed. Unknown handles give FALSE with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE handle);
