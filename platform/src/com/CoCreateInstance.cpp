/*
 * Maps a class id to one of the layer's three factories, and counts COM initialisation per thread;
 * the two parts share no state, so creating an object does not look at the count.
 */
#include "dshow/DeviceEnum.h"
#include "dshow/FilterGraph.h"
#include "dxdiag/Provider.h"

#include <dshow.h>
#include <dxdiag.h>
#include <objbase.h>

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  if (rclsid == CLSID_FilterGraph) return layer::dshow::CreateFilterGraph(riid, ppv);
  if (rclsid == CLSID_SystemDeviceEnum) return layer::dshow::CreateDeviceEnum(riid, ppv);
  if (rclsid == CLSID_DxDiagProvider) return layer::dxdiag::CreateProvider(riid, ppv);
  return REGDB_E_CLASSNOTREG;
}

namespace {
thread_local int t_initialised = 0;
}

HRESULT CoInitialize(LPVOID) {
  // Nested calls get S_FALSE but still raise the count, so each needs its own CoUninitialize.
  return t_initialised++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (t_initialised > 0) --t_initialised;
}
