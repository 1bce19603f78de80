// The container interface through which device objects receive the device
// events.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {

class CNDxGraphics;
class CNDxDeviceObj;

class CNDxDeviceObjContainer {
 public:
  virtual ~CNDxDeviceObjContainer() = default;
  virtual bool Register(CNDxDeviceObj* pObj) = 0;
  virtual bool Unregister(CNDxDeviceObj* pObj) = 0;
  virtual bool IsRegistered(CNDxDeviceObj* pObj) = 0;
  virtual int32_t GetCount() = 0;
  virtual void ReportAll() = 0;
  // The object registered under the key, or null.
  virtual CNDxDeviceObj* Find(const char* /*pszName*/, uint32_t /*kind*/) { return nullptr; }
  // Each event goes to every object held; their results are ignored.
  virtual HRESULT OnCreateDevice(CNDxGraphics* pGraphics) = 0;
  virtual HRESULT OnResetDevice(CNDxGraphics* pGraphics) = 0;
  virtual HRESULT OnLostDevice(CNDxGraphics* pGraphics) = 0;
  virtual HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) = 0;
};

}  // namespace qvk
