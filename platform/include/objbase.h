// COM object creation for the classes the layer provides: the filter graph
// (CLSID_FilterGraph) and the system device enumerator
// (CLSID_SystemDeviceEnum) and the diagnostic provider (CLSID_DxDiagProvider,
// dxdiag.h). Any other class is REGDB_E_CLASSNOTREG.
#pragma once

#include <unknwn.h>

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_ALL 0x17
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)

// Counted per thread: S_OK for the first call, S_FALSE after; each needs its
// CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
