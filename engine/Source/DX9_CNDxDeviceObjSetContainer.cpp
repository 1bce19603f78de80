/*
 * Keeps device objects in a set ordered by name and kind, so that they can be found by key and
 * told together about device events. Objects join and leave through Register and Unregister, and
 * the four device events all go through Broadcast, which visits them in key order, not in order of
 * registration.
 */
#include "DX9_CNDxDeviceObjSetContainer.h"

#include "Sys_CustomAssert.h"
#include "Sys_ExNameCRC.h"

#include <cstring>
#include <functional>

namespace qvk {

// Nameless objects come first, ordered by address so that several can coexist. Named ones compare
// by kind, then length, then bytes, so within one kind "b" precedes "aa". Name and kind must not
// change while an object is in the set, or lookups would miss it.
bool CNDxDeviceObjSetContainer::KeyLess::operator()(const CNDxDeviceObj* a, const CNDxDeviceObj* b) const {
  if (a == b) return false;
  const std::string* nameA = a->GetKeyName();
  const std::string* nameB = b->GetKeyName();
  if (nameA == nullptr || nameB == nullptr) {
    if (nameA == nullptr && nameB == nullptr) return std::less<const CNDxDeviceObj*>()(a, b);
    return nameA == nullptr;
  }
  if (a->GetKeyKind() != b->GetKeyKind()) return a->GetKeyKind() < b->GetKeyKind();
  if (nameA->size() != nameB->size()) return nameA->size() < nameB->size();
  return std::memcmp(nameA->data(), nameB->data(), nameA->size()) < 0;
}

void CNDxDeviceObjSetContainer::CNDxDeviceFind::SetKey(const char* pszName, uint32_t kind) {
  if (pszName == nullptr) {
    m_strName.clear();
    m_uKind = 0;
    return;
  }
  m_strName = pszName;
  // The kind 0xFFFFFFFF asks for one computed from the name itself.
  m_uKind = kind == 0xFFFFFFFF ? CalcCRCHashVal(pszName) : kind;
}

CNDxDeviceObjSetContainer::~CNDxDeviceObjSetContainer() {
  ReportAll();
  NASSERT(m_DeviceSet.empty());
  m_DeviceSet.clear();
}

bool CNDxDeviceObjSetContainer::Register(CNDxDeviceObj* pObj) {
  // The test is by key, so a different object with the same name and kind is refused as well.
  if (m_DeviceSet.count(pObj) != 0) {
    NASSERT_FAIL("すでに登録されているオブジェクト");
    return false;
  }
  m_DeviceSet.insert(pObj);
  return true;
}

// Only the object itself leaves: another object under the same key (one whose
// registration was refused) must not take the registered one out.
bool CNDxDeviceObjSetContainer::Unregister(CNDxDeviceObj* pObj) {
  auto it = m_DeviceSet.find(pObj);
  if (it != m_DeviceSet.end() && *it == pObj) {
    m_DeviceSet.erase(it);
    return true;
  }
  NASSERT_FAIL("登録されていないオブジェクト");
  return false;
}

bool CNDxDeviceObjSetContainer::IsRegistered(CNDxDeviceObj* pObj) {
  return m_DeviceSet.count(pObj) != 0;
}

void CNDxDeviceObjSetContainer::ReportAll() {
  for (CNDxDeviceObj* pObj : m_DeviceSet) pObj->ReportInfo();
}

CNDxDeviceObj* CNDxDeviceObjSetContainer::Find(const char* pszName, uint32_t kind) {
  // m_Find is a member reused as the search key, so each call overwrites the key of the one
  // before.
  m_Find.SetKey(pszName, kind);
  auto it = m_DeviceSet.find(&m_Find);
  return it == m_DeviceSet.end() ? nullptr : *it;
}

// The walk steps on before telling an object, so that the object may leave
// the set while it is told (its last release).
template <class Event>
HRESULT CNDxDeviceObjSetContainer::Broadcast(Event event) {
  for (auto it = m_DeviceSet.begin(); it != m_DeviceSet.end();) event(*it++);
  return S_OK;
}

HRESULT CNDxDeviceObjSetContainer::OnCreateDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxDeviceObj* pObj) { pObj->OnCreateDevice(pGraphics); });
}
HRESULT CNDxDeviceObjSetContainer::OnResetDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxDeviceObj* pObj) { pObj->OnResetDevice(pGraphics); });
}
HRESULT CNDxDeviceObjSetContainer::OnLostDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxDeviceObj* pObj) { pObj->OnLostDevice(pGraphics); });
}
HRESULT CNDxDeviceObjSetContainer::OnDestroyDevice(CNDxGraphics* pGraphics) {
  return Broadcast([pGraphics](CNDxDeviceObj* pObj) { pObj->OnDestroyDevice(pGraphics); });
}

}  // namespace qvk
