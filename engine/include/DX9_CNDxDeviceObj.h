// Base of everything that holds Direct3D resources across device loss,
// reset and re-creation: counted by hand, registered in one container, told
// of every device event.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>

namespace qvk {

class CNDxGraphics;
class CNDxDeviceObjContainer;

class CNDxDeviceObj {
 public:
  explicit CNDxDeviceObj(CNDxGraphics* pGraphics) : m_pGraphics(pGraphics) {}
  // Asserts that no reference is left.
  virtual ~CNDxDeviceObj();
  virtual const char* GetTypeName() const { return "DeviceObj"; }
  // Leaves the current container and joins the new one (null: none); the
  // new container's Register result, or true without one.
  virtual bool SetContainer(CNDxDeviceObjContainer* pContainer);
  virtual HRESULT OnCreateDevice(CNDxGraphics* pGraphics) = 0;
  virtual HRESULT OnResetDevice(CNDxGraphics* pGraphics) = 0;
  virtual HRESULT OnLostDevice(CNDxGraphics* pGraphics) = 0;
  virtual HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) = 0;
  // A diagnostic report; writes nothing here.
  virtual void ReportInfo() {}
  // The key by which containers find the object; null: the object has none.
  virtual const std::string* GetKeyName() const { return nullptr; }
  virtual uint32_t GetKeyKind() const { return 0; }
  virtual int32_t Reserved1(uint32_t, uint32_t) { return 0; }
  virtual int32_t Reserved2(uint32_t, uint32_t) { return 0; }
  // Deletes the object.
  virtual void Destroy() { delete this; }

  void AddRef() { ++m_nRefCnt; }
  // The references left; at the last (or on an object never referenced) the
  // object leaves its container and is destroyed: 0, or -1 when the container
  // refused to let it go. -2 for a count already below 0.
  int32_t Release();

  CNDxGraphics* GetGraphics() const { return m_pGraphics; }
  CNDxDeviceObjContainer* GetContainer() const { return m_pContainer; }

 protected:
  int32_t m_nRefCnt = 0;

 private:
  CNDxGraphics* m_pGraphics;
  CNDxDeviceObjContainer* m_pContainer = nullptr;
};

}  // namespace qvk
