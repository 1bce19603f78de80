// Kernel component: errors, files, folders, time, synchronisation, threads,
// modules, code pages and INI profiles.
#pragma once

#include "types.h"

// The calling thread's last error code.
DWORD GetLastError();
void SetLastError(DWORD code);

// Modules. Null names the program itself; other names give the handle of a
// loaded pseudo-module (see kernel_module.h), else null with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Breaks into an attached debugger; does nothing when none is attached.
void DebugBreak();

#include "kernel_file.h"
#include "kernel_handle.h"
#include "kernel_module.h"
#include "kernel_profile.h"
#include "kernel_sync.h"
#include "kernel_text.h"
#include "kernel_time.h"
