// The Shell's open verb for web addresses.
//
// ShellExecuteA with "open" (or no verb) on an "https:" or "http:" address
// starts xdg-open with the address as its one argument (no shell reads it)
// and answers a value above 32. Where xdg-open cannot be started it answers
// SE_ERR_NOASSOC, as Windows does with no program for the address; every
// other verb or target also answers SE_ERR_NOASSOC.
#pragma once

#include <win32.h>

#define SE_ERR_NOASSOC 31

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);
