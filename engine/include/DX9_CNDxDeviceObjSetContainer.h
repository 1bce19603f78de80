// The ordered set of device objects behind the graphics object's device-object
// container and high container. Objects without a key come first (by address),
// then keyed ones by kind, name length and name bytes; a key is unique.
#pragma once

#include "DX9_CNDxDeviceObj.h"
#include "DX9_CNDxDeviceObjContainer.h"

#include <set>
#include <string>

namespace qvk {

class CNDxDeviceObjSetContainer : public CNDxDeviceObjContainer {
 public:
  // The search key: a device object that only answers its key.
  class CNDxDeviceFind : public CNDxDeviceObj {
   public:
    CNDxDeviceFind() : CNDxDeviceObj(nullptr) {}
    const char* GetTypeName() const override { return "DummyForCompare"; }
    HRESULT OnCreateDevice(CNDxGraphics*) override { return 0; }
    HRESULT OnResetDevice(CNDxGraphics*) override { return 0; }
    HRESULT OnLostDevice(CNDxGraphics*) override { return 0; }
    HRESULT OnDestroyDevice(CNDxGraphics*) override { return 0; }
    const std::string* GetKeyName() const override { return &m_strName; }
    uint32_t GetKeyKind() const override { return m_uKind; }
    void SetKey(const char* pszName, uint32_t kind);

   private:
    std::string m_strName;
    uint32_t m_uKind = 0;
  };

  // Asserts that every object has left; the objects are not destroyed.
  ~CNDxDeviceObjSetContainer() override;
  bool Register(CNDxDeviceObj* pObj) override;
  bool Unregister(CNDxDeviceObj* pObj) override;
  bool IsRegistered(CNDxDeviceObj* pObj) override;
  int32_t GetCount() override { return static_cast<int32_t>(m_DeviceSet.size()); }
  void ReportAll() override;
  // A kind of 0xFFFFFFFF stands for the name's CRC; a null name finds only
  // an object keyed with an empty name and kind 0.
  CNDxDeviceObj* Find(const char* pszName, uint32_t kind) override;
  HRESULT OnCreateDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnResetDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnLostDevice(CNDxGraphics* pGraphics) override;
  HRESULT OnDestroyDevice(CNDxGraphics* pGraphics) override;

  // The key order of the set.
  struct KeyLess {
    bool operator()(const CNDxDeviceObj* a, const CNDxDeviceObj* b) const;
  };

 private:
  template <class Event>
  HRESULT Broadcast(Event event);

  CNDxDeviceFind m_Find;
  std::set<CNDxDeviceObj*, KeyLess> m_DeviceSet;
};

}  // namespace qvk
