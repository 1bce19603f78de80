// Kernel component: errors, files, folders, time, synchronisation, threads,
// modules, code pages and INI profiles.
#pragma once

#include "types.h"

// The calling thread's last error code.
DWORD GetLastError();
void SetLastError(DWORD code);

// Modules. Null names the program itself; other names are not loaded
// modules here and give null with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Breaks into an attached debugger; does nothing when none is attached.
void DebugBreak();
