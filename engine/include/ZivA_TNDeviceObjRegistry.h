// The base of the font and icon managers: a device object that owns an id
// registry of objects, passes the device events on to them in id order and
// stamps them once a frame.
#pragma once

#include "DX9_CNDxDeviceObj.h"
#include "DX9_CNDxGraphics.h"
#include "ZivA_TNIdRegistry.h"

namespace qvk {

template <class T>
class TNDeviceObjRegistry : public CNDxDeviceObj {
 public:
  explicit TNDeviceObjRegistry(CNDxGraphics* pGraphics) : CNDxDeviceObj(pGraphics) {}
  ~TNDeviceObjRegistry() override { ReleaseAll(); }
  HRESULT OnCreateDevice(CNDxGraphics* pGraphics) override { return Pass(&T::OnCreateDevice, pGraphics); }
  HRESULT OnResetDevice(CNDxGraphics* pGraphics) override { return Pass(&T::OnResetDevice, pGraphics); }
  HRESULT OnLostDevice(CNDxGraphics* pGraphics) override { return Pass(&T::OnLostDevice, pGraphics); }
  HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) override { return Pass(&T::OnDestroyDevice, pGraphics); }

  // Drops the registry's reference of every object.
  void ReleaseAll() { m_Registry.Clear(); }
  uint32_t GetFrameCounter() const { return m_Registry.GetFrame(); }
  void SetFrameCounter(uint32_t dwFrame) { m_Registry.SetFrame(dwFrame); }

 protected:
  // The next frame's stamp to every object, each followed by its flush.
  void StampFrame(void (T::*flush)()) {
    const uint32_t dwStamp = m_Registry.NextFrame();
    m_Registry.ForEach([&](T& obj) {
      obj.SetUseStamp(dwStamp);
      (obj.*flush)();
    });
  }

  TNIdRegistry<T> m_Registry;

 private:
  HRESULT Pass(int (T::*event)(IDirect3DDevice9*), CNDxGraphics* pGraphics) {
    m_Registry.CallEach(event, pGraphics->m_pd3dDevice);
    return 0;
  }
};

}  // namespace qvk
