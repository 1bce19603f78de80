// Hyperlink navigation.
//
// Linux has no system hyperlink framework to hand an address to:
// HlinkSimpleNavigateToString answers E_NOTIMPL for every address and opens
// nothing. Callers fall back to the Shell's open verb (shellapi.h), which
// hands web addresses to the desktop's browser.
#pragma once

#include <unknwn.h>

#define HLNF_OPENINNEWWINDOW 0x2

struct IBindCtx;
struct IBindStatusCallback;

HRESULT HlinkSimpleNavigateToString(LPCWSTR target, LPCWSTR location, LPCWSTR targetFrame, IUnknown* caller,
                                    IBindCtx* bindContext, IBindStatusCallback* callback, DWORD navigateFlags,
                                    DWORD reserved);
