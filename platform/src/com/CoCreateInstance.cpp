#include "dshow/DeviceEnum.h"
#include "dshow/FilterGraph.h"

#include <dshow.h>
#include <objbase.h>

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
  if (rclsid == CLSID_FilterGraph) return layer::dshow::CreateFilterGraph(riid, ppv);
  if (rclsid == CLSID_SystemDeviceEnum) return layer::dshow::CreateDeviceEnum(riid, ppv);
  return REGDB_E_CLASSNOTREG;
}
